/*
 * Computes the compass geometry from the box's outer size and font size, and draws the rose,
 * needle and hub through the DrawingSurface seam. paintCompass builds the geometry, then either
 * restores a kept rose layer keyed by the letter texts or draws the rose with drawRose and keeps
 * it. The needle and hub are drawn on top in every pass. Line widths pass through std::optional:
 * an empty width leaves the width already in force, and a width the surface refuses has the same
 * effect.
 */
#include "instruments/compass.h"

#include <cmath>

#include "base/values.h"

namespace skyvane {

namespace {

constexpr double Pi = 3.14159265358979;
constexpr Colour White = rgb(255, 255, 255);

double radians(double deg) { return deg / 180 * Pi; }

void setWidth(DrawingSurface& box, std::optional<int> width) {
    if (width) box.setLineWidth(*width);
}

void line(DrawingSurface& box, SurfacePoint from, SurfacePoint to, Colour colour) {
    box.line(from.x, from.y, to.x, to.y, colour);
}

}  // namespace

// Ordered from north clockwise, indexed like CompassLetterTexts; the four cardinal letters are
// bold.
const std::array<CompassLetter, 8> CompassLetters{{
    {"N", true}, {"NO", false}, {"O", true}, {"SO", false},
    {"S", true}, {"SW", false}, {"W", true}, {"NW", false},
}};

CompassLetterTexts designedCompassLetters() {
    CompassLetterTexts letters;
    for (std::size_t k = 0; k < letters.size(); ++k) letters[k] = CompassLetters[k].text;
    return letters;
}

CompassLetterTexts compassLetterTexts(const LanguageTable& texts) {
    CompassLetterTexts letters = designedCompassLetters();
    for (std::size_t k = 0; k < letters.size(); ++k) {
        const std::string& row = texts.text(familyRow(TextRow::CompassLetters, static_cast<int>(k)));
        if (!row.empty()) letters[k] = row;
    }
    return letters;
}

SurfacePoint CompassGeometry::rosePoint(double d, double aDeg) const {
    const double a = radians(aDeg);
    // Separate radii cx - d and cy - d make the rose an ellipse in a box that is not square, with
    // each point d twips inside the edge.
    return {cx + (cx - d) * std::cos(a), cy + (cy - d) * std::sin(a)};
}

SurfacePoint CompassGeometry::crossStart(double aDeg) const {
    const double a = radians(aDeg);
    return {cx + (h + 150) * std::cos(a), cy + (h + 150) * std::sin(a)};
}

SurfacePoint CompassGeometry::letterAnchor(double aDeg, double textWidth, double textHeight) const {
    const double a = radians(aDeg);
    return {cx + (cx - t - g) * std::cos(a) - textWidth / 2, cy + (cy - t - g) * std::sin(a) - textHeight / 2};
}

SurfacePoint CompassGeometry::needleTip(double courseDeg) const {
    // Subtracting 90 turns the course into a rose angle: course 90 (east) gives phi 0, so the tip
    // is on the right; course 0 gives -90, so the tip is at the top.
    const double phi = radians(courseDeg - 90);
    const double r = t + g;
    return {cx + (cx - r) * std::cos(phi), cy + (cy - r) * std::sin(phi)};
}

std::array<SurfacePoint, 5> CompassGeometry::needleStarts(double courseDeg) const {
    const double phi = radians(courseDeg - 90);
    const double s = std::sin(phi);
    const double c = std::cos(phi);
    // (s, -c) is perpendicular to the direction (c, s), so the starts spread up to h on each side
    // of the centre, and the needle's base is 2h wide.
    return {{
        {cx, cy},
        {cx + h / 2 * s, cy - h / 2 * c},
        {cx - h / 2 * s, cy + h / 2 * c},
        {cx + h * s, cy - h * c},
        {cx - h * s, cy + h * c},
    }};
}

CompassGeometry compassGeometry(double widthTwips, double heightTwips, double fontPoints) {
    CompassGeometry geo;
    // Example: a box 4000 by 3000 twips with an 8-point font gives cx 2000, cy 1500, t about
    // 285.7, g 176 and h about 58.7.
    geo.cx = IntegerPart(widthTwips / 2);
    geo.cy = IntegerPart(heightTwips / 2);
    geo.t = geo.cx / 7;
    geo.g = fontPoints * 22;
    geo.h = geo.g / 3;
    return geo;
}

std::optional<int> compassTickWidth(double cx) {
    const auto w0 = RoundToInt16(cx / 1000);
    if (!w0) return std::nullopt;
    return *w0;
}

std::optional<int> compassNeedleWidth(double h) {
    // For h about 58.7 this is 1 + 2 = 3 pixels; a value that is not finite or lies outside the
    // 16-bit range gives no width.
    const double width = 1 + IntegerPart(h / 28);
    if (!std::isfinite(width) || width > 32767 || width < -32768) return std::nullopt;
    return static_cast<int>(width);
}

bool compassDue(const ReceiverState& rs) {
    return rs.RedrawRequest != Redraw::None || (rs.SpeedSeen == 1 && rs.Speed > 0);
}

namespace {

void drawRose(DrawingSurface& box, const CompassGeometry& geo, std::optional<int> w0, Colour fore,
              const CompassLetterTexts& letters) {
    // 1. Background.
    if (box.hasBackgroundImage())
        box.drawBackgroundImage(0, 0, box.scaleWidth(), box.scaleHeight());
    else
        box.clear();

    // 2. Fine ticks every 15 degrees (the first and the last coincide at north).
    setWidth(box, w0);
    // Each tick runs from margin t to margin 50, that is, inward from near the edge; 25 passes
    // cover -90 to 270 degrees.
    for (int a = -90; a <= 270; a += 15) line(box, geo.rosePoint(geo.t, a), geo.rosePoint(50, a), fore);

    // 3. Cross, from outside the hub to inside the letters.
    box.setLineWidth(1);
    for (int a = -90; a <= 270; a += 90) line(box, geo.crossStart(a), geo.rosePoint(geo.t + 2 * geo.g, a), fore);

    // 4. Main ticks and letters; the ninth pass closes the circle at north with no letter.
    if (w0) box.setLineWidth(*w0 + 2);
    for (int k = 0, a = -90; a <= 270; ++k, a += 45) {
        line(box, geo.rosePoint(geo.t, a), geo.rosePoint(50, a), fore);
        std::string text;
        // The ninth pass (k 8) keeps an empty text, so it draws the north tick again and prints
        // nothing.
        if (k < static_cast<int>(CompassLetters.size())) {
            text = letters[static_cast<std::size_t>(k)];
            box.setFontBold(CompassLetters[static_cast<std::size_t>(k)].bold);
        }
        const SurfacePoint at = geo.letterAnchor(a, box.textWidth(text), box.textHeight(text));
        box.setCurrentX(at.x);
        box.setCurrentY(at.y);
        box.print(text);
    }
}

}  // namespace

void paintCompass(DrawingSurface& box, double courseDeg, const CompassLetterTexts& letters) {
    const CompassGeometry geo = compassGeometry(box.width(), box.height(), box.fontSize());
    const std::optional<int> w0 = compassTickWidth(geo.cx);
    const Colour fore = box.foreColor();

    // Steps 1 to 4 draw the same rose for the same box and letters: a surface may keep it.
    LayerKey rose;
    // Only the letters enter the key; the surface itself matches size, colours, font and pen
    // state.
    for (const std::string& letter : letters) rose.add(letter);
    if (!box.restoreLayer(rose.value())) {
        drawRose(box, geo, w0, fore, letters);
        box.keepLayer(rose.value());
    }

    // 5. Needle: a narrow triangle across the centre with three lines inside it.
    setWidth(box, compassNeedleWidth(geo.h));
    const SurfacePoint tip = geo.needleTip(courseDeg);
    for (const SurfacePoint& from : geo.needleStarts(courseDeg)) line(box, from, tip, White);

    // 6. Hub.
    box.setFillColor(White);
    box.setFillStyle(FillStyle::Solid);
    box.circle(geo.cx, geo.cy, geo.h, White);
}

}  // namespace skyvane
