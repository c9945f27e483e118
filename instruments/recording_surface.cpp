/*
 * Records each drawing call as a SurfaceOp in `ops` instead of painting it, and stamps every op
 * with the pen, fill, font and scale in force at that moment, so a test can compare drawings as
 * numbers. A call with a coordinate that fails drawableCoordinate, or with an out-of-range radius,
 * line width or font size, records nothing and adds to `refused` instead. The current position
 * moves as text is printed: each print starts at the current corner, then sends X back to 0 and Y
 * down one line.
 */
#include "instruments/recording_surface.h"

#include <algorithm>
#include <iterator>

namespace skyvane {

RecordingSurface::RecordingSurface(double widthTwips, double heightTwips, double fontPoints)
    : width_(widthTwips), height_(heightTwips), fontSize_(fontPoints) {}

void RecordingSurface::setSize(double widthTwips, double heightTwips) {
    width_ = widthTwips;
    height_ = heightTwips;
}

// Matching ops come back in the order they were recorded; the result is empty when none match.
std::vector<SurfaceOp> RecordingSurface::opsOf(SurfaceOp::Kind kind) const {
    std::vector<SurfaceOp> found;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(found),
                 [kind](const SurfaceOp& o) { return o.kind == kind; });
    return found;
}

// The foreground colour is not part of this snapshot, so Print and Polygon put it into `colour`
// themselves.
SurfaceOp RecordingSurface::op(SurfaceOp::Kind kind) const {
    SurfaceOp o;
    o.kind = kind;
    o.lineWidth = lineWidth_;
    o.fillColor = fillColor_;
    o.fillStyle = fillStyle_;
    o.fontSize = fontSize_;
    o.fontBold = fontBold_;
    o.scale = scale_;
    return o;
}

// One refusal is counted per call, however many of its values fail the check.
bool RecordingSurface::accept(std::initializer_list<double> values) {
    const bool ok = std::all_of(values.begin(), values.end(), drawableCoordinate);
    if (!ok) ++refused;
    return ok;
}

void RecordingSurface::clear() {
    ops.push_back(op(SurfaceOp::Kind::Clear));
    // Text printed after a clear therefore starts at the top-left corner unless a position is set
    // first.
    currentX_ = currentY_ = 0;
}

void RecordingSurface::drawBackgroundImage(double x, double y, double w, double h) {
    // A box without an image records nothing here and counts nothing as refused.
    if (!hasImage_ || !accept({x, y, w, h})) return;
    SurfaceOp o = op(SurfaceOp::Kind::BackgroundImage);
    o.x1 = x, o.y1 = y, o.x2 = w, o.y2 = h;
    ops.push_back(o);
}

void RecordingSurface::line(double x1, double y1, double x2, double y2, Colour colour) {
    if (!accept({x1, y1, x2, y2})) return;
    SurfaceOp o = op(SurfaceOp::Kind::Line);
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    o.colour = colour;
    ops.push_back(o);
}

void RecordingSurface::filledRectangle(double x1, double y1, double x2, double y2, Colour colour) {
    if (!accept({x1, y1, x2, y2})) return;
    SurfaceOp o = op(SurfaceOp::Kind::FilledRectangle);
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    o.colour = colour;
    ops.push_back(o);
}

void RecordingSurface::circle(double cx, double cy, double radius, Colour outline) {
    // A negative radius counts as refused even when every number is drawable.
    if (!accept({cx, cy, radius}) || radius < 0) {
        if (radius < 0) ++refused;
        return;
    }
    SurfaceOp o = op(SurfaceOp::Kind::Circle);
    o.x1 = cx, o.y1 = cy, o.radius = radius;
    o.colour = outline;
    ops.push_back(o);
}

// Points are kept as given, with no coordinate check, and the polygon takes the foreground colour.
void RecordingSurface::polygon(const std::vector<DevicePoint>& points) {
    SurfaceOp o = op(SurfaceOp::Kind::Polygon);
    o.points = points;
    o.colour = foreColor_;
    ops.push_back(o);
}

void RecordingSurface::setCurrentX(double x) {
    if (accept({x})) currentX_ = x;
}

void RecordingSurface::setCurrentY(double y) {
    if (accept({y})) currentY_ = y;
}

void RecordingSurface::print(const std::string& text) {
    SurfaceOp o = op(SurfaceOp::Kind::Print);
    o.x1 = currentX_, o.y1 = currentY_;
    o.colour = foreColor_;
    o.text = text;
    ops.push_back(o);
    // Y moves down by one line height, so at 8.25 pt in twips it goes from 0 to 148.5. If that sum
    // is not drawable, Y stays where it was.
    currentX_ = 0;
    const double next = currentY_ + textHeight(text);
    if (drawableCoordinate(next)) currentY_ = next;
}

double RecordingSurface::textWidth(const std::string& text) const {
    // At fixed pitch, "12" at 8.25 pt and not bold is 2 * 61.875 = 123.75 twips, divided by
    // TwipsPerPixel when the scale is pixels.
    return toScale(static_cast<double>(text.size()) * charWidth(fontSize_, fontBold_));
}

double RecordingSurface::textHeight(const std::string&) const { return toScale(lineHeight(fontSize_)); }

bool RecordingSurface::setLineWidth(int pixels) {
    // When a width is refused, the previous width stays in force.
    if (pixels < 1) {
        ++refused;
        return false;
    }
    lineWidth_ = pixels;
    return true;
}

bool RecordingSurface::setFontSize(double points) {
    // Because the range is written as a negated test, a NaN size is refused too, and MaxFontPoints
    // itself is still accepted.
    if (!(points > 0 && points <= MaxFontPoints)) {
        ++refused;
        return false;
    }
    fontSize_ = points;
    return true;
}

}  // namespace skyvane
