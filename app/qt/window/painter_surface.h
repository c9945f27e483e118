#pragma once
// The real drawing surface: QPainter into a picture box's persistent image, antialiased, with
// the design's coordinates (twips at 15 per pixel, or pixels) turned into the image's pixels.
// The properties a picture box holds itself (colours, font, scale mode) live on the box; pen,
// fill and current position live here, so one surface per box keeps them between drawings.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "instruments/drawing_surface.h"

namespace skyvane {

class GPSWindow;
class PictureBox;

class PainterSurface : public DrawingSurface {
public:
    explicit PainterSurface(PictureBox& box);

    double width() const override;
    double height() const override;
    double scaleWidth() const override;
    double scaleHeight() const override;
    Colour backColor() const override;
    void clear() override;
    bool hasBackgroundImage() const override;
    void drawBackgroundImage(double x, double y, double w, double h) override;
    void line(double x1, double y1, double x2, double y2, Colour colour) override;
    void filledRectangle(double x1, double y1, double x2, double y2, Colour colour) override;
    void circle(double cx, double cy, double radius, Colour outline) override;
    void polygon(const std::vector<DevicePoint>& points) override;
    double currentX() const override { return currentX_; }
    double currentY() const override { return currentY_; }
    void setCurrentX(double x) override;
    void setCurrentY(double y) override;
    void print(const std::string& text) override;
    double textWidth(const std::string& text) const override;
    double textHeight(const std::string& text) const override;
    int lineWidth() const override { return lineWidth_; }
    bool setLineWidth(int pixels) override;
    Colour foreColor() const override;
    void setForeColor(Colour colour) override;
    Colour fillColor() const override { return fillColor_; }
    void setFillColor(Colour colour) override { fillColor_ = colour; }
    FillStyle fillStyle() const override { return fillStyle_; }
    void setFillStyle(FillStyle style) override { fillStyle_ = style; }
    double fontSize() const override;
    bool setFontSize(double points) override;
    bool fontBold() const override;
    void setFontBold(bool bold) override;
    SurfaceScale scaleMode() const override;
    void setScaleMode(SurfaceScale mode) override;
    std::optional<std::uint64_t> changeCount() const override;
    bool restoreLayer(std::uint64_t key) override;
    void keepLayer(std::uint64_t key) override;

private:
    // Pixels per unit of the current scale mode.
    double pixelsPerUnit() const;
    QPointF toPixels(double x, double y) const;
    // The box's painter, its hints as a new painter's.
    QPainter& boxPainter();
    // A painter on the box's image with the pen of the line width in the given colour.
    // `bounds` is what the shape covers before its pen: the part of the box shown anew.
    void paint(Colour pen, bool filled, const QRectF& bounds, const std::function<void(QPainter&)>& draw);
    // The text laid out once for the box's font and kept for the next drawing.
    const QStaticText& layoutOf(const std::string& text, const QFont& font);

    // What a kept layer was drawn from and into, besides the instrument's own key.
    struct LayerStart {
        std::uint64_t key = 0;
        QSize size;
        int scaleMode = 0;
        QColor back, fore;
        QFont font;
        qint64 background = 0;
        int lineWidth = 0;
        Colour fillColor = 0;
        FillStyle fillStyle = FillStyle::Transparent;
        bool operator==(const LayerStart&) const = default;
    };
    struct KeptLayer {
        LayerStart start;
        QImage picture;
        // The state the layer's drawing left behind.
        int lineWidth = 0;
        Colour fillColor = 0;
        FillStyle fillStyle = FillStyle::Transparent;
        double x = 0, y = 0;
        QFont font;
        QColor fore;
    };
    LayerStart layerStartNow(std::uint64_t key) const;

    PictureBox& box_;
    std::optional<LayerStart> layerStart_;
    std::optional<KeptLayer> layer_;
    // The background image scaled to the size it was last drawn at: scaling it anew for every
    // drawing would cost more than all the rest of an instrument.
    QImage scaledBackground_;
    qint64 scaledFrom_ = 0;
    int lineWidth_ = 1;
    Colour fillColor_ = 0;
    FillStyle fillStyle_ = FillStyle::Transparent;
    double currentX_ = 0, currentY_ = 0;
    // What a font made of the texts the instruments print: kept per font, as the compass sets
    // its letters bold and plain in turn.
    struct FontTexts {
        QFont font;
        std::map<std::string, QStaticText> layouts;
        std::map<std::string, double> advances;  // pixels
    };
    FontTexts& textsIn(const QFont& font) const;
    static constexpr std::size_t MaxLayouts = 256;
    static constexpr std::size_t MaxLayoutFonts = 4;
    mutable std::vector<FontTexts> fontTexts_;
};

// The instrument boxes of the main window, each with its one surface.
class PictureBoxSurfaces : public SurfaceProvider {
public:
    explicit PictureBoxSurfaces(const GPSWindow& window) : window_(window) {}
    DrawingSurface* surface(const std::string& boxName) override;

private:
    const GPSWindow& window_;
    std::map<std::string, std::unique_ptr<PainterSurface>> surfaces_;
};

}  // namespace skyvane
