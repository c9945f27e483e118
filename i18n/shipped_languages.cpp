#include "i18n/shipped_languages.h"

namespace skyvane {

namespace fs = std::filesystem;

namespace {

// True when `path` is `folder` or lies below it; both are compared as written, made absolute.
bool inside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

fs::path shippedLanguageFolder(const fs::path& program, const fs::path& buildFolder, const fs::path& sourceLanguages) {
    std::error_code ec;
    if (program.empty()) return {};
    const fs::path installed = (program.parent_path() / ".." / "share" / "skyvane" / "Language").lexically_normal();
    if (fs::is_directory(installed, ec)) return installed;
    if (!buildFolder.empty() && inside(program.lexically_normal(), buildFolder.lexically_normal()) &&
        fs::is_directory(sourceLanguages, ec))
        return sourceLanguages;
    return {};
}

fs::path shippedLanguageFolder() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // The program's path has its links resolved; the build folder's must be too.
    const fs::path buildFolder = fs::weakly_canonical(SKYVANE_BUILD_DIR, ec);
    return shippedLanguageFolder(program, ec ? fs::path() : buildFolder, SKYVANE_LANGUAGE_SOURCE_DIR);
}

}  // namespace skyvane
