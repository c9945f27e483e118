#pragma once
// A sentence split at its commas, up to its "*" (or its end). Views into the sentence.
#include <optional>
#include <string>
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

// The fields of a sentence as its decoders read them: field k (1 = the one after the address)
// is there only when a comma or the "*" ends it, so a sentence cut short keeps the values its
// missing fields would have set. An empty field is there, and empty.
class SentenceFields {
public:
    explicit SentenceFields(std::string_view sentence) : fields_(sentenceFields(sentence)) {
        // The last one is ended by the "*", or by nothing when the sentence was cut.
        if (sentence.find('*') == std::string_view::npos) fields_.pop_back();
    }
    // Field k, nullopt when the sentence does not hold it whole.
    std::optional<std::string_view> operator[](std::size_t k) const {
        if (k >= fields_.size()) return std::nullopt;
        return fields_[k];
    }

private:
    std::vector<std::string_view> fields_;  // [0] is the address
};

// A field's text, and its first character (a hemisphere or unit letter; nothing for an empty
// field), in the form the decoders assign: nullopt keeps the value.
inline std::optional<std::string> fieldText(std::optional<std::string_view> field) {
    if (!field) return std::nullopt;
    return std::string(*field);
}
inline std::optional<std::string> fieldLetter(std::optional<std::string_view> field) {
    if (!field) return std::nullopt;
    return std::string(field->substr(0, 1));
}

}  // namespace skyvane
