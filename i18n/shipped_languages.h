#pragma once
// Where the files that come with the program are. There is one rule: ../share/skyvane next to
// the program, as `cmake --install` and the Debian package lay them out. Only a program that
// still lives in the build folder it was built in falls back to the source tree, so that an
// installed copy never quietly reads files of a source tree that happens to be on the machine.
#include <filesystem>

namespace skyvane {

// The shipped language files of this program (via /proc/self/exe); empty when there are none.
std::filesystem::path shippedLanguageFolder();

// The rule itself, for a program at `program`, built in `buildFolder` from a source tree whose
// language files are in `sourceLanguages`.
std::filesystem::path shippedLanguageFolder(const std::filesystem::path& program,
                                            const std::filesystem::path& buildFolder,
                                            const std::filesystem::path& sourceLanguages);

}  // namespace skyvane
