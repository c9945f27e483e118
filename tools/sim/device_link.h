#pragma once
// The symbolic link that gives a simulated device a path of the user's choosing.
#include <string>

namespace skyvane::sim {

// Makes `link` a symbolic link to `target`, replacing a symbolic link already there in one step
// (the path never dangles). Anything else at `link` is left alone: false, and *why says so.
bool pointLink(const std::string& link, const std::string& target, std::string* why);

// Removes `link` if it still points to `target` (another simulator may have taken it over).
void removeLink(const std::string& link, const std::string& target);

}  // namespace skyvane::sim
