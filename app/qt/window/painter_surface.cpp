/*
 * Draws the instruments onto a picture box. Coordinates arrive in twips or pixels, as the box's
 * scale mode says, and are turned into pixels. Each shape is painted through the box's own
 * painter, and only the rectangle it touched is marked for repaint. Text layouts and widths are
 * kept per font. A drawn layer can be kept: restoreLayer records how the box starts out, and
 * keepLayer, called with the same key after drawing, snapshots the picture and drawing state. A
 * later restoreLayer from the same start then puts the snapshot back instead of drawing again.
 */
#include "app/qt/window/painter_surface.h"

#include <QFontMetricsF>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "app/qt/window/banded_draw.h"
#include "app/qt/window/colours.h"
#include "app/qt/window/display_text.h"
#include "app/qt/window/gps_window.h"
#include "app/qt/window/picture_box.h"
#include "base/twips.h"

namespace skyvane {

namespace {

// Callers drop the whole drawing call when any value fails drawableCoordinate; an empty list
// counts as drawable.
bool drawable(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), drawableCoordinate);
}

// A design pixel coordinate names the pixel, whose centre is half a pixel further on.
constexpr double PixelCentre = 0.5;

}  // namespace

// Holds the box by reference, so the box must outlive its surface.
PainterSurface::PainterSurface(PictureBox& box) : box_(box) {}

// Width and height are in twips in either scale mode; scaleWidth and scaleHeight are in the box's
// current units.
double PainterSurface::width() const { return pixelsToTwips(box_.width()); }
double PainterSurface::height() const { return pixelsToTwips(box_.height()); }
double PainterSurface::scaleWidth() const { return box_.width() / pixelsPerUnit(); }
double PainterSurface::scaleHeight() const { return box_.height() / pixelsPerUnit(); }

// In pixel mode one unit is one pixel; otherwise units are twips, each 1/TwipsPerPixel of a pixel.
double PainterSurface::pixelsPerUnit() const {
    return box_.scaleMode() == ScaleMode::Pixels ? 1.0 : 1.0 / TwipsPerPixel;
}

// In pixel mode the point (3, 4) becomes (3.5, 4.5), the centre of that pixel, so a one-pixel pen
// covers the pixel instead of straddling two.
QPointF PainterSurface::toPixels(double x, double y) const {
    const double k = pixelsPerUnit();
    return {x * k + PixelCentre, y * k + PixelCentre};
}

Colour PainterSurface::backColor() const { return colourValue(box_.backColor()); }

// Text printed after a clear starts again at the top-left corner.
void PainterSurface::clear() {
    box_.clear();
    currentX_ = currentY_ = 0;
}

bool PainterSurface::hasBackgroundImage() const { return box_.hasBackgroundImage(); }

// A target that falls exactly on whole pixels uses an image scaled once and kept. That image is
// scaled again only when the size or the image's cache key changes. Any other target is scaled by
// the painter on each call.
void PainterSurface::drawBackgroundImage(double x, double y, double w, double h) {
    if (!box_.hasBackgroundImage() || !drawable({x, y, w, h})) return;
    const double k = pixelsPerUnit();
    const QRectF target(x * k, y * k, w * k, h * k);
    const QImage& image = box_.backgroundImage();
    QPainter& painter = boxPainter();
    const QRect whole = target.toRect();
    // A target such as (0, 0, 100.5, 50) fails this test, because toRect rounds it, and takes the
    // smooth drawImage path.
    if (QRectF(whole) == target && !whole.isEmpty()) {
        if (scaledBackground_.size() != whole.size() || scaledFrom_ != image.cacheKey()) {
            scaledBackground_ = image.scaled(whole.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            scaledFrom_ = image.cacheKey();
        }
        drawInBands(painter, whole.topLeft(), scaledBackground_, scaledBackground_.rect());
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    }
    // toAlignedRect widens the rectangle to every pixel the target partly covers.
    box_.update(target.toAlignedRect());
}

QPainter& PainterSurface::boxPainter() {
    // Every statement starts from the hints a new painter has, whatever the one before set.
    static const QPainter::RenderHints fresh = [] {
        QImage probe(1, 1, QImage::Format_RGB32);
        return QPainter(&probe).renderHints();
    }();
    QPainter& painter = box_.painter();
    if (painter.renderHints() != fresh) {
        // Turns off every hint now set, then turns on just the fresh ones, leaving exactly the
        // fresh set.
        painter.setRenderHints(painter.renderHints(), false);
        painter.setRenderHints(fresh, true);
    }
    return painter;
}

// The pen always has round caps and joins at lineWidth_. A brush is set only for a filled shape
// while the fill style is solid; otherwise shapes are outlines.
void PainterSurface::paint(Colour pen, bool filled, const QRectF& bounds, const std::function<void(QPainter&)>& draw) {
    QPainter& painter = boxPainter();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colourFromValue(pen), lineWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (filled && fillStyle_ == FillStyle::Solid)
        painter.setBrush(colourFromValue(fillColor_));
    else
        painter.setBrush(Qt::NoBrush);
    draw(painter);
    // Only what the shape covers, with its pen and the antialiasing around it, goes to the screen.
    const double margin = lineWidth_ / 2.0 + 1;
    // normalized is needed because a line drawn leftward or upward gives bounds of negative width
    // or height.
    box_.update(bounds.normalized().adjusted(-margin, -margin, margin, margin).toAlignedRect());
}

void PainterSurface::line(double x1, double y1, double x2, double y2, Colour colour) {
    if (!drawable({x1, y1, x2, y2})) return;
    const QPointF from = toPixels(x1, y1);
    const QPointF to = toPixels(x2, y2);
    paint(colour, false, QRectF(from, to), [&](QPainter& p) { p.drawLine(from, to); });
}

void PainterSurface::filledRectangle(double x1, double y1, double x2, double y2, Colour colour) {
    if (!drawable({x1, y1, x2, y2})) return;
    // Whole pixels, both corners included, as a filled box covers them.
    const double k = pixelsPerUnit();
    // With one pixel per unit, corners (5.5, 3) and (2.4, 7.6) round to (2, 3) and (6, 8). QRect
    // includes both corners, so 5 by 6 pixels are filled.
    const QPoint a(static_cast<int>(std::lround(std::min(x1, x2) * k)), static_cast<int>(std::lround(std::min(y1, y2) * k)));
    const QPoint b(static_cast<int>(std::lround(std::max(x1, x2) * k)), static_cast<int>(std::lround(std::max(y1, y2) * k)));
    boxPainter().fillRect(QRect(a, b), colourFromValue(colour));
    box_.update(QRect(a, b));
}

// A negative radius draws nothing; a zero radius still paints a dot of the pen's width.
void PainterSurface::circle(double cx, double cy, double radius, Colour outline) {
    if (!drawable({cx, cy, radius}) || radius < 0) return;
    const QPointF centre = toPixels(cx, cy);
    const double r = radius * pixelsPerUnit();
    paint(outline, true, QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r),
          [&](QPainter& p) { p.drawEllipse(centre, r, r); });
}

