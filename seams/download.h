#pragma once
// The file download: one fresh fetch of an address into a file. The program fetches over
// HTTP(S); tests serve files from a loopback server or script the answers.
#include <string>

namespace skyvane {

// Why the latest fetch failed, as far as the fetching side can tell.
struct FetchFailure {
    enum class Kind {
        None,         // it did not fail, or the reason is not known
        NoNetwork,    // no network is reachable at all
        UnknownHost,  // the server's name does not resolve
        NoAnswer,     // the server refused the connection or did not answer in time
        HttpError,    // the server answered with an error status
        Unusable,     // the answer could not be used (too big, cut short, not what was asked for)
    };
    Kind kind = Kind::None;
    std::string host;
    int status = 0;  // the HTTP status of an HttpError
};

class Download {
public:
    virtual ~Download() = default;
    // Fetches url into the file at target, creating or replacing it. True only when the server
    // answered with success and its whole answer is in the file; on false nothing is written.
    // Never answered from a cache, and returns within a bounded time.
    virtual bool fetch(const std::string& url, const std::string& target) = 0;
    // Why the latest fetch returned false.
    virtual FetchFailure lastFailure() const { return {}; }
};

}  // namespace skyvane
