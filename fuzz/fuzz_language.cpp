// OpenLanguage over any language file, as the update server may deliver one. The file is read
// into the window's menus and the LanguageTable; no input may crash it or show a box, every
// text stays within what one value can give, and reading the file value by value gives the
// same texts as reading it once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include "fuzz/require.h"
#include "i18n/ini_file.h"
#include "i18n/language.h"
#include "i18n/language_table.h"
#include "seams/window.h"

using namespace skyvane;

namespace {

using skyvane::fuzz::require;

// The menu items of the main window with their design captions.
void addDesignMenus(RecordingWindow& window) {
    for (const int i : {0, 1, 2, 3, 6, 13, 15, 16}) window.addMenu("Menu", i, "design " + std::to_string(i));
    for (const int i : {41, 42}) window.addMenu("MOber", i, "design");
    for (const int i : {4, 5}) window.addMenu("MExtra", i, "design");
    for (const int i : {1, 4, 6, 8, 9}) window.addMenu("Minfo", i, "design");
    for (const int i : {2, 3, 4, 5}) window.addMenu("MTMaus", i, "design");
}

const std::string& scratchFile() {
    static const std::string path = [] {
        char name[] = "/tmp/skyvane-fuzz-language-XXXXXX";
        const int fd = ::mkstemp(name);
        require(fd >= 0, "no scratch file");
        ::close(fd);
        return std::string(name);
    }();
    // libFuzzer ends with exit(), which runs this.
    static const bool removedAtExit = std::atexit([] { ::unlink(scratchFile().c_str()); }) == 0;
    (void)removedAtExit;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string& file = scratchFile();
    FILE* out = std::fopen(file.c_str(), "wb");
    require(out != nullptr, "scratch file cannot be written");
    require(std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size(), "scratch file short");
    std::fclose(out);

    RecordingWindow window;
    addDesignMenus(window);
    RecordingMessageBoxes boxes;
    // On the heap: clang 14 crashes on a LanguageTable made on the stack of this function.
    const auto loaded = std::make_unique<LanguageTable>();
    LanguageTable& table = *loaded;
    OpenLanguage(file, table, window, boxes);

    require(boxes.boxes.empty(), "a language file showed a box");
    const IniFile parsed = IniFile::fromBytes(bytes);
    const std::string named = parsed.text("General", "Language", "");
    require(LanguageFileUsable(file) == !named.empty(), "usable without naming its language, or the reverse");
    for (const char c : table.currentLanguage) require(c < 'A' || c > 'Z', "language name not in lower case");
    // A "µ" becomes two characters.
    for (const auto& row : table.cells) {
        for (const std::string& text : row) require(text.size() <= 2 * IniValueLimit, "a text longer than a value gives");
    }
    for (const std::string& text : table.buttonTexts) {
        require(text.size() <= 2 * IniValueLimit, "a button text longer than a value gives");
    }
    const std::string caption = window.menuCaption("Menu", 16);
    require(caption == parsed.text("Menu_Caption", "16", "design 16"), "menu caption not the file's");
    require(caption.size() <= IniValueLimit, "menu caption longer than a value");
    // Each of these reads the whole file again, so only a few.
    for (const auto& [section, key] : {std::pair{"General", "Status"}, {"Menu_Caption", "0"}, {"Text", "95"}}) {
        require(GetIniText(file, section, key, "-") == parsed.text(section, key, "-"),
                "one read of a value differs from the parsed file");
    }
    return 0;
}
