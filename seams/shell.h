#pragma once
// The desktop's "Open": a document with the application registered for its type, an address
// in the web browser, or a program started with its parameters. Texts are the file system's
// bytes (UTF-8); addresses are plain ASCII.
#include <string>
#include <vector>

namespace skyvane {

class Shell {
public:
    virtual ~Shell() = default;
    // Failures are silent: nothing registered, no browser, a missing file.
    virtual void open(const std::string& file, const std::string& parameters,
                      const std::string& workingFolder) = 0;
};

// Records what would have been opened.
class RecordingShell final : public Shell {
public:
    struct Call {
        std::string file, parameters, workingFolder;
        bool operator==(const Call&) const = default;
    };
    void open(const std::string& file, const std::string& parameters,
              const std::string& workingFolder) override {
        calls.push_back({file, parameters, workingFolder});
    }
    std::vector<Call> calls;
};

}  // namespace skyvane
