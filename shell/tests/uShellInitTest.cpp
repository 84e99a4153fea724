// The shell's start hands the grid's refused values to the controls' bubble.
#include "uShellInit.h"

#include "DialogRecorder.h"
#include "Forms.h"
#include "Grids_.h"
#include "StdCtrls.h"
#include "ShippedTexts.h"
#include "cHint.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Drives the grid's show and hide calls against a real edit on a shown form, reading the controls'
// bubble after each.
TEST(ShellStart, TheGridsRefusedValueShowsTheControlsBubbleAndHidesIt) {
    testkit::DialogRecorder boxes;
    const testkit::ShippedTexts texts;
    TUniquePtr<TForm> form = CreateUnique<TForm>(nullptr);
    form->SetBounds(40, 40, 400, 200);
    // The form passed as owner frees the edit, so the bare new needs no delete.
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 120, 21);
    form->Show();

    InstallGridHintBubble();
    ShowGridHintBubble(edit, hbNumber);
    // Kept in a local because the hide call below ends the state being tested.
    const bool shown = HintBubble() != nullptr;
    HideGridHintBubble();
    const bool hidden = HintBubble() == nullptr;
    // No local object holds the hooks, so they are emptied by hand before the form goes.
    SetGridHintBubbleHooks({});

    EXPECT_TRUE(shown);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
