#pragma once
// The desktop's "Open" on Linux: documents and addresses through QDesktopServices (xdg-open
// behind it), a program with its switches started directly with an argument list. Never
// through a command shell, so nothing in a text can change what runs.
#include "seams/shell.h"

namespace skyvane {

class QtShell final : public Shell {
public:
    void open(const std::string& file, const std::string& parameters, const std::string& workingFolder) override;
};

}  // namespace skyvane
