// Every instrument is drawn from its inputs alone: a second drawing of the same inputs, into a
// fresh box or over its own first drawing, is the same drawing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "instruments/anzeigen.h"
#include "instruments/recording_surface.h"

using namespace skyvane;

namespace {

// A box as the layout hands it out: a foreground colour and the star-field image.
RecordingSurface boxOf(double width, double height, double points) {
    RecordingSurface box(width, height, points);
    box.setForeColor(rgb(224, 224, 224));
    box.setBackgroundImage(true);
    return box;
}

// What an operation shows: the properties in force that it does not use are left out, so a
// drawing may leave the pen or the fill as it likes where the next drawing does not use them.
SurfaceOp shown(SurfaceOp op) {
    using Kind = SurfaceOp::Kind;
    const SurfaceOp unused;
    const bool shape = op.kind == Kind::Circle || op.kind == Kind::Polygon;
    if (op.kind != Kind::Line && !shape) op.lineWidth = unused.lineWidth;
    if (!shape) op.fillStyle = unused.fillStyle;
    if (!shape || op.fillStyle != FillStyle::Solid) op.fillColor = unused.fillColor;
    if (op.kind != Kind::Print) {
        op.fontSize = unused.fontSize;
        op.fontBold = unused.fontBold;
    }
    return op;
}

std::vector<SurfaceOp> shown(const std::vector<SurfaceOp>& ops) {
    std::vector<SurfaceOp> result;
    for (const SurfaceOp& op : ops) result.push_back(shown(op));
    return result;
}

TEST(Painting, TheSameInputsDrawTheSameAgain) {
    ReceiverState rs;
    rs.SpeedSamples = 12;
    rs.SpeedMean = 48;
    rs.SpeedMax = 97;
    const std::vector<SkySatellite> sky = {{Gnss::Gps, 5, 60, 40, 45, true},
                                           {Gnss::Glonass, 72, 20, 200, 12, true},
                                           {Gnss::Gps, 7, 10, 300, 0}};
    ProfileState profile;
    profile.MinAltitude = ProfileState::NoMinimum;
    for (float altitude : {300.0f, 390.0f, 410.0f, 320.0f}) sampleProfile(profile, 3120, altitude, 60, true, false);
    LanguageTable texts;
    texts.cells[10][TextColumn] = "max#1 min#2 mean#3";
    RecordingWindow window;

    const struct {
        const char* instrument;
        double width, height, points;
        std::function<void(DrawingSurface&)> draw;
    } cases[] = {
        {"speedometer", 2895, 2895, 11.25, [&](DrawingSurface& box) { TachoDarstellen(box, rs, 73); }},
        {"compass", 2355, 2355, 9, [&](DrawingSurface& box) { paintCompass(box, 231); }},
        {"sky view", 2310, 2310, 9.75, [&](DrawingSurface& box) { drawSkyView(box, sky); }},
        {"profile", 3120, 2580, 8.25,
         [&](DrawingSurface& box) {
             HoehenprofilDarstellen(profile, ProfileEnv{box, window, texts});
             GeschwindigkeitsprofilDarstellen(profile, box);
         }},
        {"signal bar", 555, 1785, 20.25, [&](DrawingSurface& box) { paintSignalBar(box, 3.2, "07", rgb(255, 255, 0)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instrument);
        RecordingSurface first = boxOf(c.width, c.height, c.points);
        c.draw(first);
        ASSERT_FALSE(first.ops.empty());

        RecordingSurface fresh = boxOf(c.width, c.height, c.points);
        c.draw(fresh);
        EXPECT_TRUE(fresh.ops == first.ops) << "a fresh box";

        // Over the first drawing, from whatever pen, fill and font it left behind.
        const std::vector<SurfaceOp> before = shown(first.ops);
        first.ops.clear();
        c.draw(first);
        EXPECT_TRUE(shown(first.ops) == before) << "over its own drawing";
    }
}

}  // namespace
