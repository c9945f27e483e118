/*
 * Draws the program's background pictures pixel by pixel into RGB32 images from seeded noise, so
 * equal seeds and sizes always give equal pictures. The two earth pictures start from `starField`:
 * a nebula from fractal noise, computed on a coarse grid and smoothly stretched, then stars added
 * as Gaussian spots drawn from one `Random` sequence. `paintGlobe` then blends a shaded planet
 * into the image; its surface colours come from `fbm` samples at points of a rotated unit sphere.
 * `earthWithSatellites` adds orbit tracks and satellites with a `QPainter` over the result. The
 * pixel helpers write through scan lines, so they rely on the 32-bit format and on in-range
 * coordinates, which their callers keep.
 */
#include "app/qt/art/background_images.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace skyvane {
namespace {

// Our own generator and hash: the standard distributions may differ between libraries.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // Each call advances the state by a fixed step and scrambles it with shifts and multiplies;
    // the top 32 bits of the result are returned.
    std::uint32_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // Scales the 32-bit value by 2^-32, so the result lies in [0, 1) and never reaches 1.
    double unit() { return next() * (1.0 / 4294967296.0); }

private:
    std::uint64_t state_;
};

// Mixes three lattice coordinates and a seed into 32 bits with multiplies, rotations and
// xor-shifts. Equal arguments always give the same value, which `valueNoise` needs so that
// neighbouring cells agree at their shared corners.
std::uint32_t hash3(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h = (h << 17) | (h >> 15);
    h ^= static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// Ease curve: 0 at 0, 1 at 1, with a flat slope at both ends, so interpolated noise has no creases
// at cell borders; smooth(0.25) = 0.15625.
double smooth(double t) { return t * t * (3.0 - 2.0 * t); }
double mix(double a, double b, double t) { return a + (b - a) * t; }
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Maps v from edge0..edge1 onto 0..1 through the ease curve, clamping outside that range; e.g.
// smoothstep(0.3, 0.53, 0.415) = smooth(0.5) = 0.5.
double smoothstep(double edge0, double edge1, double v) {
    return smooth(clamp01((v - edge0) / (edge1 - edge0)));
}

// Value noise in [0, 1): each integer lattice corner gets a hashed value, and a point gets the
// trilinear blend of the eight corners around it, weighted by its eased offsets. Floor rather than
// truncation keeps negative coordinates in the right cell; e.g. x = -0.3 lies in cell -1 at offset
// 0.7.
double valueNoise(double x, double y, double z, std::uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    const double tx = smooth(x - fx), ty = smooth(y - fy), tz = smooth(z - fz);
    auto at = [&](int dx, int dy, int dz) {
        return hash3(ix + dx, iy + dy, iz + dz, seed) * (1.0 / 4294967296.0);
    };
    const double x00 = mix(at(0, 0, 0), at(1, 0, 0), tx), x10 = mix(at(0, 1, 0), at(1, 1, 0), tx);
    const double x01 = mix(at(0, 0, 1), at(1, 0, 1), tx), x11 = mix(at(0, 1, 1), at(1, 1, 1), tx);
    return mix(mix(x00, x10, ty), mix(x01, x11, ty), tz);
}

// Fractal noise in 0..1.
double fbm(double x, double y, double z, std::uint32_t seed, int octaves) {
    double sum = 0, amplitude = 1, norm = 0;
    // Each octave samples at 2.03 times the previous frequency, with half the weight and its own
    // seed offset (i * 101), so finer detail rides on the coarse shape.
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * valueNoise(x, y, z, seed + static_cast<std::uint32_t>(i) * 101u);
        norm += amplitude;
        amplitude *= 0.5;
        x *= 2.03;
        y *= 2.03;
        z *= 2.03;
    }
    // Dividing by the summed weights keeps the result in 0..1 for any octave count; with 6 octaves
    // the weights sum to 1.96875.
    return sum / norm;
}

struct Vec3 {
    double x, y, z;
};
double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 normalised(const Vec3& v) {
    const double len = std::sqrt(dot(v, v));
    return {v.x / len, v.y / len, v.z / len};
}

