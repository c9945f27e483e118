/*
 * Holds the existence test, the host extraction used in failure reports, and the backup-guarded
 * fetch. The old target is renamed to its backup, the Download seam fetches, the optional check
 * judges the result, and the backup is then deleted or moved back, depending on whether a visible
 * file is left at the target.
 */
#include "online/download_file.h"

#include <filesystem>

namespace skyvane {
namespace {

namespace fs = std::filesystem;

void removeQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

void renameQuietly(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
}

}  // namespace

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return false;
    if (path.find('.') == std::string::npos) return true;
    if (!fs::is_regular_file(status)) return false;
    const auto size = fs::file_size(path, ec);
    return !ec && size > 0;
}

std::string HostOf(const std::string& url) {
    std::string_view rest = url;
    if (const auto scheme = rest.find("://"); scheme != std::string_view::npos) rest.remove_prefix(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
    if (rest.starts_with('[')) return std::string(rest.substr(1, rest.find(']') - 1));
    return std::string(rest.substr(0, rest.find(':')));
}

bool DownloadFile(Download& download, const std::string& url, const std::string& target,
                  const FileCheck& accept, FetchFailure* failure) {
    // Reset first, so that a success leaves *failure at its default.
    if (failure) *failure = {};
    std::string backup;
    if (FileExists(target)) {
        // A target shorter than four characters gets the backup name ".tmp".
        backup = target.substr(0, target.size() < 4 ? 0 : target.size() - 4) + ".tmp";
        if (FileExists(backup)) removeQuietly(backup);
        renameQuietly(target, backup);
        // Without a backup a failed fetch would lose the previous file: better no fetch.
        std::error_code ec;
        if (fs::exists(target, ec)) return false;
    }

    bool ok = download.fetch(url, target);
    if (!ok && failure) *failure = download.lastFailure();
    if (ok && accept && !accept(target)) {
        ok = false;
        if (failure) *failure = {FetchFailure::Kind::Unusable, HostOf(url), 0};
    }
    // Where the seam's failure names no host, the host of the requested address fills it in.
    if (!ok && failure && failure->host.empty()) failure->host = HostOf(url);
    // A refused or half-fetched file must not push the previous one out.
    if (!ok) removeQuietly(target);

    // A target that FileExists does not see counts as missing, such as an empty fetched file or
    // one removed above; in that case the backup moves back.
    if (FileExists(target) && FileExists(backup))
        removeQuietly(backup);
    else if (FileExists(backup))
        renameQuietly(backup, target);
    return ok;
}

}  // namespace skyvane
