#pragma once
// What the program around the conductor provides: the layout of the window's controls, its
// other windows, the power hook and the end of the process. The window program fills it in;
// tests record what the conductor asks of it. Every call does nothing by default.
#include <string>

namespace skyvane {

class ProgramShell {
public:
    virtual ~ProgramShell() = default;

    // `OrdneControls`: every control placed from its proportions, the instruments redrawn.
    virtual void OrdneControls() {}

    // The end of the program, in End's order.
    virtual void closeOtherWindows() {}
    virtual bool innerWidthChangedSinceLayout() { return false; }
    virtual void closeFiles() {}
    virtual void closeMainWindow() {}
    virtual void endProgram() {}

    // The window procedure that takes the power events.
    virtual void HookMainWindow() {}
    virtual void UnhookMainWindow() {}

    // The info dialog `Form2`, and the notice `Form3` with the hourglass during the update check.
    virtual void showInfoDialog(const std::string& infoText) { (void)infoText; }
    virtual void showUpdateNotice() {}
    virtual void hideUpdateNotice() {}
};

}  // namespace skyvane
