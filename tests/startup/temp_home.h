#pragma once
// A home folder of the test's own: HOME and the XDG folders point into it while the object
// lives, and the registry works on the files in it. The real home is never touched.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/registry.h"

namespace skyvane::test {

class TempHome {
public:
    TempHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skyvane-startup-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        home_ = pattern;
        set("HOME", home_);
        set("XDG_CONFIG_HOME", home_ / "config");
        set("XDG_DATA_HOME", home_ / "data");
        set("SKYVANE_MACHINE_DIR", home_ / "etc");
        newRun();
    }
    ~TempHome() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else ::unsetenv(it->first.c_str());
        }
        useRegistryFolders(RegistryFolders::fromEnvironment());
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return home_; }
    std::filesystem::path dataFolder() const { return home_ / "data" / "skyvane"; }
    std::filesystem::path storeFile() const { return home_ / "config" / "skyvane" / RegFile::FileName; }

    // The store as the next run of the program finds it on disk.
    void newRun() const { useRegistryFolders(RegistryFolders::fromEnvironment()); }

    std::string storeText() const {
        std::ifstream in(storeFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Writes the bytes as given and returns the file's path.
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view bytes) const {
        const auto file = home_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    void set(const char* name, const std::filesystem::path& value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }

    std::filesystem::path home_;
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
