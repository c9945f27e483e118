#pragma once
// A sentence split at its commas, up to its "*" (or its end). Views into the sentence.
#include <string_view>
#include <vector>

namespace skyvane {

inline std::vector<std::string_view> sentenceFields(std::string_view sentence) {
    std::vector<std::string_view> fields;
    const std::string_view body = sentence.substr(0, sentence.find('*'));
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = body.find(',', start);
        fields.push_back(body.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

}  // namespace skyvane
