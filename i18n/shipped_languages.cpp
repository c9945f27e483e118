#include "i18n/shipped_languages.h"

namespace skyvane {

std::filesystem::path shippedLanguageFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = (program.parent_path() / ".." / "share" / "skyvane" / "Language").lexically_normal();
        if (fs::is_directory(installed, ec)) return installed;
    }
    const fs::path built = SKYVANE_LANGUAGE_SOURCE_DIR;
    if (fs::is_directory(built, ec)) return built;
    return {};
}

}  // namespace skyvane
