/*
 * Logs when each decoded position sentence reaches the window, so display delay can be measured.
 * The constructor opens an append-only file only when SKYVANE_SHOWN_LOG is set. passShown stamps
 * the report's sentence and its backlog with one steady-clock time.
 */
#include "app/core/shown_log.h"

#include <chrono>
#include <cstdlib>
#include <string_view>

namespace skyvane {

namespace {

void logPosition(std::ofstream& out, long long ms, std::string_view sentence) {
    // substr(7) would throw for sentences shorter than 7 characters; "$GPGGA,123519,..." has type
    // "GGA" and time "123519".
    if (sentence.size() < 7) return;
    const std::string_view type = sentence.substr(3, 3);
    if (type != "GGA" && type != "RMC" && type != "GNS") return;
    // Without a later comma, find gives npos and substr takes the rest of the sentence.
    const std::string_view time = sentence.substr(7, sentence.find(',', 7) - 7);
    if (!time.empty()) out << ms << ' ' << time << '\n';
}

}  // namespace

ShownLog::ShownLog() {
    const char* file = std::getenv("SKYVANE_SHOWN_LOG");
    // An empty variable leaves out_ null, which makes passShown do nothing.
    if (file != nullptr && *file != '\0') out_ = std::make_unique<std::ofstream>(file, std::ios::app);
}

void ShownLog::passShown(const PassReport& report) {
    if (!out_ || report.sentence.empty()) return;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count();
    logPosition(*out_, ms, report.sentence);
    // Backlog sentences get the same stamp because they are shown in the same pass.
    for (const std::string& s : report.backlog) logPosition(*out_, ms, s);
    out_->flush();
}

}  // namespace skyvane
