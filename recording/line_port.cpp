/*
 * Forwards every SerialPort call to the current source: the played recording while one is set,
 * else the device. play and stopPlaying switch the source and close the one left behind. input
 * also passes each non-empty read to the recorder while it is open, so bytes from a played
 * recording are recorded just like bytes from the device.
 */
#include "recording/line_port.h"

#include <utility>

namespace skyvane {

void LinePort::play(std::unique_ptr<PlayedRecording> recording) {
    // The receiver must not go on filling a buffer nobody reads, nor hold the device meanwhile.
    device_.close();
    // A recording that is already playing is closed before it is replaced, so at most one is open.
    if (played_) played_->close();
    played_ = std::move(recording);
}

void LinePort::stopPlaying() {
    // The device is not reopened here; the caller must open() it again.
    if (!played_) return;
    played_->close();
    played_.reset();
}

std::string LinePort::name() const { return current().name(); }
void LinePort::setCommPort(int port) { current().setCommPort(port); }
int LinePort::commPort() const { return current().commPort(); }
bool LinePort::setSettings(const std::string& settings) { return current().setSettings(settings); }
std::string LinePort::settings() const { return current().settings(); }
void LinePort::setInputLen(int len) { current().setInputLen(len); }
bool LinePort::portOpen() const { return current().portOpen(); }
bool LinePort::open() { return current().open(); }
void LinePort::close() { current().close(); }
std::optional<int> LinePort::inBufferCount() { return current().inBufferCount(); }
bool LinePort::discardInput() { return current().discardInput(); }

std::optional<std::string> LinePort::input() {
    auto bytes = current().input();
    // Empty or failed reads are not passed on, and the recorder only keeps the bytes until its
    // flushIfDue writes them.
    if (bytes && !bytes->empty() && recorder_ != nullptr && recorder_->isOpen()) recorder_->write(*bytes);
    return bytes;
}

bool LinePort::output(const std::string& bytes) { return current().output(bytes); }
std::optional<long> LinePort::baudRate() { return current().baudRate(); }
std::string LinePort::lastError() const { return current().lastError(); }
std::string LinePort::describePorts() const { return current().describePorts(); }
void LinePort::refreshPorts() { current().refreshPorts(); }
bool LinePort::rateOfItsOwn() const { return current().rateOfItsOwn(); }

}  // namespace skyvane
