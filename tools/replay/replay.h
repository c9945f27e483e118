#pragma once
// skyvane-replay: runs the decoding cycle over a recorded log in virtual time and prints what
// the decoder made of it, one JSON object per pass that framed a sentence or cut an FM
// receiver's record.
#include <iosfwd>
#include <string>

namespace skyvane {

struct ReplayOptions {
    long baud = 4800;
    float utcOffsetHours = 0;
    std::string file;
    // The language file the labels take their texts from; none (empty texts) when empty.
    std::string languageFile;
    // Where the track of the run goes as GPX once the replay ends; none when empty.
    std::string gpxFile;
    // The GPX file's creator attribute.
    std::string creator = "Skyvane";
};

// Returns the process exit code.
int runReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err);

// JSON helpers: a Windows-1252 text as a JSON string, and a number in its shortest form.
std::string jsonString(const std::string& cp1252);
std::string jsonNumber(double value);
std::string jsonNumber(float value);

}  // namespace skyvane
