// The layout check on a window made with one fault of each kind it finds:
// a cut label and check box, a group box caption, a button outside its
// panel, a label whose text passes its window's edge, a button under a
// panel, two labels run together.

#include "ExtCtrls.h"
#include "Forms.h"
#include "GuiDriver.h"
#include "LayoutCheck.h"
#include "PlaceControl.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

using testkit::LayoutFaultKind;

// A small window with one fault of each kind and, beside each, a control of
// the same kind that fits.
class FaultyWindow : public TForm {
public:
    // The numbers after each name are left, top, width and height in pixels, relative to the
    // parent. The tests find faults by the names given here, so a renamed control must be renamed
    // there too.
    explicit FaultyWindow(TComponent* owner) : TForm(owner) {
        SetName("FaultyWindow");
        SetClientWidth(300);
        SetClientHeight(200);
        Fits = PlaceControl<TLabel>(this, this, "lFits", 8, 8, 120, 13);
        // With auto-size on, a label would take its width from the caption and could not be cut.
        Fits->SetAutoSize(false);
        Fits->SetCaption("Název");
        // Thirty pixels are far too few for this caption; the first test later widens the label to
        // 180.
        Cut = PlaceControl<TLabel>(this, this, "lCut", 8, 28, 30, 13);
        Cut->SetAutoSize(false);
        Cut->SetCaption("Zadané hodnoty zapsat do všech");
        Box = PlaceControl<TCheckBox>(this, this, "chkCut", 8, 48, 60, 17);
        Box->SetCaption("párování skupin s více než 2 položkami");
        BoxFits = PlaceControl<TCheckBox>(this, this, "chkFits", 8, 68, 120, 17);
        BoxFits->SetCaption("částka");
        Panel = PlaceControl<TPanel>(this, this, "pnSmall", 200, 150, 90, 30);
        // Lies in the panel, not directly in the window: top 10 plus height 25 ends at 35, past
        // the panel's height of 30. The check reports it under the path pnSmall.btnOutside.
        Outside = PlaceControl<TButton>(this, Panel, "btnOutside", 8, 10, 75, 25);
        Outside->SetCaption("OK");
        Under = PlaceControl<TButton>(this, this, "btnUnder", 120, 100, 75, 25);
        Under->SetCaption("Storno");
        // The button spans 120 to 195 across and 100 to 125 down, this panel 110 to 190 and 115 to
        // 145. They share 70 by 10 pixels, and the panel, made later, lies on top.
        Status = PlaceControl<TPanel>(this, this, "pnOver", 110, 115, 80, 30);
        Group = PlaceControl<TGroupBox>(this, this, "gbCut", 8, 150, 40, 40);
        Group->SetCaption("Omezení výběru");
        Skupina = PlaceControl<TLabel>(this, this, "lSkupina", 8, 100, 40, 13);
        Skupina->SetCaption("Skupina");
        // Starts at 46, while lSkupina as placed runs from 8 to 48, so the two captions meet.
        Cleneni = PlaceControl<TLabel>(this, this, "lCleneni", 46, 100, 40, 13);
        Cleneni->SetCaption("Členění");
        // Boxes past the edge: only the text of the second is past it.
        BoxPast = PlaceControl<TLabel>(this, this, "lBoxPast", 200, 8, 150, 13);
        // The box ends at 350 in a client area 300 wide, but the short caption begins at 200 and
        // stops before the edge. The check must stay silent here.
        BoxPast->SetAutoSize(false);
        BoxPast->SetCaption("IČO");
        // Only 20 pixels remain between the label's left edge and the window's, too few for the
        // text; moved to 230 it has 70.
        TextPast = PlaceControl<TLabel>(this, this, "lTextPast", 280, 28, 60, 13);
        TextPast->SetAutoSize(false);
        TextPast->SetCaption("Číslo účtu");
    }
    TLabel* Fits;
    TLabel* Cut;
    TCheckBox* Box;
    TCheckBox* BoxFits;
    TPanel* Panel;
    TButton* Outside;
    TButton* Under;
    TPanel* Status;
    TGroupBox* Group;
    TLabel* Skupina;
    TLabel* Cleneni;
    TLabel* BoxPast;
    TLabel* TextPast;
};

TEST(WindowLayout, TheCheckFindsEachFaultOfAWindowMadeWithThemAndNothingElse) {
    if (!testkit::OnXServer())
        GTEST_SKIP() << "the check looks at windows as the X server draws them";
    TUniquePtr<FaultyWindow> window(new FaultyWindow(Application));
    testkit::ShowActive(window.get());
    const testkit::LayoutReport report = testkit::CheckLayout(window.get());
    std::set<std::pair<std::string, LayoutFaultKind>> found;
    for (const testkit::LayoutFault& f : report.Faults)
        found.insert({f.Control, f.Kind});
    const std::set<std::pair<std::string, LayoutFaultKind>> expected = {
        {"lCut", LayoutFaultKind::CaptionCut},        {"chkCut", LayoutFaultKind::CaptionCut},
        {"pnSmall.btnOutside", LayoutFaultKind::Outside}, {"btnUnder", LayoutFaultKind::Covered},
        {"gbCut", LayoutFaultKind::CaptionCut},       {"lSkupina", LayoutFaultKind::RunTogether},
        {"lTextPast", LayoutFaultKind::Outside},
    };
    EXPECT_EQ(found, expected) << testkit::Describe(report.Faults);
    // The set above swallows duplicates, so the count is compared as well: a fault reported twice
    // would show only here.
    EXPECT_EQ(report.Faults.size(), expected.size()) << testkit::Describe(report.Faults);

    // Mended, the same window is clean.
    window->Cut->SetWidth(180);
    // Each of these changes undoes one fault. The panel's new height of 40 holds the button that
    // ends at 35, and the covering panel's new top of 130 clears the button that ends at 125.
    window->Box->SetWidth(230);
    window->Panel->SetHeight(40);
    window->Status->SetTop(130);
    window->Group->SetWidth(100);
    window->Cleneni->SetLeft(60);
    window->TextPast->SetLeft(230);
    // The check looks at the window as drawn, so the changes have to take effect before it runs
    // again.
    testkit::Pump();
    const testkit::LayoutReport mended = testkit::CheckLayout(window.get());
    EXPECT_TRUE(mended.Clean()) << testkit::Describe(mended.Faults);
}

TEST(WindowLayout, TheCheckNamesAFaultTheWindowsOwnDesignMakesWithoutCountingIt) {
    if (!testkit::OnXServer())
        GTEST_SKIP() << "the check looks at windows as the X server draws them";
    TUniquePtr<FaultyWindow> window(new FaultyWindow(Application));
    testkit::ShowActive(window.get());
    // The entry names window, control and kind. The fault it fits must leave Faults and turn up in
    // DesignFaults with the note, so a known fault stays visible without failing a check.
    const testkit::LayoutReport report = testkit::CheckLayout(
        window.get(), {{.Window = "FaultyWindow", .Control = "lCut", .Kind = LayoutFaultKind::CaptionCut,
                        .Note = "made so for the test"}});
    for (const testkit::LayoutFault& f : report.Faults)
        EXPECT_NE(f.Control, "lCut");
    ASSERT_EQ(report.DesignFaults.size(), 1u);
    EXPECT_EQ(report.DesignFaults[0].Control, "lCut");
    EXPECT_EQ(report.DesignFaults[0].DesignNote, "made so for the test");
}

}  // namespace
