#pragma once
// The common dialogs: the format menu's font and colour dialogs, preset from the control being
// restyled, and the file dialogs of the Tools menu. Qt's dialogs in the program; tests script
// the user's answers.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace skyvane {

struct FontChoice {
    std::string name;  // Windows-1252
    double size = 0;   // points
    bool bold = false;
    bool italic = false;
    bool strikethru = false;
    bool underline = false;
    bool operator==(const FontChoice&) const = default;
};

class FormatDialogs {
public:
    virtual ~FormatDialogs() = default;
    // nullopt when the user cancels.
    virtual std::optional<FontChoice> ShowFont(const FontChoice& preset) = 0;
    // Colour values as the controls hold them (red + 256 * green + 65536 * blue); a system
    // colour as preset is shown as what it stands for. nullopt when the user cancels.
    virtual std::optional<std::uint32_t> ShowColor(std::uint32_t preset) = 0;
};

// Answers from a queue (an empty entry, or an empty queue, is a cancel) and keeps every preset.
class ScriptedDialogs final : public FormatDialogs {
public:
    std::optional<FontChoice> ShowFont(const FontChoice& preset) override {
        fontPresets.push_back(preset);
        return next(fontAnswers);
    }
    std::optional<std::uint32_t> ShowColor(std::uint32_t preset) override {
        colourPresets.push_back(preset);
        return next(colourAnswers);
    }

    std::deque<std::optional<FontChoice>> fontAnswers;
    std::deque<std::optional<std::uint32_t>> colourAnswers;
    std::vector<FontChoice> fontPresets;
    std::vector<std::uint32_t> colourPresets;

private:
    template <typename T>
    static std::optional<T> next(std::deque<std::optional<T>>& answers) {
        if (answers.empty()) return std::nullopt;
        std::optional<T> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Choosing a file to write or to read. Paths are the system's bytes (UTF-8), titles
// Windows-1252 like every text of the language file; a filter is "Name (*.a *.b)".
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Preset with `suggested` (its folder and name). nullopt when the user cancels.
    virtual std::optional<std::string> saveFile(const std::string& title, const std::string& suggested,
                                                const std::string& filter) = 0;
    // Opens in `folder`. nullopt when the user cancels.
    virtual std::optional<std::string> openFile(const std::string& title, const std::string& folder,
                                                const std::string& filter) = 0;
};

// Answers from a queue (an empty entry, or an empty queue, is a cancel) and keeps every request.
class ScriptedFileDialogs final : public FileDialogs {
public:
    struct Request {
        bool save;
        std::string title, preset, filter;
    };
    std::optional<std::string> saveFile(const std::string& title, const std::string& suggested,
                                        const std::string& filter) override {
        requests.push_back({true, title, suggested, filter});
        return next();
    }
    std::optional<std::string> openFile(const std::string& title, const std::string& folder,
                                        const std::string& filter) override {
        requests.push_back({false, title, folder, filter});
        return next();
    }

    std::deque<std::optional<std::string>> answers;
    std::vector<Request> requests;

private:
    std::optional<std::string> next() {
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace skyvane
