#pragma once
// The background pictures of the window and the instruments, drawn by the program itself:
// deterministic (fixed seeds), so every run and every machine shows the same pictures.
#include <QImage>
#include <QSize>
#include <cstdint>

namespace skyvane {

QImage starField(QSize size, std::uint32_t seed);
// The earth seen from space, centred on a star field.
QImage earthOnStarField(QSize size);
// The earth's limb rising in the lower left, with satellites in orbit above it.
QImage earthWithSatellites(QSize size);
QImage plainBlack(QSize size);

// The designed pictures at their designed sizes. The build draws them once with the functions
// above and embeds them as PNG: drawing them took a fifth of the start-up.
QImage windowBackgroundImage();         // 628 x 471, the main window: decoded on each call, as
                                        // the window keeps only its copy scaled to its area
const QImage& dialBackgroundImage();    // 382 x 294, speedometer and compass
const QImage& skyBackgroundImage();     // 292 x 292, satellite sky view
const QImage& profileBackgroundImage(); // 524 x 228, altitude profile

}  // namespace skyvane
