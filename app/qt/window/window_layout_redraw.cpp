#include "app/qt/window/window_layout_redraw.h"

#include "app/qt/window/picture_box.h"

namespace skyvane {

void WindowLayoutRedraw::clearBox(std::string_view box) {
    if (PictureBox* picture = window_.pictureBox(box)) picture->clear();
}

void WindowLayoutRedraw::drawBoxBackground(std::string_view box) {
    if (PictureBox* picture = window_.pictureBox(box)) picture->drawBackgroundImage();
}

void WindowLayoutRedraw::redrawWindowBackground() {
    // The inner area paints its image stretched to its present size at every paint.
    if (QWidget* surface = window_.surface()) surface->update();
}

}  // namespace skyvane
