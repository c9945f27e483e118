/*
 * The test double behind the header's contract. Ports live in a map keyed by number, and each Port
 * script holds what arrives, what was written and its failure flags. open() checks the script and
 * logs the attempt. Reads pull at most one scripted chunk per read cycle through pollArrival().
 * output() records the bytes and queues any matching replies. close() drops unread bytes. The
 * arrivedSinceRead_ flag ties inBufferCount() and input() together: only the first of them after a
 * read brings in a chunk.
 */
#include "link/scripted_serial_port.h"

#include <algorithm>

namespace skyvane {

namespace {

const char* const NotOpenText = "Operation valid only when the port is open";
const char* const StateUnreadableText = "Could not read current state of the port";

}  // namespace

// map operator[] creates a default script on the first call and hands back the same one on later
// calls; map nodes never move, so the reference stays valid.
ScriptedSerialPort::Port& ScriptedSerialPort::addPort(int number) { return ports_[number]; }

ScriptedSerialPort::Port* ScriptedSerialPort::port(int number) {
    const auto found = ports_.find(number);
    return found == ports_.end() ? nullptr : &found->second;
}

bool ScriptedSerialPort::fail(std::string message) {
    lastError_ = std::move(message);
    return false;
}

void ScriptedSerialPort::arrive(int number, std::string_view bytes) {
    Port* script = port(number);
    if (script == nullptr || number != openPort_ || script->vanished) return;
    // At a wrong rate each byte keeps only its low four bits under the high bit, e.g. '$' (0x24)
    // becomes 0x84, so the length is kept but no ASCII survives.
    if (script->talksAt && *script->talksAt != baud_) {
        for (const char byte : bytes)
            script->waiting += static_cast<char>(0x80 | (static_cast<unsigned char>(byte) & 0x0F));
    } else {
        script->waiting.append(bytes);
    }
}

bool ScriptedSerialPort::setSettings(const std::string& settings) {
    std::string why;
    const auto parsed = parseSerialSettings(settings, &why);
    if (!parsed) return fail(why);
    settingsText_ = settings;
    baud_ = parsed->baud;
    return true;
}

bool ScriptedSerialPort::open() {
    const std::string name = "Port " + std::to_string(commPort_);
    const auto refuse = [&](const std::string& reason) {
        log_.push_back("open " + std::to_string(commPort_) + " failed: " + reason);
        return fail(name + ": " + reason);
    };
    if (openPort_ != 0) return refuse("already open");
    Port* script = port(commPort_);
    if (script == nullptr) return refuse("device missing");
    if (!script->openError.empty()) return refuse(script->openError);
    openPort_ = commPort_;
    // Cleared so the first poll after opening brings in a chunk.
    arrivedSinceRead_ = false;
    log_.push_back("open " + std::to_string(commPort_) + " " + settingsText_);
    return true;
}

void ScriptedSerialPort::close() {
    if (openPort_ == 0) return;
    log_.push_back("close " + std::to_string(openPort_));
    // Unread bytes are dropped here, so they do not reappear at the next opening.
    if (Port* script = port(openPort_)) script->waiting.clear();
    openPort_ = 0;
}

ScriptedSerialPort::Port* ScriptedSerialPort::openPortScript() {
    return openPort_ == 0 ? nullptr : port(openPort_);
}

// The open port's script when reads and writes can go on; otherwise records why not.
bool ScriptedSerialPort::usable(Port*& script) {
    script = openPortScript();
    if (script == nullptr) return fail(NotOpenText);
    if (script->vanished)
        return fail("Port " + std::to_string(openPort_) + ": the device went away");
    return true;
}

void ScriptedSerialPort::pollArrival(Port& script) {
    // Repeated counts without an input() in between bring in nothing new and see the same number.
    if (arrivedSinceRead_) return;
    arrivedSinceRead_ = true;
    if (!script.arrivals.empty()) {
        const std::string chunk = std::move(script.arrivals.front());
        script.arrivals.pop_front();
        arrive(openPort_, chunk);
    } else if (!script.talk.empty()) {
        // talk is never consumed, so it arrives again at every read cycle.
        arrive(openPort_, script.talk);
    }
}

std::optional<int> ScriptedSerialPort::inBufferCount() {
    Port* script = nullptr;
    if (!usable(script)) return std::nullopt;
    pollArrival(*script);
    return static_cast<int>(script->waiting.size());
}

bool ScriptedSerialPort::discardInput() {
    Port* script = nullptr;
    if (!usable(script)) return false;
    script->waiting.clear();
    return true;
}

std::optional<std::string> ScriptedSerialPort::input() {
    Port* script = nullptr;
    if (!usable(script)) return std::nullopt;
    pollArrival(*script);
    // input() after inBufferCount() adds no second chunk; clearing the flag lets the next poll
    // bring one.
    arrivedSinceRead_ = false;
    // inputLen_ 0 takes everything; inputLen_ 4 with 10 waiting reads 4 and leaves 6.
    const std::size_t count = inputLen_ > 0 ? std::min<std::size_t>(inputLen_, script->waiting.size())
                                            : script->waiting.size();
    std::string read = script->waiting.substr(0, count);
    script->waiting.erase(0, count);
    return read;
}

bool ScriptedSerialPort::output(const std::string& bytes) {
    Port* script = nullptr;
    if (!usable(script)) return false;
    script->written += bytes;
    // Every matching trigger fires, in vector order; replies arrive at once rather than at the
    // next poll, and are garbled at a wrong rate.
    for (const auto& [trigger, reply] : script->replies)
        if (bytes.find(trigger) != std::string::npos) arrive(openPort_, reply);
    return true;
}

std::optional<long> ScriptedSerialPort::baudRate() {
    Port* script = openPortScript();
    if (script == nullptr) {
        fail(NotOpenText);
        return std::nullopt;
    }
    // A vanished port reports its state as unreadable here, not as gone.
    if (script->stateUnreadable || script->vanished) {
        fail(StateUnreadableText);
        return std::nullopt;
    }
    return script->reportedBaud ? *script->reportedBaud : baud_;
}

}  // namespace skyvane