struct Rgb {
    double r, g, b;
};
Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)};
}
// Rounds to the nearest integer and clamps to 0..255, so added light that overshoots saturates at
// full brightness.
int channel(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); }

// Alpha-blends the colour over the existing pixel channel by channel: alpha 1 replaces the pixel
// and 0 leaves it. E.g. old red 100, new red 200 and alpha 0.25 give 125.
void blendPixel(QImage& image, int x, int y, const Rgb& colour, double alpha) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const QRgb old = line[x];
    line[x] = qRgb(channel(mix(qRed(old), colour.r, alpha)), channel(mix(qGreen(old), colour.g, alpha)),
                   channel(mix(qBlue(old), colour.b, alpha)));
}

// Adds colour times amount to the pixel, so light from stars and the halo accumulates; e.g. an old
// 250 plus 20 clamps to 255.
void addPixel(QImage& image, int x, int y, const Rgb& colour, double amount) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const QRgb old = line[x];
    line[x] = qRgb(channel(qRed(old) + colour.r * amount), channel(qGreen(old) + colour.g * amount),
                   channel(qBlue(old) + colour.b * amount));
}

// A lit globe with oceans, continents, ice caps, clouds and a thin blue atmosphere.
void paintGlobe(QImage& image, QPointF centre, double radius, std::uint32_t seed) {
    // The light comes from the upper left and toward the viewer, because negative x and y point
    // left and up in image coordinates.
    const Vec3 light = normalised({-0.55, -0.5, 0.68});
    const double tilt = 0.41, spin = 1.9;
    const double ct = std::cos(tilt), st = std::sin(tilt), cs = std::cos(spin), ss = std::sin(spin);
    const Rgb deepOcean{6, 26, 82}, shallowOcean{28, 82, 158}, lowland{44, 98, 42},
        highland{128, 112, 72}, desert{196, 170, 118}, ice{236, 240, 246}, cloud{246, 248, 252},
        haze{110, 165, 255};

    // The scanned box reaches 12% beyond the radius to leave room for the halo. It is clamped to
    // the image, so a globe lying mostly outside the picture visits only visible pixels.
    const double reach = radius * 1.12;
    const int x0 = std::max(0, static_cast<int>(centre.x() - reach));
    const int x1 = std::min(image.width() - 1, static_cast<int>(centre.x() + reach));
    const int y0 = std::max(0, static_cast<int>(centre.y() - reach));
    const int y1 = std::min(image.height() - 1, static_cast<int>(centre.y() + reach));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = (x + 0.5 - centre.x()) / radius, dy = (y + 0.5 - centre.y()) / radius;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Antialiased edge about one pixel wide: coverage is 1 well inside, 0.5 exactly on the
            // rim and 0 half a pixel outside. E.g. radius 100 and d = 1.002 give 0.3.
            const double coverage = clamp01((1.0 - d) * radius + 0.5);
            if (coverage > 0) {
                // Depth of the sphere toward the viewer, clamped at zero for rim pixels where d
                // exceeds 1.
                const double nz = std::sqrt(std::max(0.0, 1.0 - d * d));
                const Vec3 normal{dx, dy, nz};
                // Turn the view normal into globe coordinates, so the continents sit on a
                // tilted, turned sphere rather than facing the viewer flat.
                const double y1r = dy * ct - nz * st, z1r = dy * st + nz * ct;
                // First a rotation about the horizontal axis by tilt, then one about the vertical
                // axis by spin. p stays on the unit sphere, so the noise is sampled on its
                // surface.
                const Vec3 p{dx * cs + z1r * ss, y1r, -dx * ss + z1r * cs};

                const double terrain = fbm(p.x * 1.7 + 5.1, p.y * 1.7 + 1.3, p.z * 1.7 + 2.7, seed, 6);
                Rgb colour;
                bool ocean = false;
                // Noise above 0.53 is land. `height` rescales 0.53..0.78 onto lowland..highland,
                // so terrain 0.655 gives the midpoint. Desert, from a second noise field, fades
                // toward the poles by 1 - |p.y|.
                if (terrain > 0.53) {
                    const double height = (terrain - 0.53) / 0.25;
                    colour = mix(lowland, highland, clamp01(height));
                    const double dry = fbm(p.x * 2.5, p.y * 2.5, p.z * 2.5, seed + 17, 4);
                    colour = mix(colour, desert, smoothstep(0.55, 0.7, dry) * (1.0 - std::abs(p.y)));
                } else {
                    ocean = true;
                    // Water is deep ocean at terrain 0.3 or below and turns shallow toward the
                    // shoreline value 0.53.
                    colour = mix(deepOcean, shallowOcean, smoothstep(0.3, 0.53, terrain));
                }
                // |p.y| is the distance from the equator in globe coordinates. The terrain term
                // shifts the ice line by up to ±0.04, and ice covers land and sea alike between
                // about 0.84 and 0.9.
                const double polar = std::abs(p.y) + 0.08 * (terrain - 0.5);
                colour = mix(colour, ice, smoothstep(0.84, 0.9, polar));

                // The y frequency is higher than those of x and z, so clouds form streaks. Cover
                // never exceeds 0.92, so 8% of the surface colour always remains.
                const double clouds = fbm(p.x * 3.1 + 9.0, p.y * 5.0, p.z * 3.1 - 4.0, seed + 31, 5);
                const double cover = smoothstep(0.52, 0.74, clouds) * 0.92;
                colour = mix(colour, cloud, cover);

                const double diffuse = std::max(0.0, dot(normal, light));
                // Diffuse shading with a 5% floor, so the night side is dim but not black.
                const double shade = 0.05 + 0.95 * diffuse;
                colour = {colour.r * shade, colour.g * shade, colour.b * shade};
                if (ocean) {
                    // Sun glint on open water.
                    const double rz = 2 * dot(normal, light) * normal.z - light.z;
                    const double glint = std::pow(std::max(0.0, rz), 40) * 0.45 * (1.0 - cover);
                    colour = mix(colour, Rgb{255, 250, 235}, glint);
                }
                // Haze thickens toward the rim, where nz falls to 0, and mostly on the lit side;
                // e.g. nz = 0.5 gives 0.125 times the light factor.
                const double rim = std::pow(1.0 - nz, 3.0) * (0.2 + 0.8 * diffuse);
                colour = mix(colour, haze, rim * 0.7);
                // The finished colour is blended by coverage, so rim pixels mix with the stars
                // behind them.
                blendPixel(image, x, y, colour, coverage);
            }
            // Halo ring from just inside the rim to 12% beyond it. t is 0 up to d = 1 and reaches
            // 1 at d = 1.12, with a falloff of (1 - t)^2. `sunward` brightens the side facing the
            // light and never drops below 0.1. The (1 - coverage) factor adds the halo only where
            // the globe does not already cover the pixel.
            if (d > 0.98 && d < 1.12) {
                const double t = clamp01((d - 1.0) / 0.12);
                const double sunward = std::max(0.1, (dx * light.x + dy * light.y) / std::max(d, 1e-9) + 0.5);
                const double halo = (1.0 - t) * (1.0 - t) * 0.55 * std::min(1.0, sunward);
                addPixel(image, x, y, haze, halo * (1.0 - coverage));
            }
        }
    }
}

