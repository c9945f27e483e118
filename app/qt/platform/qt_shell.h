#pragma once
// The desktop's "Open" on Linux: documents and addresses through xdg-open, a program with its
// switches started directly, each with an argument list. Never through a command shell, so
// nothing in a text can change what runs.
#include <sys/types.h>

#include <QTimer>
#include <chrono>
#include <string>
#include <vector>

#include "seams/shell.h"

namespace skyvane {

class QtShell final : public Shell {
public:
    // xdg-open tells by its exit status whether it found something to open the text with. One
    // still running after `settle` has handed the text to a program that shows it (a browser it
    // waits for), so a later end is that program's and no longer reported.
    explicit QtShell(std::chrono::milliseconds settle = std::chrono::seconds(10));
    // Started programs are left running; they belong to the user now.
    ~QtShell() override;

    void open(const std::string& file, const std::string& parameters, const std::string& workingFolder,
              OpenFailed onFailure) override;

private:
    struct Started {
        pid_t pid;
        std::chrono::steady_clock::time_point at;
        OpenFailed onFailure;  // empty once nothing is to be reported any more
    };
    void collectEnded();

    std::chrono::milliseconds settle_;
    std::vector<Started> started_;
    QTimer poll_;
};

}  // namespace skyvane
