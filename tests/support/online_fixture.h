#pragma once
// Test support of the online extras: a program folder and a registry of each test's own, and
// a download that answers from a script.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "seams/download.h"
#include "settings/registry.h"
#include "support/temp_folder.h"

namespace skyvane::test {

// A program folder with its Language folder, and a registry of its own for the stored
// addresses, both removed afterwards.
class OnlineFolders {
public:
    OnlineFolders() {
        std::filesystem::create_directories(program / "Language");
        useRegistryFolders({temp.path() / "user", temp.path() / "machine"});
    }
    ~OnlineFolders() { useRegistryFolders(RegistryFolders::fromEnvironment()); }

    static void store(const char* valueName, const std::string& text) {
        WriteRegString(HKEY_CURRENT_USER, "Software\\Skyvane\\Programm", valueName, text);
    }
    std::string file(const std::string& name) const { return (program / name).string(); }

    TempFolder temp;
    std::filesystem::path program = temp.path() / "skyvane";
};

// Answers each address from its script; an address without one fails and writes nothing.
class ScriptedDownload final : public Download {
public:
    struct Answer {
        bool ok = true;
        std::optional<std::string> written;  // what lands in the target, if anything
    };
    bool fetch(const std::string& url, const std::string& target) override {
        fetched.push_back(url);
        if (onFetch) onFetch(target);
        const auto it = answers.find(url);
        if (it == answers.end()) return false;
        if (it->second.written) writeFile(target, *it->second.written);
        return it->second.ok;
    }
    std::map<std::string, Answer> answers;
    std::vector<std::string> fetched;
    std::function<void(const std::string& target)> onFetch;
};

}  // namespace skyvane::test
