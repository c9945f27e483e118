#pragma once
// `DownloadFile` and `FileExists`: fetching a file over the one that is there, keeping the old
// one until the new one has arrived.
#include <functional>
#include <string>

#include "seams/download.h"

namespace skyvane {

// False when nothing of that name exists or it cannot be examined; false also when the path
// holds a "." and the item is empty (an empty file, or a folder, which has no length). So a
// folder counts as present only when its path has no ".".
bool FileExists(const std::string& path);

// Decides whether a fetched file may replace the previous one.
using FileCheck = std::function<bool(const std::string& path)>;

// Fetches url into target. A previous file moves to its backup (target with its last four
// characters replaced by ".tmp") first. The backup is deleted once a new file is there; when
// the fetch fails, or accept turns the new file down, the new file is removed and the
// previous one returns from its backup. True when the fetch succeeded and accept (if given)
// agreed. A previous file that cannot be moved to its backup is left alone and nothing is
// fetched (false). Other steps stand on their own: a delete that fails is passed over.
// For a target whose name already ends in ".tmp" the backup is the target itself, so a file
// of that name is deleted before the fetch and the fetched file after it.
// When it returns false and failure is given, *failure says why (an answer that accept turned
// down is Unusable).
bool DownloadFile(Download& download, const std::string& url, const std::string& target,
                  const FileCheck& accept = {}, FetchFailure* failure = nullptr);

// The host of an address such as "https://host:port/path", without brackets or port.
std::string HostOf(const std::string& url);

}  // namespace skyvane