// A small satellite: a golden body between two blue solar wings.
void paintSatellite(QPainter& painter, QPointF at, double size, double angleDeg) {
    // save and restore bracket the translate, rotate, pens and brushes, so the caller's painter
    // comes back unchanged.
    painter.save();
    painter.translate(at);
    painter.rotate(angleDeg);
    // Every pen width scales with size but has a floor, so small satellites keep visible lines.
    painter.setPen(QPen(QColor(200, 205, 215), std::max(0.6, size * 0.06)));
    // Coordinates are in units of size around the body's centre: the boom spans ±1.3, each wing
    // runs from 0.4 to 1.35 out, and the body is a 0.6 square.
    painter.drawLine(QPointF(-1.3 * size, 0), QPointF(1.3 * size, 0));

    for (int side : {-1, 1}) {
        const QRectF wing = side < 0 ? QRectF(-1.35 * size, -0.22 * size, 0.95 * size, 0.44 * size)
                                     : QRectF(0.4 * size, -0.22 * size, 0.95 * size, 0.44 * size);
        QLinearGradient panel(wing.topLeft(), wing.bottomRight());
        panel.setColorAt(0, QColor(70, 110, 200));
        panel.setColorAt(1, QColor(20, 40, 110));
        painter.setBrush(panel);
        painter.setPen(QPen(QColor(150, 175, 230), std::max(0.5, size * 0.04)));
        painter.drawRect(wing);
        painter.setPen(QPen(QColor(15, 25, 70), std::max(0.4, size * 0.03)));
        // Three dividers at the quarter widths split each wing into four cells.
        for (int i = 1; i < 4; ++i) {
            const double x = wing.left() + wing.width() * i / 4.0;
            painter.drawLine(QPointF(x, wing.top()), QPointF(x, wing.bottom()));
        }
    }

    QLinearGradient foil(QPointF(-0.3 * size, -0.3 * size), QPointF(0.3 * size, 0.3 * size));
    foil.setColorAt(0, QColor(250, 220, 130));
    foil.setColorAt(1, QColor(150, 105, 35));
    painter.setBrush(foil);
    painter.setPen(QPen(QColor(90, 65, 25), std::max(0.5, size * 0.04)));
    painter.drawRect(QRectF(-0.3 * size, -0.3 * size, 0.6 * size, 0.6 * size));

    painter.setPen(QPen(QColor(225, 225, 230), std::max(0.5, size * 0.05)));
    // An antenna mast above the body, with a flattened dish at its tip.
    painter.drawLine(QPointF(0, -0.3 * size), QPointF(0, -0.6 * size));
    painter.setBrush(QColor(235, 235, 240));
    painter.drawEllipse(QPointF(0, -0.68 * size), 0.2 * size, 0.1 * size);
    painter.restore();
}

}  // namespace

