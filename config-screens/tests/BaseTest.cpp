// The screen base: the flag texts read and written under the screen's
// address, and one flag row read under its own guard.

#include "ConfigScreenKit.h"
#include "DialogRecorder.h"
#include "ExtCtrls.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

using testkit::ConfigScreenTest;
using testkit::ScreenAddress;

// Used as the address's IDM, as both leading numbers of the screen's constructor and in the direct
// Param calls, so that a text stored by a test is the one the screen reads.
constexpr int kFlagGroup = 5113;
const ScreenAddress kFlagAddress{.IDM = kFlagGroup};

// A flag screen of three rows; the middle one is the row a test spoils.
class FlagScreen : public TfrmCfgBase {
public:
    FlagScreen() : TfrmCfgBase(nullptr, kFlagGroup, kFlagGroup, "", -1, "", "", "", "", "", "", {}) {
        // Two boxes a row: i % 2 picks the column and i / 2 the line, so box 3 lands at left 18 +
        // 29 = 47 and top 46 + 22 = 68.
        for (std::size_t i = 0; i < Boxes.size(); ++i)
            Boxes[i] = PlaceControl<TCheckBox>(this, pnBase, ("chk" + std::to_string(i)).c_str(),
                                               18 + 29 * static_cast<int>(i % 2), 46 + 22 * static_cast<int>(i / 2),
                                               15, 17);
    }
    // Each row goes through its own LoadFlagRow call with its two boxes, row 1 with Boxes[2] and
    // Boxes[3], so trouble in one row need not stop the loop.
    void LoadValues() override {
        for (std::size_t row = 0; row < kRows.size(); ++row)
            LoadFlagRow(kRows[row], Boxes[2 * row], Boxes[2 * row + 1]);
    }
    void OkAction() override {
        for (std::size_t row = 0; row < kRows.size(); ++row)
            WriteFlags(kRows[row], Boxes[2 * row]->Checked(), Boxes[2 * row + 1]->Checked());
        // The base's OK handling runs after the three rows have been written.
        TfrmCfgBase::OkAction();
    }
    // One letter a box in the order of Boxes, so each pair of letters is one row: "ANANNN" reads
    // AN, AN, NN.
    std::string Shown() const {
        std::string shown;
        for (TCheckBox* box : Boxes)
            shown += box->Checked() ? 'A' : 'N';
        return shown;
    }

    static constexpr std::array<PIDG, 3> kRows = {&IDG11012, &IDG11013, &IDG11014};
    // Row r uses Boxes[2 * r] and Boxes[2 * r + 1]; the size has to stay twice that of kRows.
    std::array<TCheckBox*, 6> Boxes{};
};

class ScreenBase : public ConfigScreenTest {};

// Positions count from 1. One screen serves all cases while the stored text changes under it, so
// ReadFlag has to see the text of the moment and not one kept from an earlier call.
TEST_F(ScreenBase, ReadFlagAnswersTheFlagAtAPositionAndBadValuePastTheText) {
    struct Case {
        const char* Stored;
        int Position;
        std::optional<bool> Flag;  // empty: "Bad value"
    };
    const Case cases[] = {
        {"AN", 1, true}, {"AN", 2, false}, {"AN", 3, std::nullopt}, {"NA", 2, true}, {"", 1, std::nullopt},
        {"A", 2, std::nullopt},
    };
    const TUniquePtr<FlagScreen> screen(Create<FlagScreen>());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Stored) + " " + std::to_string(c.Position));
        StoreString(&IDG11013, kFlagAddress, c.Stored);
        // Makes sure the text arrived under the address before ReadFlag is judged on it; otherwise
        // a failed store would look like a wrong flag.
        ASSERT_EQ(Config()->Param(&IDG11013, kFlagGroup, "", -1, "", "").GetAsString(), c.Stored);
        if (c.Flag) {
            EXPECT_EQ(screen->ReadFlag(&IDG11013, c.Position), *c.Flag);
            continue;
        }
        // Three ways to fail are told apart: no exception at all, an EKel, and another Exception
        // with the wrong message. The EKel handler has to stay ahead of the general one so that it
        // is tried first.
        try {
            screen->ReadFlag(&IDG11013, c.Position);
            ADD_FAILURE() << "no error";
        } catch (const EKel&) {
            ADD_FAILURE() << "the system's own error instead of the run time's";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Bad value");
        }
    }
}

