#pragma once
// The port the acquisition reads: the receiver's device, or a recording played in its place.
// What arrives can be written to a recording as it is read, whichever of the two it comes from.
#include <memory>

#include "recording/line_recorder.h"
#include "recording/played_recording.h"
#include "seams/serial_port.h"

namespace skyvane {

class LinePort final : public SerialPort {
public:
    explicit LinePort(SerialPort& device) : device_(device) {}

    // From now on the recording is the port, until stopPlaying(). The device is closed.
    void play(std::unique_ptr<PlayedRecording> recording);
    // Back to the device; the recording is forgotten.
    void stopPlaying();
    PlayedRecording* playing() { return played_.get(); }
    const PlayedRecording* playing() const { return played_.get(); }
    SerialPort& device() { return device_; }

    // What input() returns is also given to this recorder while it is open; nullptr for none.
    void setRecorder(LineRecorder* recorder) { recorder_ = recorder; }

    // SerialPort: everything goes to the recording while one plays, else to the device.
    std::string name() const override;
    void setCommPort(int port) override;
    int commPort() const override;
    bool setSettings(const std::string& settings) override;
    std::string settings() const override;
    void setInputLen(int len) override;
    bool portOpen() const override;
    bool open() override;
    void close() override;
    std::optional<int> inBufferCount() override;
    bool discardInput() override;
    std::optional<std::string> input() override;
    bool output(const std::string& bytes) override;
    std::optional<long> baudRate() override;
    std::string lastError() const override;
    std::string describePorts() const override;
    void refreshPorts() override;
    bool rateOfItsOwn() const override;

private:
    SerialPort& current() { return played_ ? *played_ : device_; }
    const SerialPort& current() const { return played_ ? static_cast<const SerialPort&>(*played_) : device_; }
    SerialPort& device_;
    std::unique_ptr<PlayedRecording> played_;
    LineRecorder* recorder_ = nullptr;
};

}  // namespace skyvane
