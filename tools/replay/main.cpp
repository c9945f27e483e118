// skyvane-replay [--baud N] [--utc-offset H] FILE
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "tools/replay/replay.h"

namespace {

void usage(std::ostream& out) {
    out << "usage: skyvane-replay [--baud N] [--utc-offset H] FILE\n"
           "Decodes a recorded receiver log pass by pass in virtual time (a pass every 100 ms,\n"
           "the bytes arriving at N baud, default 4800) and prints one JSON object per pass\n"
           "that framed a sentence. H is the local time's offset from UTC in hours (default 0).\n";
}

bool number(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    skyvane::ReplayOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        double value = 0;
        if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            return 0;
        } else if ((arg == "--baud" || arg == "--utc-offset") && i + 1 < argc && number(argv[i + 1], value)) {
            if (arg == "--baud") options.baud = static_cast<long>(value);
            else options.utcOffsetHours = static_cast<float>(value);
            ++i;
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
    return skyvane::runReplay(options, std::cout, std::cerr);
}
