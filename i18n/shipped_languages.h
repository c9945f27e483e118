#pragma once
// Where the language files that come with the program are: installed next to the program in
// ../share/skyvane/Language/, or else in the source tree it was built from.
#include <filesystem>

namespace skyvane {

// Empty when neither exists.
std::filesystem::path shippedLanguageFolder();

}  // namespace skyvane
