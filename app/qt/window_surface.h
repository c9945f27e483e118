#pragma once
// The main window's inner area: its background colour with its background image stretched
// over the whole area behind the controls.
#include <QImage>
#include <QWidget>

namespace skyvane {

class WindowSurface : public QWidget {
    Q_OBJECT
public:
    explicit WindowSurface(QWidget* parent);

    const QImage& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage backgroundImage_;
};

}  // namespace skyvane
