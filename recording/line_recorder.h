#pragma once
// The line written to a file as it arrives, byte for byte. Writes are buffered and go to the
// file when a second has passed since the last ones went, or when much is waiting; a failed
// write (a full disc, the folder gone) ends the recording and says why.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace skyvane {

class LineRecorder {
public:
    LineRecorder() = default;
    LineRecorder(const LineRecorder&) = delete;
    LineRecorder& operator=(const LineRecorder&) = delete;
    ~LineRecorder();

    // Creates the file (and its folder when missing), replacing one of that name. False, with
    // error() saying why, when it cannot. nowMs starts the second after which the first
    // bytes go to the file.
    bool open(const std::filesystem::path& path, std::uint32_t nowMs);
    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }

    // Keeps the bytes for the file. Nothing while closed.
    void write(std::string_view bytes);
    // Writes what is kept once a second has passed since the last write, or at once when 64 KiB
    // are waiting. Once a second it also makes sure the file is still at its path (not deleted,
    // nor its folder moved away). False when the write failed or the file went: the recording
    // is closed then, error() says why.
    bool flushIfDue(std::uint32_t nowMs);
    // Writes what is kept now (the acquisition pauses or stops). False when the write failed,
    // as above.
    bool flushNow() { return fd_ < 0 || flush(); }
    // Writes what is kept and closes the file. False when that write failed.
    bool close();
    // Why the last open or write failed.
    const std::string& error() const { return error_; }
    // Bytes written to the file so far.
    std::uint64_t written() const { return written_; }

private:
    bool flush();
    bool stillThere();
    bool stop(std::string why);
    int fd_ = -1;
    std::filesystem::path path_;
    std::string kept_;
    std::uint32_t lastFlushAt_ = 0;
    std::uint32_t lastCheckAt_ = 0;
    std::uint64_t written_ = 0;
    std::string error_;
    // The file as opened, to tell when it is no longer at its path.
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
};

// Where a recording goes unless the user chooses: <data folder>/recordings/YYYY-MM-DD_HH-MM-SS.nmea,
// named by the local time `now`.
std::filesystem::path defaultRecordingPath(const std::filesystem::path& dataFolder, std::time_t now);

}  // namespace skyvane
