#pragma once
// A drawing surface without pixels: it keeps every drawing operation with its numbers and the
// properties in force, so an instrument's drawing can be checked as numbers. Text is measured
// with a simple fixed-pitch font model (see charWidth and lineHeight) that tests can compute.
#include <initializer_list>
#include <string>
#include <vector>

#include "instruments/drawing_surface.h"

namespace skyvane {

struct SurfaceOp {
    enum class Kind { Clear, BackgroundImage, Line, FilledRectangle, Circle, Polygon, Print };
    Kind kind = Kind::Clear;

    // Line and FilledRectangle: (x1, y1) to (x2, y2). Circle: centre (x1, y1) and radius.
    // Print: the text's top-left corner (x1, y1). BackgroundImage: corner (x1, y1), size
    // x2 by y2.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, radius = 0;
    // Line, FilledRectangle: its colour; Circle: the outline; Print and Polygon: the
    // foreground colour.
    Colour colour = 0;
    std::string text;
    std::vector<DevicePoint> points;

    // Properties in force when the operation ran.
    int lineWidth = 1;
    Colour fillColor = 0;
    FillStyle fillStyle = FillStyle::Transparent;
    double fontSize = 0;
    bool fontBold = false;
    SurfaceScale scale = SurfaceScale::Twips;

    bool operator==(const SurfaceOp&) const = default;
};

class RecordingSurface : public DrawingSurface {
public:
    // Fresh box as a picture box starts: line width 1, transparent fill, black fill colour,
    // current position (0, 0), twips.
    RecordingSurface(double widthTwips, double heightTwips, double fontPoints = 8.25);

    // The font model, in twips: every character is as wide as the next.
    static double charWidth(double fontPoints, bool bold) { return fontPoints * (bold ? 9.0 : 7.5); }
    static double lineHeight(double fontPoints) { return fontPoints * 18.0; }

    // Set-up beyond the seam.
    void setSize(double widthTwips, double heightTwips);
    void setBackColor(Colour colour) { backColor_ = colour; }
    void setBackgroundImage(bool present) { hasImage_ = present; }

    std::vector<SurfaceOp> ops;
    // Statements refused because a number could not be drawn or set.
    int refused = 0;

    std::vector<SurfaceOp> opsOf(SurfaceOp::Kind kind) const;
    std::vector<SurfaceOp> lines() const { return opsOf(SurfaceOp::Kind::Line); }
    std::vector<SurfaceOp> texts() const { return opsOf(SurfaceOp::Kind::Print); }
    std::vector<SurfaceOp> circles() const { return opsOf(SurfaceOp::Kind::Circle); }

    // DrawingSurface.
    double width() const override { return width_; }
    double height() const override { return height_; }
    double scaleWidth() const override { return toScale(width_); }
    double scaleHeight() const override { return toScale(height_); }
    Colour backColor() const override { return backColor_; }
    void clear() override;
    bool hasBackgroundImage() const override { return hasImage_; }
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
    Colour foreColor() const override { return foreColor_; }
    void setForeColor(Colour colour) override { foreColor_ = colour; }
    Colour fillColor() const override { return fillColor_; }
    void setFillColor(Colour colour) override { fillColor_ = colour; }
    FillStyle fillStyle() const override { return fillStyle_; }
    void setFillStyle(FillStyle style) override { fillStyle_ = style; }
    double fontSize() const override { return fontSize_; }
    bool setFontSize(double points) override;
    bool fontBold() const override { return fontBold_; }
    void setFontBold(bool bold) override { fontBold_ = bold; }
    SurfaceScale scaleMode() const override { return scale_; }
    void setScaleMode(SurfaceScale mode) override { scale_ = mode; }

private:
    double toScale(double twips) const { return scale_ == SurfaceScale::Pixels ? twips / TwipsPerPixel : twips; }
    SurfaceOp op(SurfaceOp::Kind kind) const;
    bool accept(std::initializer_list<double> values);

    double width_, height_;
    Colour backColor_ = 0;
    Colour foreColor_ = 0;
    Colour fillColor_ = 0;
    FillStyle fillStyle_ = FillStyle::Transparent;
    int lineWidth_ = 1;
    double fontSize_;
    bool fontBold_ = false;
    bool hasImage_ = false;
    SurfaceScale scale_ = SurfaceScale::Twips;
    double currentX_ = 0, currentY_ = 0;
};

}  // namespace skyvane
