#pragma once
// The program folder: where the language file, Update.ini and the KML file live. On this
// platform it is a folder the user can write, seeded at the first start with the shipped
// language files.
#include <filesystem>
#include <string>

namespace skyvane {

// $XDG_DATA_HOME/skyvane, or ~/.local/share/skyvane.
std::filesystem::path defaultProgramFolder();

// Creates folder/Language and copies the shipped *.lng files that are not there yet. When
// there is no Standard.lng, the file of the system language ("german" -> German.lng; English
// for any language without a file of its own) becomes it. Returns false when the folder cannot
// be made; a missing shipped folder is not an error (the start-up reports the missing file).
bool seedProgramFolder(const std::filesystem::path& folder, const std::filesystem::path& shipped,
                       const std::string& systemLanguage);

struct LanguageFileRepair {
    // False when there is no usable Standard.lng, and none to put in its place.
    bool usable = false;
    // For the data log: what was wrong and what took its place; empty when nothing was wrong.
    std::string notice;
};

// Makes folder/Language/Standard.lng usable (LanguageFileUsable) if it is not: an empty or
// unreadable file, or one that names no language, is kept aside (base/kept_copies.h) and
// replaced by the first usable of: the shipped file of the system language, that file in the
// program folder, English.lng from either, then any other language file there. When none is
// usable, or the file cannot be moved aside, Standard.lng stays as it is.
LanguageFileRepair repairLanguageFile(const std::filesystem::path& folder, const std::filesystem::path& shipped,
                                      const std::string& systemLanguage);

}  // namespace skyvane
