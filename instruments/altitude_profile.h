#pragma once
// The altitude and speed profile on `Anzeige_Hoehe`: a sweep display over the distance
// travelled. Every sample moves a cursor right by speed + 1 twips; the positions passed are
// filled with a straight ramp, and at the right edge the cursor starts again at the left,
// over the previous sweep. The altitude is a green filled area with its highest value and sea
// level marked, the speed a red line over it; `Hoehenwerte` shows highest, lowest and mean.
//
// A pass first records its sample (`sampleProfile`); then `HoehenprofilDarstellen` draws
// (background, area, top line, sea level, cursor, top text) and `GeschwindigkeitsprofilDarstellen`
// over it (line, top line, base line), both from the state alone.
#include <cstdint>
#include <string>
#include <vector>

#include "seams/window.h"
#include "i18n/language_table.h"
#include "instruments/drawing_surface.h"
#include "nmea/receiver_state.h"

namespace skyvane {

// Program-wide; positions are twips from the box's left edge.
struct ProfileState {
    static constexpr int LastPosition = 32000;
    // No altitude drawn yet.
    static constexpr std::int16_t NoMinimum = 10000;

    ProfileState();

    // Never cleared, only overwritten: a new sweep covers the old one.
    std::vector<std::int16_t> AltitudeHistory;
    std::int16_t AltitudeCursor = 0;
    std::int16_t AltitudeLength = 0;
    std::vector<std::int16_t> SpeedHistory;
    std::int16_t SpeedCursor = 0;
    std::int16_t SpeedLength = 0;

    std::int16_t MinAltitude = 0;
    std::int16_t MaxAltitude = 0;
    float MeanAltitude = 0;
    std::int16_t MeanAltitudeCount = 0;
    // The mean `Hoehenwerte` shows: the integer part the last sample gave, or that of the mean
    // as it stands when no sample was taken.
    float MeanShown = 0;

    // The next drawing starts at the left edge with nothing drawn; minimum, maximum and mean
    // stay (the double-click on the box).
    void emptySweep();

    bool operator==(const ProfileState&) const = default;
};

// What the altitude profile draws on and writes to.
struct ProfileEnv {
    DrawingSurface& box;  // `Anzeige_Hoehe`
    WindowControls& window;  // for `Hoehenwerte`
    const LanguageTable& texts;
};

// The decoding pass draws the profile on a redraw request, for a GGA sentence while moving or
// before the first speed labels, and once more when the vehicle has just stopped; at a
// standstill the profile then rests.
bool profileDue(const ReceiverState& rs);
// A GGA time ("hhmmss.ss") with a fraction other than zero, in the same second as the sample
// before: a fix of a receiver faster than one a second that the profile leaves out.
bool laterFixOfTheSameSecond(const std::string& time, const std::string& sampled);

// One pass's step of the profile in a box `widthTwips` wide: records an altitude and a speed
// sample, unless this is a redraw while stopped (the altitude cursor moves only while the
// acquisition runs), and takes the altitude sweep's highest and lowest value into the extremes,
// which brings the lowest back after the link was opened again.
void sampleProfile(ProfileState& state, double widthTwips, float altitude, float speed, bool acquisitionRunning,
                   bool redrawRequested);

// Draws the altitude profile and `Hoehenwerte` from the state.
void HoehenprofilDarstellen(const ProfileState& state, const ProfileEnv& env);
// Draws the speed profile from the state, over the altitude profile.
void GeschwindigkeitsprofilDarstellen(const ProfileState& state, DrawingSurface& box);

// --- The steps, apart from the drawing --------------------------------------------------

// The running mean of an altitude sample; returns its integer part.
float recordAltitudeMean(ProfileState& state, float altitude, double widthTwips);

// A sample on one sweep: the value scaled into the history at the cursor. advance: the cursor
// moves (and position 0 is seeded when it starts from 0); otherwise the value lands on the
// cursor where it stands.
void recordSweepSample(std::vector<std::int16_t>& history, std::int16_t& cursor, std::int16_t& length,
                       float value, float speed, double widthTwips, bool advance);

// Largest (at least 0) and smallest (from 10000) of positions 1 .. length.
struct SweepExtremes {
    std::int16_t top = 0;
    std::int16_t lowest = ProfileState::NoMinimum;
};
SweepExtremes sweepExtremes(const std::vector<std::int16_t>& history, int length);

// Vertical scale: value a lies at y = H - 25 - k * (a - low) twips.
struct ProfileScale {
    double heightTwips = 0;
    double k = 0;  // twips per unit
    double low = 0;
    double y(double value) const { return heightTwips - 25 - k * (value - low); }
};
// The altitude's k from its range (top - low) and the box height.
double altitudeScaleFactor(double range, double heightTwips);
// The speed's k from its top and the box height (its base is 0).
double speedScaleFactor(double top, double heightTwips);

// The closed polygon in device pixels: two points off the left edge, one per position
// 1 .. length, and a closing point that drops at the cursor during the first sweep and lies
// off to the right once the sweep has wrapped. Empty for a negative length.
std::vector<DevicePoint> sweepPolygon(const std::vector<std::int16_t>& history, int length, int cursor,
                                      double widthTwips, const ProfileScale& scale);

// `Hoehenwerte`: `Text` 11 before the first altitude, else `Text` 10 with highest, lowest and mean.
std::string altitudeValuesText(const LanguageTable& texts, std::int16_t maxAltitude, std::int16_t minAltitude,
                               float meanShown);

}  // namespace skyvane
