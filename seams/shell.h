#pragma once
// The desktop's "Open": a document with the application registered for its type, an address
// in the web browser, or a program started with its parameters. Texts are the file system's
// bytes (UTF-8); addresses are plain ASCII.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skyvane {

// Why a text could not be opened, as the opener tells it (UTF-8).
using OpenFailed = std::function<void(const std::string& reason)>;

class Shell {
public:
    virtual ~Shell() = default;
    // onFailure runs at most once, and only when the text could not be opened: nothing
    // registered, no browser, a missing file, no opener at all. It may run before open returns
    // (the opener could not be started) or later from the event loop (the opener gave up).
    virtual void open(const std::string& file, const std::string& parameters,
                      const std::string& workingFolder, OpenFailed onFailure) = 0;
};

// Records what would have been opened; with failWith set, every open fails with that reason.
class RecordingShell final : public Shell {
public:
    struct Call {
        std::string file, parameters, workingFolder;
        bool operator==(const Call&) const = default;
    };
    void open(const std::string& file, const std::string& parameters,
              const std::string& workingFolder, OpenFailed onFailure) override {
        calls.push_back({file, parameters, workingFolder});
        if (failWith && onFailure) onFailure(*failWith);
    }
    std::vector<Call> calls;
    std::optional<std::string> failWith;
};

}  // namespace skyvane
