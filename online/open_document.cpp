#include "online/open_document.h"

#include <filesystem>

namespace skyvane {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// "scheme:" as addresses begin (RFC 3986): a letter, then letters, digits, "+", "-" or ".".
// One letter alone is not taken for a scheme.
bool isAddress(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2 || !isAsciiLetter(text[0])) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool namesExistingItem(const std::string& text) {
    std::error_code ec;
    return !text.empty() && std::filesystem::exists(text, ec);
}

}  // namespace

std::string FolderOfPath(std::string_view text) {
    const auto slash = text.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(text.substr(0, slash + 1));
}

OpenRequest ReadOpenRequest(const std::string& text) {
    if (isAddress(text)) return {text, {}, {}};
    if (!namesExistingItem(text)) {
        const auto switchAt = text.find(" /");
        if (switchAt != std::string::npos) {
            std::string program = text.substr(0, switchAt);
            while (!program.empty() && program.back() == ' ') program.pop_back();
            if (!program.empty()) {
                std::string folder = FolderOfPath(program);
                return {std::move(program), text.substr(switchAt + 1), std::move(folder)};
            }
        }
    }
    return {text, {}, FolderOfPath(text)};
}

void OpenDocument(Shell& shell, const std::string& text) {
    const OpenRequest request = ReadOpenRequest(text);
    shell.open(request.file, request.parameters, request.workingFolder);
}

}  // namespace skyvane
