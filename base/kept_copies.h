#pragma once
// Files the program could not use are kept beside the file that replaces them, named after the
// moment they were found: "<name>.damaged-YYYYmmdd-HHMMSS" (with "-2", "-3", ... when that second
// has one already). Only the newest few stay, so that a file damaged again and again does not
// fill the disk, and a second damage does not overwrite the first copy.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace skyvane {

inline constexpr std::size_t DamagedCopiesKept = 5;

// The names of the copies kept of file, oldest first.
std::vector<std::string> damagedCopies(const std::filesystem::path& file);

enum class KeepBy { Copy, Rename };

// Copies file, or renames it, to a fresh kept name and drops the oldest copies beyond
// DamagedCopiesKept. The kept name without its folder; empty when nothing could be kept (then
// the file is where it was).
std::string keepDamaged(const std::filesystem::path& file, KeepBy how);

}  // namespace skyvane
