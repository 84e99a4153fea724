/*
 * Sets up and takes down the form the edit tests type into; controls are added between SetUp and
 * ShowForm, so that the first can take the focus.
 */
#include "EntryFormKit.h"

#include "GuiDriver.h"
#include "WinSound.h"

namespace entrykit {

EntryForm::EntryForm(TComponent* AOwner) : TFrmBase(AOwner, 83) { SetBounds(0, 0, 400, 300); }

TGuptaEdit* EntryForm::AddEdit(const std::string& Name, TActionCode Kind) {
    auto* edit = AddControl<TGuptaEdit>(Name);
    edit->SetActionCode(Kind);
    return edit;
}

void EntryTest::SetUp() {
    WorkContextTest::SetUp();
    SetMessageBeepListener([this](unsigned type) { Beeps.push_back(type); });
    Form.reset(Create<EntryForm>(nullptr));
}

void EntryTest::TearDown() {
    Form.reset();
    // The listener holds this fixture's pointer, so it must not outlive the fixture.
    SetMessageBeepListener(nullptr);
    WorkContextTest::TearDown();
}

void EntryTest::ShowForm() {
    testkit::ShowActive(Form.get());
    // With no controls, front() would be undefined behaviour.
    if (!Form->Controls.empty())
        Form->Controls.front()->SetFocus();
    testkit::ProcessEvents();
}

TWinControl* EntryTest::Focused() const { return Form->ActiveControl(); }

}  // namespace entrykit