// Points are device pixels, so no scale applies; the shape takes the fore colour, filled as the
// fill style says.
void PainterSurface::polygon(const std::vector<DevicePoint>& points) {
    if (points.empty()) return;
    QPolygonF shape;
    shape.reserve(static_cast<qsizetype>(points.size()));
    for (const DevicePoint& pt : points) shape << QPointF(pt.x + PixelCentre, pt.y + PixelCentre);
    // A device polygon lies on whole pixels already; smoothing its thousands of edges would
    // cost more than everything else an instrument draws.
    paint(foreColor(), true, shape.boundingRect(), [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawPolygon(shape);
    });
}

// A coordinate that is not drawable leaves the current position as it was.
void PainterSurface::setCurrentX(double x) {
    if (drawable({x})) currentX_ = x;
}

void PainterSurface::setCurrentY(double y) {
    if (drawable({y})) currentY_ = y;
}

// Draws at the current position as the top-left corner, then moves to the start of the next line.
// In pixel mode with a 16-pixel font height, Y grows by 16 and X returns to 0.
void PainterSurface::print(const std::string& text) {
    const QFont font = box_.font();
    // Metrics are taken against the box's picture so that line height matches the device the text
    // is drawn on.
    const QFontMetricsF metrics(font, &box_.picture());
    const double k = pixelsPerUnit();
    const QStaticText& laidOut = layoutOf(text, font);
    const QPointF topLeft(currentX_ * k, currentY_ * k);
    QPainter& painter = boxPainter();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(box_.foreColor());
    painter.drawStaticText(topLeft, laidOut);
    box_.update(QRectF(topLeft, laidOut.size()).adjusted(-1, -1, 1, 1).toAlignedRect());
    currentX_ = 0;
    currentY_ += metrics.height() / k;
}

// Fonts are found by a linear search for an equal font. When MaxLayoutFonts are kept, the first
// one inserted is erased before the new font is added.
PainterSurface::FontTexts& PainterSurface::textsIn(const QFont& font) const {
    // The scale numbers, the compass letters and the profile's labels repeat every drawing; a
    // restyled box brings a font of its own, and the oldest font's texts make way for it.
    auto found = std::find_if(fontTexts_.begin(), fontTexts_.end(), [&](const FontTexts& kept) { return kept.font == font; });
    if (found != fontTexts_.end()) return *found;
    if (fontTexts_.size() >= MaxLayoutFonts) fontTexts_.erase(fontTexts_.begin());
    return fontTexts_.emplace_back(FontTexts{font, {}, {}});
}

const QStaticText& PainterSurface::layoutOf(const std::string& text, const QFont& font) {
    std::map<std::string, QStaticText>& kept = textsIn(font).layouts;
    // A font's map is emptied whole once it grows past MaxLayouts, rather than trimmed.
    if (kept.size() > MaxLayouts) kept.clear();
    auto found = kept.find(text);
    if (found != kept.end()) return found->second;
    QStaticText laidOut(toDisplayText(text));
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
    // Preparing with the font now lays the text out here, not at its first draw.
    laidOut.prepare(QTransform(), font);
    return kept.emplace(text, std::move(laidOut)).first->second;
}

