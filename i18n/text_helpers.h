#pragma once
// Turning a one-line text of the language file or the update server into what is shown.
#include <string>
#include <string_view>

namespace skyvane {

// The line-break mark of the language files: "µ" in Windows-1252.
inline constexpr char LineBreakMark = '\xB5';

// Every "µ" becomes CR LF.
std::string ExpandLineBreaks(std::string_view text);

// Replaces "#1" .. "#5" by a1 .. a5, each step on the text the previous one left and only at
// the first occurrence; an empty value removes its placeholder.
std::string FillPlaceholders(std::string_view templ, std::string_view a1 = {},
                             std::string_view a2 = {}, std::string_view a3 = {},
                             std::string_view a4 = {}, std::string_view a5 = {});

// The same, but in one sweep over the template: a value that holds a "#2" of its own (a path,
// an address) keeps it.
std::string FillPlaceholdersOnce(std::string_view templ, std::string_view a1 = {},
                                 std::string_view a2 = {}, std::string_view a3 = {},
                                 std::string_view a4 = {}, std::string_view a5 = {});

}  // namespace skyvane