QImage starField(QSize size, std::uint32_t seed) {
    // The faint nebula behind the stars is soft, so it is computed on a coarse grid and
    // stretched: a sixteenth of the work.
    constexpr int Step = 4;
    // One coarse sample per axis beyond rounding up, so the stretched grid covers the whole
    // picture. E.g. width 628 gives 158 samples, which stretch to 632 pixels and are cropped back
    // to 628.
    QImage coarse((size.width() + Step - 1) / Step + 1, (size.height() + Step - 1) / Step + 1,
                  QImage::Format_RGB32);
    // Noise coordinates span 0..4 along the longer side, so the nebula has about four noise cells
    // across at any size.
    const double scale = 4.0 / std::max(size.width(), size.height());
    for (int cy = 0; cy < coarse.height(); ++cy) {
        QRgb* line = reinterpret_cast<QRgb*>(coarse.scanLine(cy));
        for (int cx = 0; cx < coarse.width(); ++cx) {
            const double x = cx * Step, y = cy * Step;
            // nebula is 0 in most places and 1 in the densest patches. dust changes only the red
            // channel inside the nebula, and the base of 3, 4, 12 is the dark blue of empty sky.
            const double nebula = smoothstep(0.55, 0.85, fbm(x * scale, y * scale, 0.5, seed, 5));
            const double dust = fbm(x * scale * 3, y * scale * 3, 3.5, seed + 5, 3);
            line[cx] = qRgb(channel(3 + 34 * nebula * dust), channel(4 + 14 * nebula),
                            channel(12 + 46 * nebula));
        }
    }
    // Smooth scaling interpolates between the coarse samples. The crop drops the overhang, and the
    // conversion gives RGB32, which `addPixel` needs.
    QImage image = coarse.scaled(coarse.size() * Step, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .copy(QRect(QPoint(0, 0), size))
                       .convertToFormat(QImage::Format_RGB32);

    Random random(seed);
    // One star per 160 pixels, e.g. 1848 stars for 628 x 471.
    const int count = size.width() * size.height() / 160;
    for (int i = 0; i < count; ++i) {
        const double sx = random.unit() * size.width(), sy = random.unit() * size.height();
        // The fifth power makes most stars faint: a draw of 0.5 gives magnitude 0.03, and only a
        // few percent come near 1.
        const double magnitude = std::pow(random.unit(), 5.0);
        const double tint = random.unit();
        // 25% of the stars are warm, 30% blue-white and 45% white.
        const Rgb colour = tint < 0.25 ? Rgb{255, 214, 170} : tint < 0.55 ? Rgb{190, 210, 255}
                                                                           : Rgb{255, 255, 255};
        // The peak added light ranges from 0.2 to about 1.28; above 1, a bright channel saturates.
        const double brightness = 0.2 + 0.8 * std::pow(random.unit(), 2.0) * 0.6 + 0.6 * magnitude;
        const double spread = 0.45 + 1.4 * magnitude;
        // Each star is a Gaussian spot whose window reaches 2.5 spreads, where the weight is about
        // 0.002, and the 0.01 cut skips the faint fringe. E.g. spread 0.45 gives reach 2, a 5 x 5
        // window.
        const int reach = static_cast<int>(std::ceil(spread * 2.5));
        for (int y = static_cast<int>(sy) - reach; y <= static_cast<int>(sy) + reach; ++y) {
            for (int x = static_cast<int>(sx) - reach; x <= static_cast<int>(sx) + reach; ++x) {
                // Spots at the border are clipped pixel by pixel, so stars partly outside the
                // picture still show.
                if (x < 0 || y < 0 || x >= size.width() || y >= size.height()) continue;
                const double ddx = x + 0.5 - sx, ddy = y + 0.5 - sy;
                const double amount = brightness * std::exp(-(ddx * ddx + ddy * ddy) / (spread * spread));
                if (amount > 0.01) addPixel(image, x, y, colour, amount);
            }
        }
    }
    return image;
}

QImage earthOnStarField(QSize size) {
    // Seed 23 for the stars and 7 for the globe fix this picture. The radius is 36% of the shorter
    // side, e.g. 105 pixels for 292 x 292, so the halo (about 118 pixels) stays inside the frame.
    QImage image = starField(size, 23);
    const double side = std::min(size.width(), size.height());
    paintGlobe(image, QPointF(size.width() / 2.0, size.height() / 2.0), side * 0.36, 7);
    return image;
}

QImage earthWithSatellites(QSize size) {
    QImage image = starField(size, 11);
    const double w = size.width(), h = size.height();
    // The centre lies below the picture. With radius 0.68h the globe's top is at 0.57h, so only
    // its upper arc shows, in the lower left.
    const QPointF centre(0.2 * w, 1.25 * h);
    const double radius = 0.68 * h;
    paintGlobe(image, centre, radius, 3);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Faint orbit tracks around the globe.
    painter.setBrush(Qt::NoBrush);
    for (const auto& [scale, flat, angle] : {std::tuple{1.5, 0.62, -14.0}, std::tuple{1.9, 0.45, 8.0}}) {
        painter.save();
        painter.translate(centre);
        painter.rotate(angle);
        // Alpha 70 keeps the tracks faint; the pen is at least one pixel wide.
        QPen track(QColor(140, 180, 255, 70), std::max(1.0, h / 400.0), Qt::DashLine);
        painter.setPen(track);
        painter.drawEllipse(QPointF(0, 0), radius * scale, radius * scale * flat);
        painter.restore();
    }
    // Positions are proportional to the picture. Sizes are 7, 9, 5 and 6 pixels at the designed
    // height of 471 and scale with the height.
    const double unit = h / 471.0;
    paintSatellite(painter, QPointF(0.38 * w, 0.485 * h), 7 * unit, -20);
    paintSatellite(painter, QPointF(0.725 * w, 0.79 * h), 9 * unit, 15);
    paintSatellite(painter, QPointF(0.27 * w, 0.035 * h), 5 * unit, 35);
    paintSatellite(painter, QPointF(0.975 * w, 0.62 * h), 6 * unit, -40);
    painter.end();
    return image;
}

// The altitude profile's background: opaque black at the given size.
QImage plainBlack(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

}  // namespace skyvane
