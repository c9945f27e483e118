#pragma once
// The file download: one fresh fetch of an address into a file. The program fetches over
// HTTP(S); tests serve files from a loopback server or script the answers.
#include <string>

namespace skyvane {

class Download {
public:
    virtual ~Download() = default;
    // Fetches url into the file at target, creating or replacing it. True only when the server
    // answered with success and its whole answer is in the file; on false nothing is written.
    // Never answered from a cache, and returns within a bounded time.
    virtual bool fetch(const std::string& url, const std::string& target) = 0;
};

}  // namespace skyvane