double PainterSurface::textWidth(const std::string& text) const {
    const QFont font = box_.font();
    std::map<std::string, double>& kept = textsIn(font).advances;
    if (kept.size() > MaxLayouts) kept.clear();
    auto found = kept.find(text);
    if (found == kept.end()) {
        const QFontMetricsF metrics(font, &box_.picture());
        // Widths are kept in pixels and divided on each call, so a change of scale mode needs no
        // new measuring.
        found = kept.emplace(text, metrics.horizontalAdvance(toDisplayText(text))).first;
    }
    return found->second / pixelsPerUnit();
}

// The text is not used: every text has the font's line height.
double PainterSurface::textHeight(const std::string&) const {
    const QFontMetricsF metrics(box_.font(), &box_.picture());
    return metrics.height() / pixelsPerUnit();
}

bool PainterSurface::setLineWidth(int pixels) {
    // A width below one pixel is refused and the current width stays.
    if (pixels < 1) return false;
    lineWidth_ = pixels;
    return true;
}

Colour PainterSurface::foreColor() const { return colourValue(box_.foreColor()); }
void PainterSurface::setForeColor(Colour colour) { box_.setForeColor(colourFromValue(colour)); }

double PainterSurface::fontSize() const { return box_.font().pointSizeF(); }

bool PainterSurface::setFontSize(double points) {
    // Written as a negation so that NaN is refused along with zero, negative and oversized sizes.
    if (!(points > 0 && points <= MaxFontPoints)) return false;
    QFont font = box_.font();
    font.setPointSizeF(points);
    box_.setFont(font);
    return true;
}

bool PainterSurface::fontBold() const { return box_.font().bold(); }

void PainterSurface::setFontBold(bool bold) {
    QFont font = box_.font();
    font.setBold(bold);
    box_.setFont(font);
}

SurfaceScale PainterSurface::scaleMode() const {
    return box_.scaleMode() == ScaleMode::Pixels ? SurfaceScale::Pixels : SurfaceScale::Twips;
}

void PainterSurface::setScaleMode(SurfaceScale mode) {
    box_.setScaleMode(mode == SurfaceScale::Pixels ? ScaleMode::Pixels : ScaleMode::Twips);
}

std::optional<std::uint64_t> PainterSurface::changeCount() const { return box_.changes(); }

PainterSurface::LayerStart PainterSurface::layerStartNow(std::uint64_t key) const {
    // A box without a background image records 0 as its image key.
    const qint64 background = box_.hasBackgroundImage() ? box_.backgroundImage().cacheKey() : 0;
    return {key, box_.size(), static_cast<int>(box_.scaleMode()), box_.backColor(), box_.foreColor(), box_.font(),
            background, lineWidth_, fillColor_, fillStyle_};
}

// Always records the start, even when restore fails, so that keepLayer after a fresh drawing knows
// it. Restores only when a kept layer began from an equal start and its picture matches the box's
// picture size.
bool PainterSurface::restoreLayer(std::uint64_t key) {
    layerStart_ = layerStartNow(key);
    if (!layer_ || layer_->start != *layerStart_ || layer_->picture.size() != box_.picture().size()) return false;
    box_.setPicture(layer_->picture);
    lineWidth_ = layer_->lineWidth;
    fillColor_ = layer_->fillColor;
    fillStyle_ = layer_->fillStyle;
    currentX_ = layer_->x;
    currentY_ = layer_->y;
    if (box_.font() != layer_->font) box_.setFont(layer_->font);
    box_.setForeColor(layer_->fore);
    // Cleared after a restore, so a keepLayer that follows does nothing and the kept layer is not
    // snapshotted again.
    layerStart_.reset();
    return true;
}

void PainterSurface::keepLayer(std::uint64_t key) {
    // Only a layer drawn right after the restore that asked for it: its start is known.
    if (!layerStart_ || layerStart_->key != key) return;
    layer_ = KeptLayer{*layerStart_, box_.snapshot(), lineWidth_, fillColor_, fillStyle_, currentX_, currentY_, box_.font(),
                       box_.foreColor()};
    // The layer holds the background now; it is scaled again only if the box changes.
    scaledBackground_ = QImage();
    layerStart_.reset();
}

// Surfaces are made on first request and kept per name. An unknown box name returns null and
// caches nothing, so a later call looks the box up again.
DrawingSurface* PictureBoxSurfaces::surface(const std::string& boxName) {
    auto found = surfaces_.find(boxName);
    if (found != surfaces_.end()) return found->second.get();
    PictureBox* box = window_.pictureBox(boxName);
    if (box == nullptr) return nullptr;
    return surfaces_.emplace(boxName, std::make_unique<PainterSurface>(*box)).first->second.get();
}

}  // namespace skyvane
