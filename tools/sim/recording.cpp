/*
 * Cuts the recording into NMEA epochs, derives the step between them, and gives both to a
 * LoopSource.
 */
#include "tools/sim/recording.h"

#include "recording/epochs.h"

namespace skyvane::sim {

std::unique_ptr<EpochSource> playRecording(std::string_view recording) {
    std::vector<std::string> epochs = splitNmeaEpochs(recording);
    std::vector<Micros> steps = epochSteps(epochs);
    return std::make_unique<LoopSource>(std::move(epochs), std::move(steps));
}

}  // namespace skyvane::sim
