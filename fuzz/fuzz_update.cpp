// The update check over any answer of the update server. An input is a flag byte, then the
// server's update.ini and, after a "\0\0", the language file it would deliver:
//   bit 0  the user answers Yes to an offer
//   bit 1  the check of the first start (updateMode 1), else the user's
//   bit 2  the installed language is German, else English
//   bit 3  the system's language differs from the installed one (French)
// No answer may crash the check; the installed Standard.lng is afterwards the one before or a
// language file that names its language.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "i18n/language.h"
#include "online/internet_update.h"
#include "seams/clock.h"
#include "seams/download.h"
#include "seams/window.h"

using namespace skyvane;
namespace fs = std::filesystem;

namespace {

using skyvane::fuzz::require;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeAll(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The server: update.ini and the language files from the input; the marker files are missing.
class ScriptedServer final : public Download {
public:
    std::string updateIni;
    std::string languageFile;

    bool fetch(const std::string& url, const std::string& target) override {
        if (url.ends_with("/update.ini")) {
            writeAll(target, updateIni);
            return true;
        }
        if (url.ends_with(".lng")) {
            writeAll(target, languageFile);
            return true;
        }
        return false;
    }
};

class IdleEvents final : public EventPump {
public:
    void serveEvents() override {}
};

const fs::path& programFolder() {
    static const fs::path folder = [] {
        char name[] = "/tmp/skyvane-fuzz-update-XXXXXX";
        require(::mkdtemp(name) != nullptr, "no scratch folder");
        fs::create_directories(fs::path(name) / "Language");
        return fs::path(name);
    }();
    // libFuzzer ends with exit(), which runs this.
    static const bool removedAtExit = std::atexit([] {
        std::error_code ec;
        fs::remove_all(programFolder(), ec);
    }) == 0;
    (void)removedAtExit;
    return folder;
}

const std::string InstalledFile = "[General]\r\nLanguage=English\r\nStatus=5\r\n[Text]\r\n1=one\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned flags = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = rest.find(std::string_view("\0\0", 2));

    ScriptedServer server;
    server.updateIni = std::string(rest.substr(0, split));
    if (split != std::string_view::npos) server.languageFile = std::string(rest.substr(split + 2));

    const fs::path standard = programFolder() / "Language" / "Standard.lng";
    writeAll(standard, InstalledFile);
    std::error_code ec;
    fs::remove(programFolder() / "Update.ini", ec);

    RecordingMessageBoxes boxes;
    boxes.answer = (flags & 1) != 0 ? MsgAnswer::Yes : MsgAnswer::No;
    IdleEvents events;
    // On the heap: clang 14 crashes on a LanguageTable made on the stack of this function.
    const auto table = std::make_unique<LanguageTable>();
    LanguageTable& texts = *table;
    texts.currentLanguage = (flags & 4) != 0 ? "german" : "english";
    int reloads = 0;
    UpdateEnv env{server, boxes, events, texts, programFolder().string(), (flags & 8) != 0 ? "french" : "",
                  "http://update.invalid", [&reloads] { ++reloads; }, [] {}};
    InternetUpdate(env, (flags & 2) != 0 ? 1 : 0);

    const std::string installed = readAll(standard);
    require(installed == InstalledFile || LanguageFileUsable(standard.string()),
            "the installed language file was replaced by one that names no language");
    require(reloads == 0 || installed == server.languageFile, "reloaded a file that was not installed");
    require(boxes.boxes.size() <= 2, "more than an offer and its outcome");
    require(!fs::exists(programFolder() / "temp.tmp"), "the marker file stayed");
    return 0;
}
