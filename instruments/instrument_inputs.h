#pragma once
// What each instrument is drawn from besides its box and the box's look. The conductor keeps
// the inputs of the drawing each box shows, so that a pass with the same inputs leaves the box
// as it is, and so that tests and tools can read what an instrument shows without its pixels.
// The profile draws from its own kept state (`ProfileState`).
#include <optional>
#include <string>
#include <vector>

#include "base/colour.h"
#include "instruments/compass.h"
#include "instruments/speedometer.h"
#include "nmea/sky.h"

namespace skyvane {

struct SpeedometerInputs {
    int needle = 0;
    double mean = 0;
    double max = 0;
    DialConstants dial;
    bool operator==(const SpeedometerInputs&) const = default;
};

struct CompassInputs {
    double course = 0;
    CompassLetterTexts letters = designedCompassLetters();
    bool operator==(const CompassInputs&) const = default;
};

struct SkyViewInputs {
    std::vector<SkySatellite> satellites;  // what the view shows of each satellite in view
    bool operator==(const SkyViewInputs&) const = default;
};

struct SignalBarInputs {
    double hdop = 0;
    std::string satsInUse;
    Colour colour = 0;
    bool operator==(const SignalBarInputs&) const = default;
};

// The inputs of the drawing each box shows; empty for a box not drawn yet.
struct InstrumentInputs {
    std::optional<SpeedometerInputs> speedometer;
    std::optional<CompassInputs> compass;
    std::optional<SkyViewInputs> skyView;
    std::optional<SignalBarInputs> signalBar;
};

}  // namespace skyvane
