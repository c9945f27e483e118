#pragma once
// The main window's inner area: its background colour with its background image stretched
// over the whole area behind the controls.
#include <QImage>
#include <QWidget>
#include <functional>

namespace skyvane {

class WindowSurface : public QWidget {
    Q_OBJECT
public:
    explicit WindowSurface(QWidget* parent);

    QImage backgroundImage() const { return source_ ? source_() : QImage(); }
    void setBackgroundImage(const QImage& image);
    // An image read again only when the area changes size: between two sizes the window holds
    // no more than the scaled copy.
    void setBackgroundSource(std::function<QImage()> source);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QImage()> source_;
    // The image scaled to the area in device pixels, made once per size: a transparent label
    // repaints the part of the area behind it, and scaling the whole image for each of those
    // costs more than the label. An image in the screen's pixel format rather than a pixmap:
    // at the designed size it shares the original's pixels instead of holding a second copy.
    QImage scaled_;
};

}  // namespace skyvane
