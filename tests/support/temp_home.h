#pragma once
// A home folder of the test's own: HOME and the XDG folders point into it while the object
// lives, and the registry works on the files in it. The real home is never touched.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/registry.h"
#include "support/temp_folder.h"

namespace skyvane::test {

class TempHome {
public:
    TempHome() {
        set("HOME", path());
        set("XDG_CONFIG_HOME", path() / "config");
        set("XDG_DATA_HOME", path() / "data");
        set("SKYVANE_MACHINE_DIR", path() / "etc");
        newRun();
    }
    // The environment and the registry go back before the folder goes.
    ~TempHome() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else ::unsetenv(it->first.c_str());
        }
        useRegistryFolders(RegistryFolders::fromEnvironment());
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return home_.path(); }
    std::filesystem::path dataFolder() const { return path() / "data" / "skyvane"; }
    std::filesystem::path storeFile() const { return path() / "config" / "skyvane" / RegFile::FileName; }

    // The store as the next run of the program finds it on disk.
    void newRun() const { useRegistryFolders(RegistryFolders::fromEnvironment()); }

    std::string storeText() const { return readFile(storeFile()).value_or(""); }

    // Writes the bytes as given and returns the file's path.
    std::string write(std::string_view relative, std::string_view bytes) const { return home_.write(relative, bytes); }

private:
    void set(const char* name, const std::filesystem::path& value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }

    TempFolder home_{"skyvane-startup"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The value names of one key in the order the store file lists them.
inline std::vector<std::string> valueNamesInFile(const std::string& storeText, const std::string& keyPath) {
    std::vector<std::string> names;
    const std::string header = "[HKEY_CURRENT_USER\\" + keyPath + "]\n";
    std::size_t at = storeText.find(header);
    if (at == std::string::npos) return names;
    at += header.size();
    while (at < storeText.size() && storeText[at] == '"') {
        const std::size_t close = storeText.find('"', at + 1);
        names.push_back(storeText.substr(at + 1, close - at - 1));
        at = storeText.find('\n', close);
        if (at == std::string::npos) break;
        ++at;
    }
    return names;
}

}  // namespace skyvane::test
