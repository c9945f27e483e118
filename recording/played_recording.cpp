#include "recording/played_recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "recording/epochs.h"
#include "seams/serial_settings.h"

namespace skyvane {

namespace {

// An epoch later than this when it is read was held up by a pause, not by the polling.
constexpr std::int32_t LateMs = 1000;

std::string errnoText(int error) { return std::system_category().message(error); }

// Why a recording cannot be read, in words for the user.
std::string readFailure(int error) {
    switch (error) {
        case ENOENT: return "the file does not exist";
        case EACCES:
        case EPERM: return "permission denied";
        case EISDIR: return "it is a folder";
        default: return errnoText(error);
    }
}

}  // namespace

PlayedRecording::PlayedRecording(std::string bytes, std::string fileName, Clock& clock)
    : epochs_(splitNmeaEpochs(bytes)), fileName_(std::move(fileName)), clock_(clock) {
    for (const auto step : epochSteps(epochs_))
        stepsMs_.push_back(static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(step).count()));
}

std::unique_ptr<PlayedRecording> PlayedRecording::load(const std::string& path, Clock& clock, std::string& error) {
    const auto fail = [&](std::string why) -> std::unique_ptr<PlayedRecording> {
        error = std::move(why);
        return nullptr;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(readFailure(errno));
    std::string bytes;
    int failure = 0;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        failure = errno;
    } else if (S_ISDIR(info.st_mode)) {
        failure = EISDIR;
    } else {
        if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
        char chunk[65536];
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got > 0) {
                bytes.append(chunk, static_cast<std::size_t>(got));
            } else if (got == 0) {
                break;
            } else if (errno != EINTR) {
                failure = errno;
                break;
            }
        }
    }
    ::close(fd);
    if (failure != 0) return fail(readFailure(failure));
    if (bytes.empty()) return fail("the file is empty");
    error.clear();
    return std::make_unique<PlayedRecording>(std::move(bytes), std::filesystem::path(path).filename().string(),
                                             clock);
}

void PlayedRecording::setSpeed(int factor) {
    int speed = Speeds[0];
    for (const int s : Speeds)
        if (s <= factor) speed = s;
    speed_ = speed;
    // The step under way follows the new speed too; waiting out the old one would make a
    // change from 1x to 10x on a 1 Hz recording look ignored for up to a second.
    // A faster step already over plays the next epoch now rather than a burst of all the
    // epochs it would have brought.
    if (begun_ && next_ > 0 && next_ < epochs_.size()) {
        nextDue_ = lastArrivalAt_ + stepAfter(next_ - 1);
        const std::uint32_t now = clock_.tickCount();
        if (msSince(now, nextDue_) > 0) nextDue_ = now;
    }
}

std::uint32_t PlayedRecording::stepAfter(std::size_t epoch) const {
    const std::uint32_t ms = epoch < stepsMs_.size() ? stepsMs_[epoch] : 1000;
    return std::max<std::uint32_t>(1, (ms + static_cast<std::uint32_t>(speed_) / 2) / static_cast<std::uint32_t>(speed_));
}

std::uint32_t PlayedRecording::lastStepMs() const {
    return stepAfter(stepsMs_.empty() ? 0 : stepsMs_.size() - 1);
}

bool PlayedRecording::finished() const { return next_ >= epochs_.size() && waiting_.empty(); }

bool PlayedRecording::setSettings(const std::string& settings) {
    // Read as a port would read it, so that a recording refuses what the receiver's port would
    // refuse; the rate is not held to a driver's list, as nothing is sent at it.
    const auto read = readSerialSettings(settings, &lastError_);
    if (!read) return false;
    settings_ = settings;
    baud_ = read->baud;
    return true;
}

bool PlayedRecording::open() {
    if (!begun_) {
        begun_ = true;
        nextDue_ = clock_.tickCount();
    }
    open_ = true;
    return true;
}

bool PlayedRecording::notPlaying() {
    lastError_ = "the recording is not playing";
    return false;
}

void PlayedRecording::arrive() {
    const std::uint32_t now = clock_.tickCount();
    while (next_ < epochs_.size()) {
        const std::int32_t late = msSince(now, nextDue_);
        if (late < 0) break;
        if (late > LateMs) nextDue_ = now;
        waiting_ += epochs_[next_];
        lastArrivalAt_ = nextDue_;
        nextDue_ += stepAfter(next_);
        ++next_;
    }
}

std::optional<int> PlayedRecording::inBufferCount() {
    if (!open_) {
        notPlaying();
        return std::nullopt;
    }
    arrive();
    return static_cast<int>(waiting_.size());
}

bool PlayedRecording::discardInput() {
    if (!open_) return notPlaying();
    waiting_.clear();
    return true;
}

std::optional<std::string> PlayedRecording::input() {
    if (!open_) {
        notPlaying();
        return std::nullopt;
    }
    arrive();
    return std::exchange(waiting_, std::string());
}

bool PlayedRecording::output(const std::string&) {
    if (!open_) return notPlaying();
    return true;
}

std::optional<long> PlayedRecording::baudRate() {
    if (!open_) {
        notPlaying();
        return std::nullopt;
    }
    return baud_;
}

}  // namespace skyvane
