#include "instruments/sky_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/values.h"

namespace skyvane {

namespace {

constexpr double kRadiansPerDegree = 0.0174532925199433;
constexpr double kDiscRadiusPerPoint = 18;
constexpr Colour kRingColour = rgb(255, 255, 255);
constexpr Colour kZenithColour = rgb(255, 0, 0);

// Half to even, capped to a colour component. A negative or undefined value is taken as 0
// rather than failing, so a disc never borrows the previous satellite's colour.
int component(double value) {
    if (!(value > 0)) return 0;
    const double r = std::nearbyint(value);
    return r > 255 ? 255 : static_cast<int>(r);
}

// The text's top-left corner; a corner that cannot be placed leaves the text out.
void printAt(DrawingSurface& box, double x, double y, const std::string& text) {
    if (!drawableCoordinate(x) || !drawableCoordinate(y)) return;
    box.setCurrentX(x);
    box.setCurrentY(y);
    box.print(text);
}

// What the view draws straight onto the background (the used rings, the legend): the rings'
// white over the picture, which is dark; over a plain colour the box's own text colour, which
// was chosen to stand out from it.
Colour onBackgroundColour(const DrawingSurface& box) {
    return box.hasBackgroundImage() ? kRingColour : box.foreColor();
}

// A ring one pixel clear of a used disc's outline, a pixel thicker than the outline. The pen
// and fill are put back after it, so the next disc and the next drawing's rings find them as
// they were.
void drawUsedRing(DrawingSurface& box, const SkyViewGeometry& g, SurfacePoint p, Colour colour) {
    const int outline = box.lineWidth();
    const FillStyle fill = box.fillStyle();
    const int ring = outline + 1;
    const double radius = g.s + (outline / 2.0 + 1 + ring / 2.0) * TwipsPerPixel;
    box.setLineWidth(ring);
    box.setFillStyle(FillStyle::Transparent);
    box.circle(p.x, p.y, radius, colour);
    box.setFillStyle(fill);
    box.setLineWidth(outline);
}

// Does a text of that size at (x, y) lie inside the box and clear of the horizon ring (by the
// rings' inset), so that it crosses neither the ring nor the sky within?
bool clearOfTheSky(const DrawingSurface& box, const SkyViewGeometry& g, double x, double y, double w, double h) {
    if (!(x >= 0 && y >= 0 && x + w <= box.scaleWidth() && y + h <= box.scaleHeight())) return false;
    const double dx = g.hw - std::clamp(g.hw, x, x + w);
    const double dy = g.hh - std::clamp(g.hh, y, y + h);
    return std::hypot(dx, dy) > g.horizonRingRadius() + g.e;
}

// "G 8 R 6 E 5 C 7" in the top-left corner if it fits there; else split over the top corners,
// then over all four (read left to right, top to bottom); nothing where even that does not fit.
void drawLegend(DrawingSurface& box, const SkyViewGeometry& g, const std::vector<SkySatellite>& satellites) {
    std::vector<std::string> entries;
    const auto counts = countBySystem(satellites);
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i].inView > 0)
            entries.push_back(std::string(1, letterOf(static_cast<Gnss>(i))) + " " + PlainText(counts[i].inView));

    struct Placed {
        double x, y;
        std::string text;
    };
    for (const std::size_t corners : {std::size_t{1}, std::size_t{2}, std::size_t{4}}) {
        const std::size_t perCorner = (entries.size() + corners - 1) / corners;
        std::vector<Placed> placed;
        bool fits = true;
        for (std::size_t c = 0; c < corners && fits; ++c) {
            std::string text;
            for (std::size_t i = c * perCorner; i < std::min(entries.size(), (c + 1) * perCorner); ++i)
                text += (text.empty() ? "" : " ") + entries[i];
            if (text.empty()) continue;
            const double w = box.textWidth(text);
            const double h = box.textHeight(text);
            const double x = c % 2 == 0 ? g.e : box.scaleWidth() - g.e - w;
            const double y = c < 2 ? g.e : box.scaleHeight() - g.e - h;
            fits = clearOfTheSky(box, g, x, y, w, h);
            placed.push_back({x, y, std::move(text)});
        }
        if (!fits) continue;
        const Colour fore = box.foreColor();
        box.setForeColor(onBackgroundColour(box));
        for (const Placed& p : placed) printAt(box, p.x, p.y, p.text);
        box.setForeColor(fore);
        return;
    }
}

}  // namespace

