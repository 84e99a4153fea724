#pragma once
// A module window with data-entry edits for the offscreen tests of the
// edits, in the work context with recording lookups, recorded dialogs and
// counted beeps.

#include "CGuptaEd.h"
#include "DialogRecorder.h"
#include "FFrmBase.h"
#include "RecordingLookup.h"
#include "WorkContext.h"

#include <memory>
#include <string>
#include <vector>

namespace entrykit {

class EntryForm : public TFrmBase {
public:
    explicit EntryForm(TComponent* AOwner);
    // A data-bound edit of the kind under the last one, in tab order.
    TGuptaEdit* AddEdit(const std::string& Name, TActionCode Kind);
    template <class T>
    T* AddControl(const std::string& Name);
    std::vector<TWinControl*> Controls;
};

template <class T>
T* EntryForm::AddControl(const std::string& Name) {
    T* control = Create<T>(this);
    control->SetName(Name);
    control->SetParent(this);
    control->SetBounds(10, 10 + 30 * static_cast<int>(Controls.size()), 120, 21);
    control->SetTabStop(true);
    Controls.push_back(control);
    return control;
}

// The fixture: the form shown and active, beeps counted.
class EntryTest : public testkit::WorkContextTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Shows the form and gives the first control the focus.
    void ShowForm();
    TWinControl* Focused() const;

    testkit::RecordingLookups Lookups;
    testkit::DialogRecorder Dialogs;
    std::vector<unsigned> Beeps;
    std::unique_ptr<EntryForm> Form;
};

}  // namespace entrykit