// True is written as "A" and false as "N", the first flag first. Each call replaces the text of
// the one before, and the last two use mirrored flags, so swapped positions would show.
TEST_F(ScreenBase, WriteFlagsStoresTheTwoFlagsAsText) {
    const TUniquePtr<FlagScreen> screen(Create<FlagScreen>());
    screen->WriteFlags(&IDG11013, false, false);
    EXPECT_EQ(StoredText(&IDG11013), "NN");
    screen->WriteFlags(&IDG11013, true, false);
    EXPECT_EQ(StoredText(&IDG11013), "AN");
    screen->WriteFlags(&IDG11013, false, true);
    EXPECT_EQ(StoredText(&IDG11013), "NA");
}

// A short row shows its default and is told once; the rows after it load,
// so that OK writes back what they hold.
TEST_F(ScreenBase, AShortFlagRowShowsItsDefaultAndTheRowsAfterItLoad) {
    StoreString(&IDG11012, kFlagAddress, "");
    StoreString(&IDG11013, kFlagAddress, "A");
    StoreString(&IDG11014, kFlagAddress, "NN");
    // Has to exist before the screen is created and shown, because the box comes up while the rows
    // load.
    testkit::DialogRecorder dialogs;
    std::string shown;
    const TUniquePtr<FlagScreen> screen(Create<FlagScreen>());
    ASSERT_TRUE(testkit::WhileShown<FlagScreen>([&] { screen->ShowModal(); },
                                                [&](FlagScreen* s) {
                                                    // Copied out before the click, since OK ends the run
                                                    // of the screen.
                                                    shown = s->Shown();
                                                    testkit::Click(s->btnOk);
                                                }));
    // Defaults "AN" of both short rows, then the stored "NN".
    EXPECT_EQ(shown, "ANANNN");
    // An ASSERT, because the next line indexes the first box.
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    // The box's text ends with a full stop, which the exception's message in the ReadFlag test
    // does not have.
    EXPECT_EQ(dialogs.Boxes()[0].Text, "Bad value.");
    EXPECT_EQ(StoredText(&IDG11014), "NN");
    // OK writes what the boxes show, so the stored "A" has become the default "AN" that was
    // displayed in its place.
    EXPECT_EQ(Config()->Param(&IDG11013, kFlagGroup, "", -1, "", "").GetAsString(), "AN");
}

TEST_F(ScreenBase, TheScreensFrameAndButtons) {
    const TUniquePtr<FlagScreen> screen(Create<FlagScreen>());
    EXPECT_EQ(screen->Idm(), ConfigScreenIdm);
    EXPECT_EQ(screen->Caption(), "Konfigurace");
    EXPECT_EQ(screen->BorderStyle(), bsDialog);
    EXPECT_EQ(screen->Position(), poScreenCenter);
    EXPECT_EQ(screen->ClientWidth(), 460);
    EXPECT_EQ(screen->ClientHeight(), 364);
    EXPECT_EQ(screen->pnBottom->Align(), alBottom);
    EXPECT_EQ(screen->pnBottom->Height(), 30);
    EXPECT_EQ(screen->pnBottomRight->Align(), alRight);
    EXPECT_EQ(screen->pnBottomRight->Width(), 200);
    // OK spans 63 to 128 and Cancel 130 to 195, which leaves two pixels between them.
    EXPECT_EQ(screen->btnOk->BoundsRect(), Bounds(63, 1, 65, 25));
    EXPECT_EQ(screen->btnOk->ActionCode(), TBtnActionCode::bacOK_bmp);
    EXPECT_EQ(screen->btnOk->Hint(), "<Ctrl>+<Enter>");
    EXPECT_EQ(screen->btnCancel->BoundsRect(), Bounds(130, 1, 65, 25));
    EXPECT_EQ(screen->btnCancel->ActionCode(), TBtnActionCode::bacStornoBmp);
    EXPECT_EQ(screen->btnCancel->Hint(), "<Esc>");
    EXPECT_EQ(screen->pnBase->Align(), alClient);
    // The client-aligned panel gets the height the bottom panel leaves: 364 - 30 = 334.
    EXPECT_EQ(screen->pnBase->Height(), 364 - 30);
}

}  // namespace
