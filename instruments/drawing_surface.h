#pragma once
// What an instrument draws on: a picture box with persistent drawing (what is drawn stays until
// it is cleared or covered), its own coordinates in twips with the origin top-left, x to the
// right and y downwards. The Qt window implements it over a picture box's image; tests use
// RecordingSurface.
//
// A drawing statement that cannot be carried out (a coordinate that is not a finite number or
// lies beyond any device range) is refused and leaves the surface unchanged, so the instrument
// simply goes on with its next statement.
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/colour.h"
#include "base/twips.h"

namespace skyvane {

// FillStyle: 0 solid, 1 transparent (hollow).
enum class FillStyle : int { Solid = 0, Transparent = 1 };

// ScaleMode of the drawing coordinates; the values are the designed ones.
enum class SurfaceScale : int { Twips = 1, Pixels = 3 };

// A coordinate the surfaces accept: finite and within a 16-bit device range once turned into
// pixels (and a little more, so lines may leave the box).
inline constexpr double kMaxSurfaceCoordinate = 1.0e7;
inline bool drawableCoordinate(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxSurfaceCoordinate;
}


// A point in the box's own coordinates (twips unless the scale mode says pixels).
struct SurfacePoint {
    double x = 0;
    double y = 0;
};

// A point in device pixels.
struct DevicePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const DevicePoint&, const DevicePoint&) = default;
};

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // --- Size ---------------------------------------------------------------------------
    // Outer size in the window's twips (`Width`, `Height`).
    virtual double width() const = 0;
    virtual double height() const = 0;
    // Inner size in the current scale mode (`ScaleWidth`, `ScaleHeight`).
    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;

    // --- Background ---------------------------------------------------------------------
    virtual Colour backColor() const = 0;
    // Fills the whole box with the background colour (`Cls`); also puts the current position
    // back to (0, 0).
    virtual void clear() = 0;
    virtual bool hasBackgroundImage() const = 0;
    // Draws the background image scaled into the rectangle; nothing without an image.
    virtual void drawBackgroundImage(double x, double y, double w, double h) = 0;

    // --- Drawing ------------------------------------------------------------------------
    // A straight line in the line width.
    virtual void line(double x1, double y1, double x2, double y2, Colour colour) = 0;
    // A rectangle with corners (x1, y1) and (x2, y2), filled with the colour.
    virtual void filledRectangle(double x1, double y1, double x2, double y2, Colour colour) = 0;
    // A circle in the line width, filled with fillColor() when the fill style is solid.
    virtual void circle(double cx, double cy, double radius, Colour outline) = 0;
    // A closed polygon in device pixels whatever the scale mode (the device context's
    // `Polygon`): outline in the foreground colour and line width, filled as a circle is.
    virtual void polygon(const std::vector<DevicePoint>& points) = 0;

    // --- Text ---------------------------------------------------------------------------
    // The current position (`CurrentX`, `CurrentY`) is the text's top-left corner.
    virtual double currentX() const = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentX(double x) = 0;
    virtual void setCurrentY(double y) = 0;
    // Writes the text in the foreground colour and box font with a transparent background
    // (`Print`); the current position moves to the start of the next line.
    virtual void print(const std::string& text) = 0;
    // Extent of the text in the box font, in the current scale mode.
    virtual double textWidth(const std::string& text) const = 0;
    virtual double textHeight(const std::string& text) const = 0;

    // --- Properties ---------------------------------------------------------------------
    // `DrawWidth` in pixels. A width below 1 is refused (returns false) and the previous width
    // stays in force.
    virtual int lineWidth() const = 0;
    virtual bool setLineWidth(int pixels) = 0;
    virtual Colour foreColor() const = 0;
    virtual void setForeColor(Colour colour) = 0;
    virtual Colour fillColor() const = 0;
    virtual void setFillColor(Colour colour) = 0;
    virtual FillStyle fillStyle() const = 0;
    virtual void setFillStyle(FillStyle style) = 0;
    // Font size in points; a size outside (0, MaxFontPoints] is refused (returns false).
    virtual double fontSize() const = 0;
    virtual bool setFontSize(double points) = 0;
    virtual bool fontBold() const = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual SurfaceScale scaleMode() const = 0;
    virtual void setScaleMode(SurfaceScale mode) = 0;

    // --- Changes ------------------------------------------------------------------------
    // A count that moves on with everything drawn into the box, whoever draws it: an
    // instrument that finds it where its own last drawing left it knows the box still shows
    // that drawing. Nothing (the default) for a surface that does not keep count.
    virtual std::optional<std::uint64_t> changeCount() const { return std::nullopt; }

    // --- Kept layers --------------------------------------------------------------------
    // The part of a drawing that comes out the same every time (a dial, a rose, the rings of
    // the sky) may be kept and put back instead of drawn again. The instrument calls
    // restoreLayer with a key of its own inputs to that part; true means the surface has put
    // back the picture and its own state (pen, fill, position, font, colour) as they were
    // after that part was last drawn with the same key into a box of the same size, colours,
    // font, scale and background, and from the same pen and fill state: an instrument sets the
    // state its part does not depend on before it asks, or what its last drawing left there
    // makes every drawing miss. On false the instrument draws the part and calls keepLayer
    // with the same key. A surface that keeps nothing (the default) always answers false.
    virtual bool restoreLayer(std::uint64_t key) {
        (void)key;
        return false;
    }
    virtual void keepLayer(std::uint64_t key) { (void)key; }
};

