#pragma once
// A recording played in place of a receiver: the port the acquisition reads while it plays.
// The recording arrives epoch by epoch (see epochs.h), one of its own time steps apart (a
// second, or 0.2 s and 0.1 s for a 5 or 10 Hz receiver), divided by the speed factor. Bytes are
// played as recorded, FM receiver records included; what the program sends is dropped.
//
// The pace follows the reads: an epoch that is more than a second late when it is read (the
// acquisition was paused, or the machine slept) is played as due now, and the ones after it
// keep their steps from there. So Pause pauses the recording and Continue goes on where it was.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "seams/clock.h"
#include "seams/serial_port.h"

namespace skyvane {

class PlayedRecording final : public SerialPort {
public:
    // The speed factors a recording plays at.
    static constexpr int Speeds[] = {1, 2, 5, 10};

    PlayedRecording(std::string bytes, std::string fileName, Clock& clock);
    // The file read whole; nullptr when it cannot be read (error says why: missing, no
    // permission, a folder, empty).
    static std::unique_ptr<PlayedRecording> load(const std::string& path, Clock& clock, std::string& error);

    // The file's name without its folder, as the caption shows it.
    const std::string& fileName() const { return fileName_; }
    // 1, 2, 5 or 10; other values are taken as the nearest of them below (at least 1). The step
    // under way is timed afresh from the last arrival, so a change shows at once.
    void setSpeed(int factor);
    int speed() const { return speed_; }
    // Every byte has arrived and been read.
    bool finished() const;
    // The tick at which the last epoch arrived; meaningful once every epoch has arrived.
    std::uint32_t lastArrivalAt() const { return lastArrivalAt_; }
    // The time step that follows the last epoch, at the present speed, in ms.
    std::uint32_t lastStepMs() const;

    // SerialPort. open() starts the play (the first epoch arrives at once) unless it has begun;
    // after a close() it goes on where it was, with what had arrived still to be read.
    std::string name() const override { return "Comm1"; }
    void setCommPort(int port) override { port_ = port; }
    int commPort() const override { return port_; }
    bool setSettings(const std::string& settings) override;
    std::string settings() const override { return settings_; }
    void setInputLen(int) override {}
    bool portOpen() const override { return open_; }
    bool open() override;
    void close() override { open_ = false; }
    std::optional<int> inBufferCount() override;
    bool discardInput() override;
    std::optional<std::string> input() override;
    // Dropped: the recording does not listen. True while playing.
    bool output(const std::string& bytes) override;
    std::optional<long> baudRate() override;
    std::string lastError() const override { return lastError_; }
    bool rateOfItsOwn() const override { return true; }

private:
    void arrive();
    std::uint32_t stepAfter(std::size_t epoch) const;
    bool notPlaying();
    std::vector<std::string> epochs_;
    std::vector<std::uint32_t> stepsMs_;  // at speed 1
    std::string fileName_;
    Clock& clock_;
    std::size_t next_ = 0;        // the next epoch to arrive
    std::uint32_t nextDue_ = 0;   // its tick
    std::uint32_t lastArrivalAt_ = 0;
    std::string waiting_;
    int speed_ = 1;
    int port_ = 1;
    std::string settings_ = "115200,n,8,1";
    long baud_ = 115200;
    std::string lastError_;
    bool open_ = false;
    bool begun_ = false;
};

}  // namespace skyvane
