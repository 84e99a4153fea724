#pragma once
// A check of a window's layout as it is drawn: every visible caption of a
// label, button, check box, radio button, group box and page tab fits the
// room its control paints it in (labels that size themselves aside), no two
// labels of one parent run their texts together, no visible control lies
// outside its parent's client area, and no button or caption is covered by
// a sibling drawn above it. Every page of a page control is looked at,
// shown or not; a notebook's shown page only. A label that paints no
// background counts by its text, not its box.

#include <string>
#include <vector>

class TControl;
class TWinControl;

namespace testkit {

enum class LayoutFaultKind { CaptionCut, RunTogether, Covered, Outside, TabsHidden };

struct LayoutFault {
    LayoutFaultKind Kind;
    // The window's class name and the control's name path from it.
    std::string Window;
    std::string Control;
    // What was measured, in pixels.
    std::string Detail;
    // Set when the fault is one the window's own design makes: the reason.
    std::string DesignNote;
};

// A fault the design of a window itself makes, so that the window shows it
// on the original too: the check names it and does not count it.
struct LayoutDesignFault {
    const char* Window;
    const char* Control;
    LayoutFaultKind Kind;
    const char* Note;
};

struct LayoutReport {
    std::vector<LayoutFault> Faults;
    std::vector<LayoutFault> DesignFaults;
    bool Clean() const { return Faults.empty(); }
};

// The faults of the window (a form, or any control with its children).
LayoutReport CheckLayout(TWinControl* window);
// The same with further design faults besides the known ones.
LayoutReport CheckLayout(TWinControl* window, const std::vector<LayoutDesignFault>& designFaults);

// The design faults the check knows of.
const std::vector<LayoutDesignFault>& KnownDesignFaults();

// One line a fault: kind, window, control, measure (and the design note).
std::string Describe(const std::vector<LayoutFault>& faults);
const char* KindName(LayoutFaultKind kind);

}  // namespace testkit
