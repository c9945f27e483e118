#include "instruments/sky_view.h"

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

}  // namespace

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

void drawSkyView(DrawingSurface& box, const SatelliteTable& satellites) {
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

    bool anyInView = false;
    for (int n = SatelliteTable::First; n <= SatelliteTable::Last; ++n) {
        const SatelliteRow& sat = satellites[n];
        if (sat.InView != 1) continue;
        anyInView = true;
        const Colour colour = snrColour(sat.Snr);
        box.setFillColor(colour);
        const SurfacePoint p = skyPosition(g, sat.Elevation, sat.Azimuth);
        box.circle(p.x, p.y, g.s, colour);
        const std::string number = PlainText(n);
        printAt(box, p.x - box.textWidth(number) / 2, p.y - box.textHeight(number) / 2, number);
    }

    if (!anyInView)
        printAt(box, g.hw - box.textWidth(kNoGsvText) / 2, g.hh - box.textHeight(kNoGsvText), kNoGsvText);
}

}  // namespace skyvane