// Folds values into a layer key (FNV-1a over their bytes).
class LayerKey {
public:
    LayerKey& add(double value) {
        return mix(std::bit_cast<std::uint64_t>(value));
    }
    LayerKey& add(const std::string& text) {
        for (unsigned char c : text) mixByte(c);
        return mix(text.size());
    }
    std::uint64_t value() const { return hash_; }

private:
    LayerKey& mix(std::uint64_t bits) {
        for (int i = 0; i < 8; ++i) mixByte(static_cast<unsigned char>(bits >> (8 * i)));
        return *this;
    }
    void mixByte(unsigned char c) { hash_ = (hash_ ^ c) * 1099511628211ULL; }
    std::uint64_t hash_ = 14695981039346656037ULL;
};

// What the box's own properties give every drawing: size, colours and font.
using SurfaceLook = std::tuple<double, double, Colour, Colour, double, bool>;
inline SurfaceLook lookOf(const DrawingSurface& box) {
    return {box.width(), box.height(), box.foreColor(), box.backColor(), box.fontSize(), box.fontBold()};
}

// What an instrument last drew into its box, so that a pass with the same inputs can leave the
// box as it is: the box still holds exactly that picture unless something else drew into it.
template <typename Inputs>
class LastDrawing {
public:
    bool holds(const DrawingSurface& box, const Inputs& inputs) const {
        const std::optional<std::uint64_t> now = box.changeCount();
        return now && changes_ == now && inputs_ == inputs;
    }
    void remember(const DrawingSurface& box, Inputs inputs) {
        changes_ = box.changeCount();
        inputs_ = std::move(inputs);
    }
    // The inputs of the latest drawing; empty before the first.
    const std::optional<Inputs>& inputs() const { return inputs_; }

private:
    std::optional<std::uint64_t> changes_;
    std::optional<Inputs> inputs_;
};

// The instruments' boxes by their design names (`Anzeige_Tacho`, `Anzeige_Kompass`,
// `Anzeige_Sats`, `Anzeige_Hoehe`, `Anzeige_Empfang`).
class SurfaceProvider {
public:
    virtual ~SurfaceProvider() = default;
    // nullptr when there is no such box.
    virtual DrawingSurface* surface(const std::string& boxName) = 0;
};

}  // namespace skyvane
