/*
 * Collects each line's bytes, keeping at most the first KeptPerLine, and on CR or LF answers "OK"
 * CR LF if the kept start is a command. "AT" CR LF gets one answer: the LF ends an empty line,
 * which is no command.
 */
#include "tools/sim/modem.h"

namespace skyvane::sim {

namespace {

bool isCommand(std::string_view line) {
    return line.size() >= 2 && (line[0] == 'A' || line[0] == 'a') && (line[1] == 'T' || line[1] == 't');
}

}  // namespace

std::string ModemLine::receive(std::string_view bytes) {
    std::string answers;
    for (const char c : bytes) {
        if (c == '\r' || c == '\n') {
            if (isCommand(line_)) answers += "OK\r\n";
            line_.clear();
        } else if (line_.size() < KeptPerLine) {
            line_ += c;
        }
    }
    return answers;
}

}  // namespace skyvane::sim
