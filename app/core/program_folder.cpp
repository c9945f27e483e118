#include "app/core/program_folder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace skyvane {

namespace fs = std::filesystem;

fs::path defaultProgramFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return fs::path(xdg) / "skyvane";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : "/tmp";
    }
    return fs::path(home) / ".local" / "share" / "skyvane";
}

bool seedProgramFolder(const fs::path& folder, const fs::path& shipped, const std::string& systemLanguage) {
    std::error_code ec;
    const fs::path language = folder / "Language";
    fs::create_directories(language, ec);
    if (!fs::is_directory(language, ec)) return false;
    if (shipped.empty() || !fs::is_directory(shipped, ec)) return true;

    for (const auto& entry : fs::directory_iterator(shipped, ec)) {
        if (entry.path().extension() != ".lng") continue;
        const fs::path target = language / entry.path().filename();
        if (!fs::exists(target, ec)) fs::copy_file(entry.path(), target, ec);
    }
    const fs::path standard = language / "Standard.lng";
    if (!fs::exists(standard, ec)) {
        std::string name = systemLanguage.empty() ? std::string("english") : systemLanguage;
        if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
        fs::path source = shipped / (name + ".lng");
        if (!fs::is_regular_file(source, ec)) source = shipped / "English.lng";
        fs::copy_file(source, standard, ec);
    }
    return true;
}

}  // namespace skyvane
