#pragma once
// The common dialogs of the format menu: a font dialog and a colour dialog, preset from the
// control being restyled. Qt's dialogs in the program; tests script the user's answers.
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

}  // namespace skyvane
