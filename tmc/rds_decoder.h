#pragma once
// `TMC_Auswerten`: evaluates one record of the FM/RDS receiver (an RDS group or a frequency
// report) into the station table, and shows the station overview in `RDS_Info`.
//
// Record, ten bytes:   ? | PI hi PI lo | B hi B lo | C hi C lo | D hi D lo | ?
// Frequency report:    ? | 20 20       | 46 c      | 20 20 20 20           | ?   (875 + c)
// Block B bits used:   15-12 group type, 9-5 programme type, 3-0 segment / address.
#include <string>
#include <string_view>

#include "seams/clock.h"
#include "seams/window.h"
#include "i18n/language_table.h"
#include "tmc/tmc_state.h"

namespace skyvane {

struct TmcEnv {
    TmcState& tmc;
    WindowControls& window;
    MessageBoxes& boxes;
    const LanguageTable& texts;
    Clock& clock;
};

// The words besides a record: refresh the display while waiting for data, or append the
// station list to the heading the scanner has just written.
inline constexpr std::string_view kTmcWaiting = "Warten";
inline constexpr std::string_view kTmcSearch = "Search";

// A text that is neither word nor ten bytes long is ignored. A name group for a slot whose
// name is still the empty text (slot 0 before the first switch) ends the call; what the
// record had changed before stays.
void TMC_Auswerten(TmcEnv& env, std::string_view TMCtxt);

// A frequency in units of 100 kHz as MHz text with the user's decimal separator ("87.5", "100").
std::string mhzText(int frequency);

}  // namespace skyvane
