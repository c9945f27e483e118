/*
 * Finds the per-user program folder, fills its Language subfolder from the shipped language files,
 * and puts a usable Standard.lng in place when the existing one fails LanguageFileUsable.
 * repairLanguageFile builds an ordered list of candidates, takes the first usable one, moves the
 * damaged Standard.lng aside through keepDamaged and copies the replacement over it.
 */
#include "app/core/program_folder.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "base/cp1252.h"
#include "base/kept_copies.h"
#include "i18n/language.h"

namespace skyvane {

namespace fs = std::filesystem;

namespace {

// "german" -> "German.lng"; English for no language.
std::string languageFileName(const std::string& systemLanguage) {
    std::string name = systemLanguage.empty() ? std::string("english") : systemLanguage;
    // Only an ASCII lower-case first letter is raised. The name is never empty here, because an
    // empty language becomes "english" above.
    if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name + ".lng";
}

}  // namespace

fs::path defaultProgramFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An XDG_DATA_HOME that is empty or relative is ignored.
    if (xdg && *xdg == '/') return fs::path(xdg) / "skyvane";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        // Without HOME, the home folder from the password entry is used, and /tmp when there is no
        // entry.
        home = pw ? pw->pw_dir : "/tmp";
    }
    return fs::path(home) / ".local" / "share" / "skyvane";
}

bool seedProgramFolder(const fs::path& folder, const fs::path& shipped, const std::string& systemLanguage) {
    std::error_code ec;
    const fs::path language = folder / "Language";
    fs::create_directories(language, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // whether the folder is there afterwards.
    if (!fs::is_directory(language, ec)) return false;
    if (shipped.empty() || !fs::is_directory(shipped, ec)) return true;

    for (const auto& entry : fs::directory_iterator(shipped, ec)) {
        if (entry.path().extension() != ".lng") continue;
        const fs::path target = language / entry.path().filename();
        // Files already in the folder are never overwritten, so a copy kept there keeps its edits
        // across starts.
        if (!fs::exists(target, ec)) fs::copy_file(entry.path(), target, ec);
    }
    const fs::path standard = language / "Standard.lng";
    if (!fs::exists(standard, ec)) {
        fs::path source = shipped / languageFileName(systemLanguage);
        if (!fs::is_regular_file(source, ec)) source = shipped / "English.lng";
        fs::copy_file(source, standard, ec);
    }
    return true;
}

LanguageFileRepair repairLanguageFile(const fs::path& folder, const fs::path& shipped,
                                      const std::string& systemLanguage) {
    const fs::path language = folder / "Language";
    const fs::path standard = language / "Standard.lng";
    if (LanguageFileUsable(standard.string())) return {true, {}};

    std::vector<fs::path> candidates;
    // Candidates are tried in this order: the system language shipped, then in the folder, then
    // English.lng shipped, then in the folder.
    for (const std::string& name : {languageFileName(systemLanguage), std::string("English.lng")}) {
        if (!shipped.empty()) candidates.push_back(shipped / name);
        candidates.push_back(language / name);
    }
    for (const fs::path& dir : {shipped, language}) {
        if (dir.empty()) continue;
        std::vector<fs::path> others;
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path file = it->path();
            if (file.extension() == ".lng" && file.filename() != "Standard.lng") others.push_back(file);
        }
        // Sorting fixes the order of the remaining files, which directory iteration leaves
        // unspecified. A file listed earlier may appear again, which only repeats a check.
        std::sort(others.begin(), others.end());
        candidates.insert(candidates.end(), others.begin(), others.end());
    }
    const auto replacement = std::find_if(candidates.begin(), candidates.end(), [](const fs::path& file) {
        return LanguageFileUsable(file.string());
    });
    if (replacement == candidates.end()) return {false, {}};

    std::error_code ec;
    std::string kept;
    // symlink_status also finds a dangling link, so anything at that name is moved aside before
    // the copy.
    if (fs::symlink_status(standard, ec).type() != fs::file_type::not_found) {
        kept = keepDamaged(standard, KeepBy::Rename);
        if (kept.empty()) return {false, {}};
    }
    if (!fs::copy_file(*replacement, standard, fs::copy_options::overwrite_existing, ec) ||
        !LanguageFileUsable(standard.string())) {
        return {false, {}};
    }
    std::string notice = "Language file failed: Standard.lng could not be used";
    if (!kept.empty()) notice += "; kept as " + kept;
    // The data log shows Windows-1252; file names are UTF-8.
    notice += "; " + utf8ToCp1252(replacement->filename().string()) + " used instead";
    return {true, notice};
}

}  // namespace skyvane
