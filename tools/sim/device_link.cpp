/*
 * Gives a simulated device a path of the user's choosing as a symbolic link. pointLink builds the
 * link under a temporary name and renames it over the old one, and removeLink deletes the link
 * only while it still points to the same target.
 */
#include "tools/sim/device_link.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace skyvane::sim {

namespace fs = std::filesystem;

bool pointLink(const std::string& link, const std::string& target, std::string* why) {
    std::error_code error;
    const auto status = fs::symlink_status(link, error);
    if (fs::exists(status) && !fs::is_symlink(status)) {
        if (why) *why = link + " exists and is not a symbolic link; not replacing it";
        return false;
    }
    // The process id in the temporary name keeps two processes that link the same path from using
    // the same temporary name.
    const std::string fresh = link + ".new-" + std::to_string(::getpid());
    fs::remove(fresh, error);
    fs::create_symlink(target, fresh, error);
    if (!error) fs::rename(fresh, link, error);
    if (error) {
        if (why) *why = "cannot make the link " + link + ": " + error.message();
        fs::remove(fresh, error);
        return false;
    }
    return true;
}

void removeLink(const std::string& link, const std::string& target) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(link, error)) && fs::read_symlink(link, error) == target)
        fs::remove(link, error);
}

}  // namespace skyvane::sim
