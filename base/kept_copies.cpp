/*
 * Keeps damaged files under time-stamped names beside them. keepDamaged tries up to nine names for
 * the current second, copying or renaming without replacing an existing file. It then lists the
 * copies with damagedCopies, which sorts them oldest first, and unlinks all but the newest
 * DamagedCopiesKept.
 */
#include "base/kept_copies.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace skyvane {

namespace fs = std::filesystem;

namespace {

std::string copyPrefix(const fs::path& file) { return file.filename().string() + ".damaged-"; }

// Sorts after every earlier name, for attempts 1 to 9.
std::string stampedName(const std::string& prefix, int attempt) {
    char stamp[32];
    // The time is read on each attempt, so a retry that crosses into a new second may take that
    // second's plain name.
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = prefix + stamp;
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name;
}

}  // namespace

std::vector<std::string> damagedCopies(const fs::path& file) {
    const std::string prefix = copyPrefix(file);
    std::vector<std::string> names;
    std::error_code ec;
    // A bare file name has no parent, so the working folder is listed.
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    // An unreadable folder ends the loop quietly, giving an empty or partial list.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.starts_with(prefix)) names.push_back(std::move(name));
    }
    // Stamps sort as their times; "-2" .. "-9" after the plain stamp of their second.
    std::sort(names.begin(), names.end());
    return names;
}

std::string keepDamaged(const fs::path& file, KeepBy how) {
    const fs::path dir = file.parent_path();
    const std::string prefix = copyPrefix(file);
    std::string kept;
    for (int attempt = 1; attempt <= 9 && kept.empty(); ++attempt) {
        const std::string name = stampedName(prefix, attempt);
        const fs::path target = dir / name;
        std::error_code ec;
        if (how == KeepBy::Copy) {
            // With copy_options::none an existing target fails with file_exists, which means try
            // the next name; any other error gives up.
            if (fs::copy_file(file, target, fs::copy_options::none, ec)) kept = name;
            else if (ec != std::errc::file_exists) return {};
        } else {
            // Never over an existing copy; a file system without that guarantee gets a check.
            int renamed = ::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
            // EINVAL means the file system refuses RENAME_NOREPLACE; a plain rename then follows
            // if the name is still free.
            if (renamed != 0 && errno == EINVAL && !fs::exists(target, ec)) renamed = ::rename(file.c_str(), target.c_str());
            if (renamed == 0) kept = name;
            else if (errno != EEXIST) return {};
        }
    }
    if (kept.empty()) return {};

    std::vector<std::string> copies = damagedCopies(file);
    // The fresh copy is counted: with 7 copies, i runs over 0 and 1, removing the two oldest and
    // leaving 5.
    for (std::size_t i = 0; i + DamagedCopiesKept < copies.size(); ++i) ::unlink((dir / copies[i]).c_str());
    return kept;
}

}  // namespace skyvane
