/*
 * Keeps the altitude and speed histories that the profile boxes sweep across, and draws them.
 * profileDue decides whether a sample or redraw is due. sampleProfile then updates the running
 * mean, both sweeps' history, cursor and length, and the all-time maximum and minimum. The two
 * drawing functions turn a history into a device-pixel polygon through sweepPolygon, using a scale
 * factor picked from the box height. A history index is a horizontal position: index j is drawn j
 * + 1 twips from the left edge. The cursor advances with speed and wraps when it passes the box
 * width.
 */
#include "instruments/altitude_profile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "i18n/text_helpers.h"
#include "base/values.h"
#include "seams/control_names.h"

namespace skyvane {

namespace {

constexpr Colour kAltitudeColour = rgb(0, 255, 0);
constexpr Colour kSeaLevelColour = rgb(0, 0, 255);
constexpr Colour kCursorColour = rgb(0, 255, 255);
constexpr Colour kSpeedColour = rgb(255, 0, 0);
constexpr Colour kSpeedBaseColour = rgb(255, 255, 255);
// As a double: positions divide into fractions of a pixel.
constexpr double kTwipsPerPixel = TwipsPerPixel;
// The drawing's base line lies this far above the bottom edge.
constexpr double kBaseInset = 25;

// A position is usable only within 0..LastPosition and within the vector.
bool inHistory(const std::vector<std::int16_t>& history, long long i) {
    return i >= 0 && i <= ProfileState::LastPosition && i < static_cast<long long>(history.size());
}

// A statement storing into a 16-bit field fails (and is skipped) when the value does not fit.
void store(std::int16_t& field, double value) {
    // When the value does not fit, the field keeps its old value.
    if (auto r = RoundToInt16(value)) field = *r;
}
void storeAt(std::vector<std::int16_t>& history, long long i, double value) {
    if (inHistory(history, i)) store(history[static_cast<std::size_t>(i)], value);
}

// Half to even into a device coordinate; nullopt when it cannot be one.
std::optional<int> devicePixel(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = std::nearbyint(value);
    // Any rounded value outside the int range also gives nullopt.
    if (r < INT_MIN || r > INT_MAX) return std::nullopt;
    return static_cast<int>(r);
}

// The boxes are laid out in whole pixels, so their sizes are whole twips.
double wholeTwips(double size) { return std::isfinite(size) ? std::nearbyint(size) : 0; }

void printAt(DrawingSurface& box, double x, double y, const std::string& text) {
    // When either coordinate fails the check, nothing is printed and the current position is left
    // as it was.
    if (!drawableCoordinate(x) || !drawableCoordinate(y)) return;
    box.setCurrentX(x);
    box.setCurrentY(y);
    box.print(text);
}

void drawSweep(DrawingSurface& box, const std::vector<std::int16_t>& history, int length, int cursor,
               double widthTwips, const ProfileScale& scale) {
    const std::vector<DevicePoint> points = sweepPolygon(history, length, cursor, widthTwips, scale);
    if (!points.empty()) box.polygon(points);
}

}  // namespace

// Both histories get LastPosition + 1 zeroed entries, one per position.
ProfileState::ProfileState()
    : AltitudeHistory(static_cast<std::size_t>(LastPosition) + 1, 0),
      SpeedHistory(static_cast<std::size_t>(LastPosition) + 1, 0) {}

// Only cursors and lengths reset; the history values, the mean and the extremes stay.
void ProfileState::emptySweep() {
    AltitudeLength = 0;
    SpeedLength = 0;
    AltitudeCursor = 0;
    SpeedCursor = 0;
}

bool laterFixOfTheSameSecond(const std::string& time, const std::string& sampled) {
    // Compares the "hhmmss" part and needs a '.' after it. For example, "123456.50" against a
    // sample time "123456" is a later fix, while "123456.00" is not and so starts a new sample.
    if (time.size() < 8 || sampled.size() < 6 || time.compare(0, 6, sampled, 0, 6) != 0 || time[6] != '.') return false;
    return time.find_first_not_of('0', 7) != std::string::npos;
}

bool profileDue(const ReceiverState& rs) {
    // A receiver with several fixes a second adds one sample a second, as one with one fix a
    // second does: the profile runs over the distance travelled, at the same scale.
    const bool newSample = rs.GgaSeen == 1 && !laterFixOfTheSameSecond(rs.GgaTime, rs.ProfileSampleTime);
    // Due on a redraw request, or on a new second's fix while the receiver is moving or while the
    // labels are not shown.
    if (rs.RedrawRequest != Redraw::None || (newSample && (rs.Speed > 0 || rs.LabelsShown == 0))) return true;
    // A stop is drawn once: when the speed falls to zero after a positive drawn speed.
    return rs.Speed == 0 && rs.LastDrawnSpeed > 0;
}

float recordAltitudeMean(ProfileState& state, float altitude, double widthTwips) {
    // The weight grows by one per sample up to 5 * W, capped at INT16_MAX. For example, with count
    // 2 and mean 100, an altitude of 140 makes count 3 and mean (300 + 140) / 4 = 110.
    if (5 * widthTwips > state.MeanAltitudeCount && state.MeanAltitudeCount < INT16_MAX) ++state.MeanAltitudeCount;
    // A mean of zero is seeded with the current altitude, so it does not climb up from zero.
    if (state.MeanAltitude == 0 && std::isfinite(altitude)) state.MeanAltitude = altitude;
    const float count = state.MeanAltitudeCount;
    const float mean = (state.MeanAltitude * count + altitude) / (count + 1);
    // A non-finite result keeps the stored mean and shows 0.
    if (!std::isfinite(mean)) return 0;
    state.MeanAltitude = mean;
    return std::trunc(mean);
}

void recordSweepSample(std::vector<std::int16_t>& history, std::int16_t& cursor, std::int16_t& length,
                       float value, float speed, double widthTwips, bool advance) {
    const double W = widthTwips;
    const int old = cursor;
    if (advance) {
        // The cursor advances by IntegerPart(speed + 1), so at speed 0 it still moves on by one
        // position.
        store(cursor, old + IntegerPart(static_cast<double>(speed) + 1));
        // The first sample also fills position 0, which the ramp then starts from.
        if (old == 0) storeAt(history, 0, value);
    }

    // A straight ramp over the positions passed, reaching the value one before the cursor.
    if (inHistory(history, old) && cursor - old - 1 != 0) {
        const float from = history[static_cast<std::size_t>(old)];
        const float slope = (value - from) / static_cast<float>(cursor - old - 1);
        for (long long i = old + 1; i <= cursor - 1; ++i)
            storeAt(history, i, from + static_cast<float>(i - old) * slope);
    }

    // Length follows the cursor until it reaches the width, then stays at W.
    if (W > length) length = cursor;
    else store(length, W);

    // Past the right edge: the overshoot moves to the left end and the sweep starts again.
    if (cursor > W) {
        const double first = std::max(W + 1, 0.0);
        const long long last = std::min<long long>(cursor, ProfileState::LastPosition);
        for (long long i = static_cast<long long>(std::ceil(first)); i <= last; ++i) {
            const double target = static_cast<double>(i) - W;
            if (target >= 0 && target <= ProfileState::LastPosition && target == std::floor(target) &&
                inHistory(history, i) && inHistory(history, static_cast<long long>(target)))
                history[static_cast<std::size_t>(target)] = history[static_cast<std::size_t>(i)];
        }
        store(cursor, cursor - W);
        store(length, W);
    }

    storeAt(history, cursor, value);
}

// Position 0 is left out of the scan; a length of 0 or less returns the defaults of SweepExtremes.
SweepExtremes sweepExtremes(const std::vector<std::int16_t>& history, int length) {
    SweepExtremes x;
    const int last = std::min(length, ProfileState::LastPosition);
    for (int i = 1; i <= last && inHistory(history, i); ++i) {
        const std::int16_t v = history[static_cast<std::size_t>(i)];
        if (v > x.top) x.top = v;
        if (v < x.lowest) x.lowest = v;
    }
    return x;
}

double altitudeScaleFactor(double range, double heightTwips) {
    // The thresholds grow with the box height. For a range of 150, a box of 2500 twips gives 10,
    // while one of 5000 twips gives 25 because 150 < 200.
    const double r = heightTwips / 2500;
    if (range < 100 * r) return 25;
    if (range < 240 * r) return 10;
    if (range < 490 * r) return 5;
    if (range < 830 * r) return 3;
    if (range < 2500 * r) return 1;
    return 0.25;
}

// The same thresholds as for altitude, but without the two highest steps; 1 is the smallest
// factor.
double speedScaleFactor(double top, double heightTwips) {
    const double r = heightTwips / 2500;
    if (top < 100 * r) return 25;
    if (top < 240 * r) return 10;
    if (top < 490 * r) return 5;
    return 1;
}

std::vector<DevicePoint> sweepPolygon(const std::vector<std::int16_t>& history, int length, int cursor,
                                      double widthTwips, const ProfileScale& scale) {
    // A negative length gives no points, so drawSweep draws nothing.
    if (length < 0) return {};
    const double H = scale.heightTwips;
    // A point whose statement fails keeps the array's initial (0, 0).
    auto pixel = [](double v) { return devicePixel(v).value_or(0); };
    auto yPixel = [&](long long position) {
        return inHistory(history, position) ? pixel(scale.y(history[static_cast<std::size_t>(position)]) / kTwipsPerPixel) : 0;
    };

    // That is length + 3 points: the lower left corner, the left edge at position 1's height, one
    // point per position from 1 to length, and the closing corner.
    std::vector<DevicePoint> points(static_cast<std::size_t>(length) + 3);
    // The edges out to the left and down below lie outside the box: the twips values H + 100
    // and W + 100 taken as pixels.
    points[0] = {-150, pixel(H + 100)};
    points[1] = {-100, yPixel(1)};
    for (int j = 1; j <= length; ++j)
        points[static_cast<std::size_t>(j) + 1] = {pixel((j + 1) / kTwipsPerPixel), yPixel(j)};
    // An unwrapped sweep (length == cursor) closes just right of its last position; a wrapped one
    // closes beyond the right edge.
    points[static_cast<std::size_t>(length) + 2] =
        length == cursor ? DevicePoint{pixel((length + 1) / kTwipsPerPixel), pixel(H + 100)}
                         : DevicePoint{pixel(widthTwips + 100), pixel(H + 100)};
    return points;
}

std::string altitudeValuesText(const LanguageTable& texts, std::int16_t maxAltitude, std::int16_t minAltitude,
                               float meanShown) {
    // While the minimum is still at NoMinimum or above, no altitude has been taken, and the row
    // NoAltitudeYet is shown instead.
    if (minAltitude > ProfileState::NoMinimum - 1) return texts.text(TextRow::NoAltitudeYet);
    return FillPlaceholders(texts.text(TextRow::AltitudeValues), SignedText(maxAltitude), SignedText(minAltitude),
                            SignedText(meanShown, 7));
}

void sampleProfile(ProfileState& state, double widthTwips, float altitude, float speed, bool acquisitionRunning,
                   bool redrawRequested) {
    const double W = wholeTwips(widthTwips);
    // A sample is taken during acquisition or when no redraw is asked for. Outside acquisition the
    // altitude cursor stays put, while the speed sweep always advances.
    if (acquisitionRunning || !redrawRequested) {
        state.MeanShown = recordAltitudeMean(state, altitude, W);
        recordSweepSample(state.AltitudeHistory, state.AltitudeCursor, state.AltitudeLength, altitude, speed, W,
                          acquisitionRunning);
        recordSweepSample(state.SpeedHistory, state.SpeedCursor, state.SpeedLength, speed, speed, W, true);
    } else {
        // A redraw shows the mean as the last sample left it.
        state.MeanShown = std::isfinite(state.MeanAltitude) ? std::trunc(state.MeanAltitude) : 0;
    }

    const SweepExtremes x = sweepExtremes(state.AltitudeHistory, state.AltitudeLength);
    // The extremes only ever widen here, so values that have scrolled out of the sweep still
    // count.
    if (x.top > state.MaxAltitude) state.MaxAltitude = x.top;
    if (x.lowest < state.MinAltitude) state.MinAltitude = x.lowest;
}

void HoehenprofilDarstellen(const ProfileState& state, const ProfileEnv& env) {
    DrawingSurface& box = env.box;
    const double W = wholeTwips(box.width());
    const double H = wholeTwips(box.height());

    const SweepExtremes x = sweepExtremes(state.AltitudeHistory, state.AltitudeLength);
    // Sea level is always in the picture.
    const double low = x.lowest > 0 ? 0 : x.lowest;
    env.window.setCaption(ctl::Hoehenwerte,
                          altitudeValuesText(env.texts, state.MaxAltitude, state.MinAltitude, state.MeanShown));
    // The factor is chosen from the span between the top and the lower bound that includes sea
    // level.
    const ProfileScale scale{H, altitudeScaleFactor(x.top - low, H), low};

    // The image covers the previous drawing; the box is not cleared first.
    box.setLineWidth(1);
    box.drawBackgroundImage(0, 0, box.scaleWidth(), box.scaleHeight());

    const Colour fore = box.foreColor();
    box.setFillStyle(FillStyle::Solid);
    box.setFillColor(kAltitudeColour);
    box.setForeColor(kAltitudeColour);
    // The polygon's points are device pixels, so the scale mode switches to pixels for it and back
    // to twips for the lines and text.
    box.setScaleMode(SurfaceScale::Pixels);
    drawSweep(box, state.AltitudeHistory, state.AltitudeLength, state.AltitudeCursor, W, scale);
    box.setScaleMode(SurfaceScale::Twips);
    box.setForeColor(fore);

    box.setLineWidth(1);
    box.line(1, scale.y(x.top), W, scale.y(x.top), kAltitudeColour);
    box.line(1, scale.y(0), W, scale.y(0), kSeaLevelColour);
    // The cursor line stands at cursor + 1 twips, the same offset the polygon uses, and reaches
    // from the base line to the top.
    box.line(state.AltitudeCursor + 1, H - kBaseInset, state.AltitudeCursor + 1, 0, kCursorColour);

    // The top value stands on the side away from the cursor.
    const std::string text = SignedText(x.top) + " m";
    // A leading blank is left out of the width measurement, so right-aligned text lines up by its
    // digits.
    const std::string bare = text.front() == ' ' ? text.substr(1) : text;
    // With the cursor in the right half the value goes at 20 twips from the left; otherwise it
    // ends 150 twips before the right edge.
    const double left = state.AltitudeCursor > W / 2 ? 20 : W - (box.textWidth(bare) + 150);
    printAt(box, left, scale.y(x.top), text);
}

void GeschwindigkeitsprofilDarstellen(const ProfileState& state, DrawingSurface& box) {
    const double W = wholeTwips(box.width());
    const double H = wholeTwips(box.height());

    const std::int16_t top = sweepExtremes(state.SpeedHistory, state.SpeedLength).top;
    const ProfileScale scale{H, speedScaleFactor(top, H), 0};

    box.setLineWidth(2);
    const Colour fore = box.foreColor();
    // The speed polygon is transparent-filled, so only its outline is drawn. With no background
    // image it overlays whatever the box already shows.
    box.setFillStyle(FillStyle::Transparent);
    box.setFillColor(kSpeedColour);
    box.setForeColor(kSpeedColour);
    box.setScaleMode(SurfaceScale::Pixels);
    drawSweep(box, state.SpeedHistory, state.SpeedLength, state.SpeedCursor, W, scale);
    box.setScaleMode(SurfaceScale::Twips);
    box.setForeColor(fore);
    box.setLineWidth(1);

    box.line(1, scale.y(top), W, scale.y(top), kSpeedColour);
    // A white base line is drawn kBaseInset above the bottom edge.
    box.line(1, H - kBaseInset, W, H - kBaseInset, kSpeedBaseColour);
}

}  // namespace skyvane
