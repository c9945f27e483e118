/*
 * Draws the speedometer on a DrawingSurface, in twips. speedometerGeometry turns the box's size,
 * font size and DialConstants into a centre and margins, and SpeedometerGeometry maps a margin and
 * a dial angle to a point. TachoDarstellen first sets the pen and fill. It then either restores a
 * dial layer kept under a key built from the constants, or draws the dial with drawDial and keeps
 * it. On top it draws the mean and maximum marks, the needle and the hub. forEachTick steps along
 * the scale, and tickLine draws each mark as a radial segment between two margins.
 */
#include "instruments/speedometer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/values.h"

namespace skyvane {

namespace {

constexpr Colour LimitRed = rgb(128, 0, 0);
constexpr Colour MeanBlue = rgb(0, 0, 255);
constexpr Colour MaxRed = rgb(255, 0, 0);
constexpr Colour White = rgb(255, 255, 255);
constexpr Colour Black = rgb(0, 0, 0);

constexpr double TickStep = 20;
// A sweep that would need more ticks than this is not drawn: no dial has room for them, and
// drawing them would hold up the acquisition.
constexpr double MaxTicks = 3600;

void setWidth(DrawingSurface& box, std::optional<int> width) {
    if (width) box.setLineWidth(*width);
}

// u runs from `first` to `last` in steps of 20; nothing when the range is unusable.
template <typename Each>
void forEachTick(double first, double last, Each each) {
    // Example with the defaults: first 135 and last 335 give floor(200 / 20) = 10 steps, so 11
    // ticks at 135, 155, ..., 335; the minor ticks from 145 to 325 give 9 steps and 10 ticks, one
    // between each pair of numbers.
    const double steps = std::floor((last - first) / TickStep);
    if (!std::isfinite(steps) || steps < 0 || steps >= MaxTicks) return;
    for (int i = 0; i <= static_cast<int>(steps); ++i) each(first + TickStep * i);
}

// A number without the blank a non-negative number text starts with.
std::string numberText(double k) {
    std::string text = SignedText(k);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

// A larger margin means a smaller radius, so `inner` (m or more) is the inner end of the segment
// and DialInset, 100 twips from the edge, is the outer end.
void tickLine(DrawingSurface& box, const SpeedometerGeometry& g, double inner, double u, Colour colour) {
    const SurfacePoint from = g.dialPoint(inner, u);
    const SurfacePoint to = g.dialPoint(g.k.DialInset, u);
    box.line(from.x, from.y, to.x, to.y, colour);
}

void printAt(DrawingSurface& box, SurfacePoint at, const std::string& text) {
    box.setCurrentX(at.x);
    box.setCurrentY(at.y);
    box.print(text);
}

// The dial: background, numbered and minor ticks, and the limit marks.
void drawDial(DrawingSurface& box, const SpeedometerGeometry& g, std::optional<int> wn, Colour fore, double start,
              double end) {
    // 3. Background.
    if (box.hasBackgroundImage())
        box.drawBackgroundImage(0, 0, box.scaleWidth(), box.scaleHeight());
    else
        box.clear();

    // 5. Numbered ticks.
    box.setLineWidth(2);
    forEachTick(start, end, [&](double u) {
        tickLine(box, g, g.m, u, fore);
        // Labels count from the dial's start, so with the defaults the ticks at 135 to 335 read 0
        // to 200.
        const std::string text = numberText(u - start);
        printAt(box, g.numberAnchor(u, box.textWidth(text), box.textHeight(text)), text);
    });

    // 6. Minor ticks.
    box.setLineWidth(1);
    forEachTick(start + 10, end - 10, [&](double u) { tickLine(box, g, g.m, u, fore); });

    // 7. Limit marks.
    if (wn) setWidth(box, *wn - 1);
    // Without a needle width the limit marks keep the width of 1 set for the minor ticks.
    for (double limit : {30.0, 50.0, 130.0}) tickLine(box, g, g.m, start + limit, LimitRed);
}

}  // namespace

DialConstants dialConstantsFrom(const SettingsTable& settings) {
    DialConstants k;
    if (!settings.at(10).empty()) k.DialSweep = settings.number(10);
    if (!settings.at(11).empty()) k.NeedleFactor = settings.number(11);
    if (!settings.at(12).empty()) k.HubExtra = settings.number(12);
    return k;
}

SurfacePoint SpeedometerGeometry::dialPoint(double d, double u) const {
    const double angle = u / k.DialUnitsPerRadian;
    // Example with the defaults: u = 135 is 2.7 radians, where cos is negative and sin is
    // positive, so scale 0 lies lower left; u = 335 is about 0.42 radians past a full turn, which
    // is lower right.
    return {cx + (cx - d) * std::cos(angle), cy + (cy - d) * std::sin(angle)};
}

SurfacePoint SpeedometerGeometry::numberAnchor(double u, double textWidth, double textHeight) const {
    const double angle = u / k.DialUnitsPerRadian;
    // With the defaults the base is 305, so the leftward shift is about 0.44 of the text's width
    // at scale 0 (u 135) and about 1.1 at scale 200 (u 335). The radius sits f further in than the
    // ticks' inner end.
    const double shiftBase = k.DialSweep + k.DialStart - 30;
    return {cx + (cx - m - f) * std::cos(angle) - u * textWidth / shiftBase,
            cy + (cy - m - f) * std::sin(angle) - textHeight / 2};
}

SurfacePoint SpeedometerGeometry::needleTip(double speed) const {
    // The tip lies at margin f * NeedleFactor / 190 from the edge; with an 8-point font f is 120,
    // which gives about 455 twips.
    return dialPoint(f * k.NeedleFactor / 190, k.DialStart + speed);
}

// Clamped at 0 so that a negative HubExtra cannot give a negative radius; an 8-point font gives 60
// + 50 = 110.
double SpeedometerGeometry::hubRadius() const { return std::max(0.0, f / 2 + k.HubExtra); }

SpeedometerGeometry speedometerGeometry(double widthTwips, double heightTwips, double fontPoints,
                                        const DialConstants& constants) {
    SpeedometerGeometry g;
    g.k = constants;
    g.cx = IntegerPart(widthTwips / 2);
    g.cy = IntegerPart(heightTwips / 2);
    g.f = fontPoints * 15;
    // With the defaults and an 8-point font, f = 120 and m = 230, so the ticks run from 230 to 100
    // twips inside the edge.
    g.m = g.f + constants.TickInset;
    return g;
}

std::optional<int> needleWidth(double fontPoints) {
    // Example: 8 points gives 2.5, which the header's half-to-even rule rounds to 2; 9 points
    // gives 3.
    const auto wn = RoundToInt16((fontPoints - 3) / 2);
    if (!wn) return std::nullopt;
    return *wn;
}

void TachoDarstellen(DrawingSurface& box, const ReceiverState& rs, int v, const DialConstants& constants) {
    // 1. Pen and fill.
    box.setFillStyle(FillStyle::Solid);
    box.setFillColor(Black);
    box.setLineWidth(2);

    // 2. Geometry.
    const SpeedometerGeometry g = speedometerGeometry(box.width(), box.height(), box.fontSize(), constants);
    const std::optional<int> wn = needleWidth(box.fontSize());
    const Colour fore = box.foreColor();
    const double start = constants.DialStart;
    const double end = constants.DialStart + constants.DialSweep;

    // Steps 3, 5, 6 and 7 draw the same dial for the same box and constants: a surface may keep it.
    const std::uint64_t dial = LayerKey()
                                   .add(constants.DialUnitsPerRadian)
                                   .add(constants.DialStart)
                                   .add(constants.DialSweep)
                                   .add(constants.TickInset)
                                   .add(constants.DialInset)
                                   .add(constants.NeedleFactor)
                                   .add(constants.HubExtra)
                                   .value();
    // When no layer is kept under this key, the dial is drawn and then kept; in both cases the
    // marks, needle and hub below are drawn over it.
    if (!box.restoreLayer(dial)) {
        drawDial(box, g, wn, fore, start, end);
        box.keepLayer(dial);
    }

    // 8. Statistics marks, beginning further in than the ticks.
    if (wn) setWidth(box, *wn - 2);
    // Starting 100 twips further in than the ticks' inner end makes these marks shorter than the
    // ticks; without a needle width, the line width already in force is kept.
    tickLine(box, g, g.m + 100, start + rs.SpeedMean, MeanBlue);
    tickLine(box, g, g.m + 100, start + rs.SpeedMax, MaxRed);

    // 9. Needle.
    setWidth(box, wn);
    // The needle uses the same angle mapping as the ticks, DialStart + v, so v = 0 points at the 0
    // label.
    const SurfacePoint tip = g.needleTip(v);
    box.line(g.cx, g.cy, tip.x, tip.y, White);

    // 10. Hub.
    box.setFillColor(White);
    box.circle(g.cx, g.cy, g.hubRadius(), White);
}

}  // namespace skyvane
