#pragma once
// An instrument's drawing surface: a borderless widget backed by an image that keeps what
// was drawn until it is cleared, so the instruments draw only when they have something new.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

namespace skyvane {

// Coordinates of the drawing operations: twips (the design's) or pixels.
enum class ScaleMode : int { Twips = 1, Pixels = 3 };

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent);

    QColor backColor() const { return backColor_; }
    // Setting the background colour wipes the drawing, as the designed surface does.
    void setBackColor(const QColor& colour);
    QColor foreColor() const { return foreColor_; }
    void setForeColor(const QColor& colour);

    const QImage& backgroundImage() const { return backgroundImage_; }
    bool hasBackgroundImage() const { return !backgroundImage_.isNull(); }
    void setBackgroundImage(const QImage& image);

    // On: the box takes the size of its background image.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);

    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode mode) { scaleMode_ = mode; }

    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);

    // Fills the drawing with the background colour.
    void clear();
    // Draws the background image stretched over the whole box; nothing without an image.
    void drawBackgroundImage();

    // The persistent drawing. Paint into it, then call update() on what changed to show it.
    QImage& canvas();
    // A painter on the drawing, begun when first asked for and kept for the drawing statements
    // that follow: beginning one per line or circle cost more than drawing it. Whatever hands
    // out, replaces or shows the drawing ends it first. Reset what you rely on.
    QPainter& painter();
    // Moves on whenever the drawing may have changed: cleared, resized or handed out to paint.
    std::uint64_t changes() const { return changes_; }
    // The drawing as it stands, to look at.
    const QImage& picture() const { return canvas_; }
    // The drawing to keep: painting goes on into a copy of its own.
    QImage snapshot();
    // Puts back a drawing kept from this box at its present size; another size is ignored.
    void setPicture(const QImage& picture);

    // Runs on a double click with any button.
    void setDoubleClickHandler(std::function<void()> handler) { doubleClickHandler_ = std::move(handler); }
    // Runs after the box's font or fore colour changed, or it took the size of its background
    // image: the drawing sets font and colour as it goes, and the window's model must follow.
    void setChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void fitToImage();
    void fitCanvas();

    void endPainting();

    QImage canvas_;
    // After the drawing, so that it ends before the drawing goes.
    std::unique_ptr<QPainter> painter_;
    std::uint64_t changes_ = 0;
    QImage backgroundImage_;
    QColor backColor_{0, 0, 0};
    QColor foreColor_{0, 0, 0};
    ScaleMode scaleMode_ = ScaleMode::Twips;
    bool autoSize_ = false;
    int mousePointer_ = 0;
    std::function<void()> doubleClickHandler_;
    std::function<void()> changeHandler_;
};

}  // namespace skyvane
