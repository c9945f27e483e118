#pragma once
// A gpsd as the far end of a port. Where gpsd owns the receiver, it hands the receiver's raw
// NMEA sentences to a client on TCP after ?WATCH={"enable":true,"nmea":true}; its own JSON
// reports are left out here, so what comes out is what the receiver sent on its line.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skyvane {

inline constexpr std::string_view GpsdScheme = "gpsd://";
inline constexpr int DefaultGpsdPort = 2947;

struct GpsdAddress {
    std::string host;
    int port = DefaultGpsdPort;
};

// "gpsd://HOST[:PORT]", an IPv6 host in brackets; nullopt for anything else.
std::optional<GpsdAddress> parseGpsdAddress(std::string_view entry);
// Where the gpsd entry that begins at start in a ":"-separated list ends: the position of the
// ":" after it, or the list's size.
std::size_t gpsdEntryEnd(std::string_view list, std::size_t start);
// True when a gpsd greets within timeoutMs at that address.
bool gpsdAnswers(const GpsdAddress& address, int timeoutMs = 500);

class GpsdLink {
public:
    GpsdLink() = default;
    ~GpsdLink() { close(); }
    GpsdLink(const GpsdLink&) = delete;
    GpsdLink& operator=(const GpsdLink&) = delete;

    // Connects, waiting at most connectMs, and asks for the raw sentences. False, with *why
    // saying what went wrong, when no gpsd could be reached.
    bool open(const GpsdAddress& address, std::string* why, int connectMs = 1000);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // Takes in what arrived and counts the bytes of the whole sentences ready. Sentences that
    // arrived before gpsd went away are handed out first; after them nullopt.
    std::optional<int> waiting();
    // Hands out at most limit bytes (0: all) of the sentences ready; nullopt as for waiting().
    std::optional<std::string> take(std::size_t limit);
    // Drops everything received so far, including the rest of a sentence under way.
    bool discard();

private:
    void pull();
    void sortLines(std::string_view bytes);

    int fd_ = -1;
    bool gone_ = false;
    bool skipLine_ = false;  // the rest of the line under way is not handed out
    std::string line_;       // the line under way
    std::string ready_;      // whole sentences, each with its line end
};

}  // namespace skyvane