bool skyNeedsLetters(const std::vector<SkySatellite>& satellites) {
    return std::any_of(satellites.begin(), satellites.end(),
                       [](const SkySatellite& s) { return s.System != Gnss::Gps && s.System != Gnss::Sbas; });
}

bool skyCountsBySystem(const std::vector<SkySatellite>& satellites) {
    if (!skyNeedsLetters(satellites)) return false;
    const auto counts = countBySystem(satellites);
    return std::count_if(counts.begin(), counts.end(), [](const SystemCount& c) { return c.inView > 0; }) > 1;
}

std::string satelliteLabel(const SkySatellite& satellite, bool lettered) {
    const std::string number = PlainText(satellite.Number);
    return lettered ? letterOf(satellite.System) + number : number;
}

SkyViewGeometry skyViewGeometry(double widthTwips, double heightTwips, double fontPoints) {
    SkyViewGeometry g;
    g.hw = IntegerPart(widthTwips / 2);
    g.hh = IntegerPart(heightTwips / 2);
    g.R = (g.hw < g.hh ? g.hw : g.hh) - g.hw / 10;
    g.e = g.hw / 50;
    g.s = fontPoints * kDiscRadiusPerPoint;
    const double width = IntegerPart(g.hw / 1800);
    g.lineWidth = width >= 1 && width <= 1000 ? static_cast<int>(width) : 0;
    return g;
}

SurfacePoint skyPosition(const SkyViewGeometry& g, double elevationDeg, double azimuthDeg) {
    const double d = (90 - elevationDeg) * (g.R - g.e) / 90;
    const double a = azimuthDeg * kRadiansPerDegree;
    return {g.hw + std::sin(a) * d, g.hh - std::cos(a) * d};
}

Colour snrColour(double snr) {
    if (snr > 35) return rgb(0, component((snr - 15) * 7.2), 0);
    if (snr > 25) return rgb(component(snr * 7.2), component(snr * 7.2), 0);
    if (snr == 0) return rgb(170, 170, 170);
    return rgb(component((snr + 10) * 7.2), 0, 0);
}

void drawSkyView(DrawingSurface& box, const std::vector<SkySatellite>& satellites) {
    const SkyViewGeometry g = skyViewGeometry(box.width(), box.height(), box.fontSize());

    // The background, the rings and the zenith depend on the box alone: a surface may keep them.
    // The fill is set before the layer is asked for, so the last drawing's last disc colour does
    // not make it look like another layer (the rings are not filled, so the colour shows only
    // in the zenith).
    constexpr std::uint64_t Rings = 1;
    box.setFillStyle(FillStyle::Transparent);
    box.setFillColor(kZenithColour);
    if (!box.restoreLayer(Rings)) {
        if (box.hasBackgroundImage()) box.drawBackgroundImage(0, 0, box.scaleWidth(), box.scaleHeight());
        else box.clear();

        if (g.lineWidth >= 1) box.setLineWidth(g.lineWidth);
        box.circle(g.hw, g.hh, g.innerRingRadius(), kRingColour);
        box.circle(g.hw, g.hh, g.horizonRingRadius(), kRingColour);

        box.setFillStyle(FillStyle::Solid);
        box.circle(g.hw, g.hh, g.e, kZenithColour);
        box.keepLayer(Rings);
    }

    const bool lettered = skyNeedsLetters(satellites);
    if (skyCountsBySystem(satellites)) drawLegend(box, g, satellites);

    const Colour usedRing = onBackgroundColour(box);
    for (const SkySatellite& sat : satellites) {
        const Colour colour = snrColour(sat.Snr);
        box.setFillColor(colour);
        const SurfacePoint p = skyPosition(g, sat.Elevation, sat.Azimuth);
        box.circle(p.x, p.y, g.s, colour);
        if (sat.Used) drawUsedRing(box, g, p, usedRing);
        const std::string label = satelliteLabel(sat, lettered);
        printAt(box, p.x - box.textWidth(label) / 2, p.y - box.textHeight(label) / 2, label);
    }

    if (satellites.empty())
        printAt(box, g.hw - box.textWidth(kNoGsvText) / 2, g.hh - box.textHeight(kNoGsvText), kNoGsvText);
}

}  // namespace skyvane
