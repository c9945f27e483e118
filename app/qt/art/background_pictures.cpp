/*
 * Supplies the designed pictures from PNG data linked into the program, drawing a picture afresh
 * only when its data do not decode. The dial and sky pictures are decoded once into function-local
 * statics; the window picture is decoded on every call; the profile picture is plain black and not
 * embedded.
 */
#include <QByteArray>
#include <cstddef>

#include "app/qt/art/background_images.h"

namespace skyvane {

namespace pictures {
extern const unsigned char kWindow[];
extern const std::size_t kWindowSize;
extern const unsigned char kDial[];
extern const std::size_t kDialSize;
extern const unsigned char kSky[];
extern const std::size_t kSkySize;
}  // namespace pictures

namespace {

// The embedded picture, or the same drawn afresh should it not decode.
template <typename Draw>
QImage embedded(const unsigned char* png, std::size_t size, Draw draw) {
    // fromRawData wraps the linked bytes without copying them; the decoded image owns its own
    // pixels.
    const QImage image = QImage::fromData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(png), static_cast<qsizetype>(size)), "PNG");
    // Converting to RGB32 gives embedded and drawn pictures one format.
    return image.isNull() ? draw() : image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QImage windowBackgroundImage() {
    return embedded(pictures::kWindow, pictures::kWindowSize, [] { return earthWithSatellites(QSize(628, 471)); });
}

const QImage& dialBackgroundImage() {
    static const QImage image =
        embedded(pictures::kDial, pictures::kDialSize, [] { return starField(QSize(382, 294), 5); });
    return image;
}

const QImage& skyBackgroundImage() {
    static const QImage image =
        embedded(pictures::kSky, pictures::kSkySize, [] { return earthOnStarField(QSize(292, 292)); });
    return image;
}

const QImage& profileBackgroundImage() {
    static const QImage image = plainBlack(QSize(524, 228));
    return image;
}

}  // namespace skyvane
