#pragma once
// The layout check over windows as the system opens them: each new window
// that shows is checked with every page of its page controls shown in turn,
// pictured when KEL_SCREENSHOT_DIR names a folder, and closed. The windows'
// layout tests run on the X server only (suite WindowLayout, CTest
// xcb.WindowLayout.*): its fonts are what the check is about.

#include "LayoutCheck.h"

#include <functional>
#include <string>
#include <vector>

class TCustomForm;

namespace testkit {

class WindowFaults {
public:
    // Runs Open; every window that comes up while it runs and was not up
    // before is checked and then closed (a modal run ends with Cancel).
    // Name tells the windows apart in the pictures' names and the report;
    // Prepare, when given, runs on each such window before it is checked.
    void CheckWhileShown(const std::string& Name, const std::function<void()>& Open,
                         const std::function<void(TCustomForm*)>& Prepare = {});
    // Checks a window that shows already, every page of it; it stays open.
    void CheckShownWindow(const std::string& Name, TCustomForm* Form);
    // The windows checked, by class name.
    const std::vector<std::string>& Checked() const { return FChecked; }
    // Fails the test with every fault found, design faults listed apart.
    void Expect() const;

private:
    std::vector<LayoutFault> FFaults;
    std::vector<LayoutFault> FDesignFaults;
    std::vector<std::string> FChecked;
    std::vector<std::string> FNotShown;
};

}  // namespace testkit
