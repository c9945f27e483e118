// skyvane-replay [--baud N] [--utc-offset H] [--language FILE] [--gpx OUT] FILE
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "i18n/shipped_languages.h"
#include "tools/replay/replay.h"

namespace {

// Help goes to standard output with exit 0; misuse goes to standard error with exit 2.
void usage(std::ostream& out) {
    out << "usage: skyvane-replay [--baud N] [--utc-offset H] [--language FILE] [--gpx OUT] FILE\n"
           "       skyvane-replay -h | --help | --version\n"
           "Decodes a recorded receiver log pass by pass in virtual time (a pass every 100 ms,\n"
           "the bytes arriving at N baud, default 4800) and prints one JSON object per pass\n"
           "that framed a sentence or cut an FM receiver's record, with the bytes the program\n"
           "sent to the port in that pass as hexadecimal text (\"sent\"). H is the local\n"
           "time's offset from UTC in hours (default 0).\n"
           "The label captions take their texts from the language file FILE; by default the\n"
           "shipped German.lng, looked up in ../share/skyvane/Language/ next to this program,\n"
           "then (while it is still in its build folder) in the source tree it was built from.\n"
           "With --gpx, the track of the fixes that moved is also written to OUT as GPX 1.1\n"
           "once the replay ends (missing folders are created); the JSON lines are printed\n"
           "as without it. Exit status 2 when OUT cannot be written.\n";
}

// Accepts only a text that strtod consumes whole: "4800" and "-1.5" pass, while "48x" and the
// empty text fail.
bool number(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

// The shipped German file.
std::string defaultLanguageFile() {
    // The error code keeps is_regular_file from throwing. A missing folder or file gives the empty
    // text, which main reports before running without texts.
    std::error_code ec;
    const auto folder = skyvane::shippedLanguageFolder();
    const auto file = folder / "German.lng";
    return !folder.empty() && std::filesystem::is_regular_file(file, ec) ? file.string() : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    skyvane::ReplayOptions options;
    // The version macro is joined to the literal at compile time.
    options.creator = "Skyvane " SKYVANE_VERSION;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        double value = 0;
        if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            return 0;
        } else if (arg == "--version") {
            std::cout << "skyvane-replay " SKYVANE_VERSION "\n";
            return 0;
        } else if ((arg == "--baud" || arg == "--utc-offset") && i + 1 < argc && number(argv[i + 1], value)) {
            if (arg == "--baud") options.baud = static_cast<long>(value);
            else options.utcOffsetHours = static_cast<float>(value);
            ++i;
        } else if (arg == "--language" && i + 1 < argc && argv[i + 1][0] != '\0') {
            options.languageFile = argv[++i];
        } else if (arg == "--gpx" && i + 1 < argc && argv[i + 1][0] != '\0') {
            options.gpxFile = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && options.file.empty()) {
            options.file = arg;
        } else {
            usage(std::cerr);
            return 2;
        }
    }
    if (options.file.empty()) {
        usage(std::cerr);
        return 2;
    }
    // A missing default only warns; the replay still runs.
    if (options.languageFile.empty()) {
        options.languageFile = defaultLanguageFile();
        if (options.languageFile.empty())
            std::cerr << "skyvane-replay: German.lng not found; the labels show no texts\n";
    }
    return skyvane::runReplay(options, std::cout, std::cerr);
}
