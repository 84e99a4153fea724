// The bar-code reader's settings screen on the work database of the engine.

#include "CGuptaEd.h"
#include "ConfigScreenKit.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "Timers.h"
#include "cConfig.h"
#include "cCtecka.h"
#include "fCfgSc33.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <string>

namespace {

using testkit::ConfigScreenTest;
using testkit::WhileShown;

// Opens the reader's settings screen modally and checks how its six boxes and its check box match
// the stored settings. A test may first store a text with StoreSettings, then calls Open with an
// answer that works on the shown screen, and afterwards compares the store and what the answer
// copied out. The settings are six list positions joined by commas, in the order of the boxes:
// "1,6,3,0,0,1" is shown as COM 2, 9600, 8, no parity, 1 and Xon / Xoff.
class ReaderScreen : public ConfigScreenTest {
protected:
    // The screen lives only for the length of this call, so Answer has to copy what the test needs
    // later. It must also close the screen, since ShowModal does not return before that.
    bool Open(const std::function<void(TfrmCfgSc33*)>& Answer) {
        const TUniquePtr<TfrmCfgSc33> screen(Create<TfrmCfgSc33>(nullptr, 26, 421, "PDU", 24, "R1", "OPERAC", "01",
                                                                 "02", "", "", TConfigScreenChanged{}));
        return WhileShown<TfrmCfgSc33>([&] { screen->ShowModal(); }, Answer);
    }
    // The texts the six boxes show, joined by "|".
    static std::string Shown(TfrmCfgSc33* Screen) {
        std::string shown;
        bool first = true;
        for (TComboBox* box : Screen->SettingBoxes()) {
            // A box without a selection has index -1 and gives "?", which keeps it apart from the
            // port list's tenth item, whose text is empty.
            const int index = box->ItemIndex();
            shown += std::string(first ? "" : "|") + (index >= 0 ? box->Items()->Strings(index) : "?");
            first = false;
        }
        return shown;
    }
    static void StoreSettings(const std::string& Text) {
        Config()->ParamEx(&IDG330, 0, "", 0, "", "", "", "", "", "").SetAsString(Text);
    }
};

TEST_F(ReaderScreen, NothingStoredShowsTheDefaultsUnderItsOwnCaption) {
    std::string shown, caption, ports, parities;
    // Both flags start as the opposite of what is expected, so they cannot pass unless the answer
    // has set them.
    bool attached = true, readOnly = false;
    int help = 0;
    ASSERT_TRUE(Open([&](TfrmCfgSc33* screen) {
        shown = Shown(screen);
        caption = screen->Caption();
        attached = screen->chkCtecka->Checked();
        readOnly = screen->edCK->ReadOnly();
        for (TComboBox* box : {screen->cbC, screen->cbP}) {
            std::string& items = box == screen->cbC ? ports : parities;
            for (int i = 0; i < box->Items()->Count(); ++i)
                items += "[" + box->Items()->Strings(i) + "]";
        }
        screen->GetHelpIdm(help);
        testkit::Escape(screen->cbC);
    }));
    EXPECT_EQ(shown, "COM 2 |9600|8|žádná|1|Xon / Xoff");
    EXPECT_EQ(caption, "Nastavení čtečky");
    EXPECT_FALSE(attached);
    EXPECT_TRUE(readOnly);
    // The spaces after some names belong to the items, and the empty tenth item is a real one, at
    // index 9.
    EXPECT_EQ(ports, "[COM 1][COM 2 ][COM 3][COM 4 ][COM 5][COM 6][COM 7][COM 8][COM 9][]");
    EXPECT_EQ(parities, "[žádná][lichá ][sudá][značená][mezerová]");
    EXPECT_EQ(help, 513);
    EXPECT_EQ(StoredRows(&IDG330), 0);
}

TEST_F(ReaderScreen, OkHandsTheSixIndexesAndTheFlagToTheReader) {
    ASSERT_TRUE(Open([](TfrmCfgSc33* screen) {
        // Index 8 is 19200 and index 2 is the hardware handshake; the other four boxes keep their
        // defaults, which gives "1,8,3,0,0,2".
        screen->cbB->SetItemIndex(8);
        screen->cbT->SetItemIndex(2);
        testkit::Click(screen->chkCtecka);
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(StoredText(&IDG330), "1,8,3,0,0,2");
    EXPECT_EQ(StoredText(&IDG329), "A");
    // The running reader takes the flag at once, not only the store.
    EXPECT_TRUE(Config()->Reader->Enabled);
    std::string shown;
    ASSERT_TRUE(Open([&](TfrmCfgSc33* screen) {
        shown = Shown(screen);
        EXPECT_TRUE(screen->chkCtecka->Checked());
        testkit::Click(screen->btnCancel);
    }));
    EXPECT_EQ(shown, "COM 2 |19200|8|žádná|1|Hardwarové");
}

TEST_F(ReaderScreen, TheDefaultsButtonsStoreTheDefaultsAndOnlyOneShowsThem) {
    // Differs from the defaults in each of the six places, so a box that was or was not reset can
    // be told apart.
    StoreSettings("3,2,0,4,2,0");
    std::string stored, afterUse, afterRestore;
    ASSERT_TRUE(Open([&](TfrmCfgSc33* screen) {
        stored = Shown(screen);
        testkit::Click(screen->btnPouzit);
        afterUse = Shown(screen);
        testkit::Click(screen->btnCancel);
    }));
    EXPECT_EQ(stored, "COM 4 |600|5|mezerová|2|Žadné");
    // The first button writes the defaults but leaves the boxes showing the old settings.
    EXPECT_EQ(afterUse, stored);
    EXPECT_EQ(StoredText(&IDG330), "1,6,3,0,0,1") << "Cancel keeps what the button stored";

    // Stored again because the first button has already written the defaults; without this the
    // last check would pass even if the second button stored nothing.
    StoreSettings("3,2,0,4,2,0");
    ASSERT_TRUE(Open([&](TfrmCfgSc33* screen) {
        testkit::Click(screen->btnObnovit);
        afterRestore = Shown(screen);
        testkit::Escape(screen->cbC);
    }));
    EXPECT_EQ(afterRestore, "COM 2 |9600|8|žádná|1|Xon / Xoff");
    EXPECT_EQ(StoredText(&IDG330), "1,6,3,0,0,1");
}

// A stored settings text that does not read as six items of the boxes shows
// the defaults, and OK stores a text of six such items.
TEST_F(ReaderScreen, ABadStoredTextShowsTheDefaultsAndOkStoresOneThatReads) {
    // The first seven fail on their form: empty, too few or too many items, letters, semicolons,
    // or nothing after the last comma. The others have six numbers but leave a box's range: port
    // 10 where the last index is 9, or parity 5 where the last is 4.
    const char* const bad[] = {
        "",              "1,2,3",         "a,b,c,d,e,f",   "1,6,3,0,0",          "1,6,3,0,0,1,0",
        "1;6;3;0;0;1",   "1,6,3,0,0,",    "10,6,3,0,0,1",  "-1,-1,-1,-1,-1,-1",  "1,13,3,0,0,1",
        "1,6,4,0,0,1",   "1,6,3,5,0,1",   "1,6,3,0,3,3",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        StoreSettings(text);
        const testkit::ScopedWorkContext session(TestContext());  // nothing read yet
        std::string shown;
        ASSERT_TRUE(Open([&](TfrmCfgSc33* screen) {
            shown = Shown(screen);
            testkit::Click(screen->btnOk);
        }));
        EXPECT_EQ(shown, "COM 2 |9600|8|žádná|1|Xon / Xoff");
        const std::string stored = StoredText(&IDG330);
        EXPECT_EQ(stored, "1,6,3,0,0,1");
        TReaderSettings read{};
        // What OK stored must also get through the parser, not just equal the expected text.
        EXPECT_NO_THROW(ParseReaderSettings(stored, read));
    }
    // The empty tenth port is an item of its box: kept as stored.
    StoreSettings("9,6,3,0,0,1");
    const testkit::ScopedWorkContext session(TestContext());
    std::string shown;
    ASSERT_TRUE(Open([&](TfrmCfgSc33* screen) {
        shown = Shown(screen);
        testkit::Escape(screen->cbC);
    }));
    // The text begins with "|" because the port's own text is empty; a refused setting would have
    // shown COM 2 here.
    EXPECT_EQ(shown, "|9600|8|žádná|1|Xon / Xoff");
}

// The test field keeps a read code five seconds from the first code; a
// second code replaces it and does not start the time again.
TEST_F(ReaderScreen, AReadCodeStaysFiveSecondsFromTheFirstCode) {
    std::string first, second;
    qint64 clearedAfter = -1;
    Cardinal interval = 0;
    ASSERT_TRUE(Open([&](TfrmCfgSc33* screen) {
        interval = screen->Timer1->Interval();
        QElapsedTimer clock;
        // Started just before the first code, so the times below count from that code and not from
        // the opening of the screen.
        clock.start();
        Config()->DispatchBarcode("8594000123456");
        first = screen->edCK->GetText();
        // Pumping lets the screen's timer run while the test waits; a plain sleep would hold it
        // up.
        while (clock.elapsed() < 3000)
            testkit::Pump(50);
        Config()->DispatchBarcode("8594000999999");
        second = screen->edCK->GetText();
        // The limit of 12 seconds ends the wait if the field is never cleared. In that case
        // clearedAfter stays -1 and the lower bound below fails.
        while (!screen->edCK->GetText().empty() && clock.elapsed() < 12000)
            testkit::Pump(20);
        if (screen->edCK->GetText().empty())
            clearedAfter = clock.elapsed();
        EXPECT_FALSE(screen->Timer1->Enabled());
        testkit::Escape(screen->cbC);
    }));
    EXPECT_EQ(interval, 5000u);
    EXPECT_EQ(first, "8594000123456");
    EXPECT_EQ(second, "8594000999999");
    EXPECT_GE(clearedAfter, 5000);
    // The second code comes after about 3 seconds, so a restarted timer would clear the field at
    // about 8 seconds. The bound of 7900 lies just below that and leaves room for a slow machine.
    EXPECT_LT(clearedAfter, 7900) << "the second code must not start the five seconds again";
}

}  // namespace
