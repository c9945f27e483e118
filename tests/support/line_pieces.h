#pragma once
// A line shared by a GPS receiver and an FM receiver, cut into what each of them sent: whole
// NMEA sentences, ten-byte RDS records and the error record.
#include <string>
#include <string_view>
#include <vector>

#include "support/sentences.h"

namespace skyvane::testing {

struct LinePiece {
    char kind;  // '$' sentence with CR LF, '?' record, 'E' error record
    std::string bytes;
    std::size_t end;  // index in the line just past the piece
};

inline const std::string ErrorRecordBytes("Err\0\0?", 6);

// Cuts `line` from its start; an unfinished last piece is left out. False, with *fault saying
// where, when a byte belongs to no piece: so a record inside a sentence, a broken sentence or a
// record without its closing "?" shows.
inline bool cutLine(std::string_view line, std::vector<LinePiece>& pieces, std::string* fault) {
    for (std::size_t i = 0; i < line.size();) {
        std::size_t length = 0;
        char kind = 0;
        if (line[i] == '$') {
            const auto end = line.find("\r\n", i);
            if (end == std::string_view::npos) break;
            length = end + 2 - i;
            kind = '$';
            if (!checksumValid(line.substr(i, length - 2))) {
                *fault = "broken sentence at byte " + std::to_string(i) + ": " + std::string(line.substr(i, length - 2));
                return false;
            }
        } else if (line.substr(i, ErrorRecordBytes.size()) == ErrorRecordBytes) {
            length = ErrorRecordBytes.size();
            kind = 'E';
        } else if (line[i] == '?') {
            if (i + 10 > line.size()) break;
            if (line[i + 9] != '?') {
                *fault = "record without its closing ? at byte " + std::to_string(i);
                return false;
            }
            length = 10;
            kind = '?';
        } else {
            *fault = "stray byte at " + std::to_string(i);
            return false;
        }
        pieces.push_back({kind, std::string(line.substr(i, length)), i + length});
        i += length;
    }
    return true;
}

}  // namespace skyvane::testing
