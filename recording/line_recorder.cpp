#include "recording/line_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "seams/clock.h"

namespace skyvane {

namespace {

// A second's worth at 115200 baud is 11 KiB; this much waiting goes out without waiting longer.
constexpr std::size_t FlushAtBytes = 64 * 1024;
constexpr std::int32_t FlushEveryMs = 1000;

std::string errnoText(int error) { return std::system_category().message(error); }

}  // namespace

LineRecorder::~LineRecorder() { close(); }

bool LineRecorder::open(const std::filesystem::path& path, std::uint32_t nowMs) {
    close();
    path_ = path;
    error_.clear();
    kept_.clear();
    written_ = 0;
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            error_ = ec.message();
            return false;
        }
    }
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error_ = errnoText(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error_ = errnoText(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    lastFlushAt_ = nowMs;
    lastCheckAt_ = nowMs;
    return true;
}

void LineRecorder::write(std::string_view bytes) {
    if (fd_ >= 0) kept_.append(bytes);
}

bool LineRecorder::flushIfDue(std::uint32_t nowMs) {
    if (fd_ < 0) return true;
    if (msSince(nowMs, lastFlushAt_) < FlushEveryMs && kept_.size() < FlushAtBytes) return true;
    // Written into a file that was deleted, the line would be lost without a word. A stat a
    // second is enough to tell the user soon.
    if (msSince(nowMs, lastCheckAt_) >= FlushEveryMs) {
        if (!stillThere()) return stop("the file was removed");
        lastCheckAt_ = nowMs;
    }
    lastFlushAt_ = nowMs;
    return flush();
}

bool LineRecorder::stillThere() {
    struct stat info {};
    return ::stat(path_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_;
}

bool LineRecorder::stop(std::string why) {
    error_ = std::move(why);
    kept_.clear();
    ::close(fd_);
    fd_ = -1;
    return false;
}

bool LineRecorder::flush() {
    std::size_t done = 0;
    while (done < kept_.size()) {
        const ssize_t put = ::write(fd_, kept_.data() + done, kept_.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return stop(errnoText(errno));
        }
        if (put == 0) return stop(errnoText(EIO));
        done += static_cast<std::size_t>(put);
        written_ += static_cast<std::uint64_t>(put);
    }
    kept_.clear();
    return true;
}

bool LineRecorder::close() {
    if (fd_ < 0) return true;
    if (!flush()) return false;
    // Linux releases the descriptor even when close reports an error, so it is not retried;
    // a late write error (on a network file system) is still the user's to know.
    const int closed = ::close(fd_);
    const int error = errno;
    fd_ = -1;
    if (closed != 0 && error != EINTR) {
        error_ = errnoText(error);
        return false;
    }
    return true;
}

std::filesystem::path defaultRecordingPath(const std::filesystem::path& dataFolder, std::time_t now) {
    std::tm local {};
    ::localtime_r(&now, &local);
    char name[64];
    const std::size_t length = std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S.nmea", &local);
    return dataFolder / "recordings" / std::string(name, length);
}

}  // namespace skyvane
