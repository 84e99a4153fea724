// The transfer settings panels hosted on a test form, and the folder
// chooser of the external one.

#include "CGuptaEd.h"
#include "ConfigScreenKit.h"
#include "DialogRecorder.h"
#include "ExtCtrls.h"
#include "FileCtrl.h"
#include "Forms.h"
#include "KelErrorCode.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "TempDir.h"
#include "VclKey.h"
#include "cConfig.h"
#include "dlgPath.h"
#include "fCfgPRE.h"
#include "uSqlBuild.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using testkit::ConfigScreenTest;

// Hosts one panel at a time, or two in a row, on a shown form. Form owns the window through the
// smart pointer, while Sheet and Button are plain pointers to controls placed on it, so they must
// not be used once Form is gone. Sheet takes the panel and Button is handed to it for linking with
// the stock edit.
class TransferPanels : public ConfigScreenTest {
protected:
    void SetUp() override {
        ConfigScreenTest::SetUp();
        Form.reset(Create<TForm>(nullptr));
        Form->SetBounds(0, 0, 470, 520);
        Sheet = PlaceControl<TPanel>(Form.get(), Form.get(), "ts4", 0, 0, 460, 480);
        Button = PlaceControl<TKelSpeedButton>(Form.get(), Form.get(), "btnCis", 0, 485, 25, 25);
        Form->Show();
    }
    // Reaches the stored parameter directly, past the panel, so a test can plant a text before
    // Load and compare what Save wrote.
    static TConfigOvl& Stored(PIDG Descriptor) { return Config()->Param(Descriptor, 0, "PRE", -1, "", ""); }
    // Joins each count with its lock state, in the order of edPZ, so one comparison covers both.
    // "6r 20w " means a first count of 6 that is read-only and a second of 20 that can be edited.
    static std::string Counts(TfrmCfgPRE* Panel) {
        std::string counts;
        for (TGuptaEdit* edit : Panel->edPZ)
            counts += edit->GetText() + (edit->ReadOnly() ? "r " : "w ");
        return counts;
    }
    // Writes one digit for each box in the order of chkIdent. "010000" means that only the second
    // box, cscTIKA0, is checked.
    static std::string Identifiers(TfrmCfgPRE* Panel) {
        std::string checked;
        for (TCheckBox* box : Panel->chkIdent)
            checked += box->Checked() ? '1' : '0';
        return checked;
    }
    TUniquePtr<TForm> Form;
    TPanel* Sheet = nullptr;
    TKelSpeedButton* Button = nullptr;
};

TEST_F(TransferPanels, TheDefaultTextLoadsAndIsKeptUnwritten) {
    TUniquePtr<TViewCfgPRE1> host(Create<TViewCfgPRE1>(Form.get(), Sheet, 5, 5, 0, 0, Button));
    TfrmCfgPRE1* panel = host->Form();
    EXPECT_EQ(host->Panel()->Parent(), Sheet);
    EXPECT_EQ(host->Panel()->Name(), "pnlCfgPRE1");
    EXPECT_EQ(panel->chkDohlAuto->Name(), "chkDohlAuto_int");
    EXPECT_EQ(panel->lblInfo->Caption(), GetText(1503) + GetText(1504));
    EXPECT_EQ(panel->edPouzeKdSk->Ciselnik().LinkedControl(), Button);
    host->Load();
    EXPECT_TRUE(panel->chkDohlAuto->Checked());
    // Read together with the next check: the one count open for editing, "20w", stands at the same
    // index as the one checked identifier.
    EXPECT_EQ(Identifiers(panel), "010000");
    EXPECT_EQ(Counts(panel), "6r 20w 20r 32r 15r 30r ");
    EXPECT_EQ(panel->edPouzeRS->GetText(), "");
    EXPECT_EQ(panel->edPouzeKdSk->GetText(), "");
    EXPECT_FALSE(panel->edPouzeRS->Required);
    EXPECT_TRUE(panel->chkAutoNovaKar->Checked());
    EXPECT_TRUE(panel->chkPotvrNovaKar->Checked() && panel->chkPotvrNovaKar->Enabled());
    EXPECT_TRUE(panel->chkPridatDoCn->Checked() && panel->chkPridatDoCn->Enabled());
    EXPECT_FALSE(panel->chkZobrVyberSKL->Checked());
    host->Save();
    // Saving untouched defaults must not create a row, so the parameter goes on following the
    // default text.
    EXPECT_EQ(StoredRows(&IDG524), 0);
    // The click unchecks the box, and the two boxes that depend on it become disabled.
    testkit::Click(panel->chkAutoNovaKar);
    EXPECT_FALSE(panel->chkPotvrNovaKar->Enabled());
    EXPECT_FALSE(panel->chkPridatDoCn->Enabled());
}

TEST_F(TransferPanels, ACountIsRaisedToOneAndLoweredToTheColumnsLength) {
    TUniquePtr<TViewCfgPRE1> host(Create<TViewCfgPRE1>(Form.get(), Sheet, 5, 5, 0, 0, Button));
    TfrmCfgPRE1* panel = host->Form();
    const int length = GetColumnLength("SKLKARS", -1, "NZKA");
    // With a length of 1 the lower and the upper limit would coincide, and the cases below could
    // not tell them apart.
    ASSERT_GT(length, 1);
    EXPECT_EQ(panel->MaxCount(cscNZKA), length);
    struct Case {
        std::string Typed, Shown;
    };
    // Zero, a negative number, letters and an empty text all become 1, and one more than the
    // column length becomes the length. "07" lies within the limits and keeps its leading zero,
    // because a valid text is not rewritten.
    for (const Case& c : {Case{"0", "1"}, Case{"-5", "1"}, Case{"ab", "1"}, Case{"", "1"},
                          Case{std::to_string(length + 1), std::to_string(length)}, Case{"07", "07"}}) {
        SCOPED_TRACE(c.Typed);
        panel->edPZ[cscNZKA]->SetText(c.Typed);
        panel->ValidateCount(cscNZKA);
        EXPECT_EQ(panel->edPZ[cscNZKA]->GetText(), c.Shown);
    }
}

TEST_F(TransferPanels, OneIdentifierAlwaysStaysCheckedAndTheStockChecksLockTheStockEdit) {
    TUniquePtr<TViewCfgPRE1> host(Create<TViewCfgPRE1>(Form.get(), Sheet, 5, 5, 0, 0, Button));
    TfrmCfgPRE1* panel = host->Form();
    host->Load();
    // This is the only checked identifier, so the click that would uncheck it has to leave it
    // checked.
    testkit::Click(panel->chkIdent[cscTIKA0]);
    EXPECT_EQ(Identifiers(panel), "010000");
    // The stock is filled first so that its emptying by the next click can be seen.
    panel->edPouzeKdSk->SetText("SKLAD1");
    testkit::Click(panel->chkIdent[cscKDSK]);
    EXPECT_EQ(panel->edPouzeKdSk->GetText(), "");
    EXPECT_TRUE(panel->edPouzeKdSk->ReadOnly());
    EXPECT_FALSE(panel->edPZ[cscKDSK]->ReadOnly());
    // Unchecking works here because cscTIKA0 is still checked. The stock edit opens again but its
    // former text does not come back, and the count of the identifier is locked.
    testkit::Click(panel->chkIdent[cscKDSK]);
    EXPECT_FALSE(panel->edPouzeKdSk->ReadOnly());
    EXPECT_EQ(panel->edPouzeKdSk->GetText(), "");
    EXPECT_TRUE(panel->edPZ[cscKDSK]->ReadOnly());
    // A series typed empties the stock.
    panel->edPouzeKdSk->SetText("SKLAD1");
    // The order matters: the stock has to be there before the series changes, since it is the
    // change of the series that empties it.
    panel->edPouzeRS->SetText("02");
    EXPECT_EQ(panel->edPouzeKdSk->GetText(), "");
}

TEST_F(TransferPanels, AStoredStockWithTheStockIdentifierLoadsEmptyAndIsStoredEmpty) {
    // The text contradicts itself on purpose: KDSK is among the identifiers while POUZEKDSK names
    // a stock. It also lists CK before KDSK, which is not the order of the boxes.
    Stored(&IDG524).SetLongText(0, "DOHLKAR=0;DOHLVAL=CK,KDSK;PZKDSK=3;PZTIKA0=20;PZTIKA1=20;PZNZKA=32;PZCK=15;"
                                   "PZPNKA=30;POUZERS=01;POUZEKDSK=SK1;NOVAKAR=0;POTVRNOVAKAR=1;PRIDCN=1;ZOBRCISKAR=1");
    TUniquePtr<TViewCfgPRE1> host(Create<TViewCfgPRE1>(Form.get(), Sheet, 5, 5, 0, 0, Button));
    TfrmCfgPRE1* panel = host->Form();
    host->Load();
    // KDSK is the first box and CK the fifth, whatever their order in the stored text.
    EXPECT_EQ(Identifiers(panel), "100010");
    EXPECT_EQ(panel->edPouzeRS->GetText(), "01");
    EXPECT_EQ(panel->edPouzeKdSk->GetText(), "");
    EXPECT_TRUE(panel->edPouzeKdSk->ReadOnly());
    EXPECT_FALSE(panel->chkPotvrNovaKar->Enabled());
    // Checked in another order, written in the fixed one.
    testkit::Click(panel->chkIdent[cscPNKA]);
    testkit::Click(panel->chkIdent[cscTIKA0]);
    host->Save();
    // DOHLVAL follows the order of the boxes, not that of the clicks, and POUZEKDSK is written
    // empty. POTVRNOVAKAR stays 1 although NOVAKAR=0 disabled its box, so a disabled box still
    // keeps and stores its state.
    EXPECT_EQ(Stored(&IDG524).GetLongText(0),
              "DOHLKAR=0;DOHLVAL=KDSK,TIKA0,CK,PNKA;PZKDSK=3;PZTIKA0=20;PZTIKA1=20;PZNZKA=32;PZCK=15;PZPNKA=30;"
              "POUZERS=01;POUZEKDSK=;NOVAKAR=0;POTVRNOVAKAR=1;PRIDCN=1;ZOBRCISKAR=1");
}

TEST_F(TransferPanels, TheStockListIsNarrowedToTheEffectiveSeries) {
    TUniquePtr<TViewCfgPRE1> host(Create<TViewCfgPRE1>(Form.get(), Sheet, 5, 5, 0, 0, Button));
    TfrmCfgPRE1* panel = host->Form();
    host->Load();
    bool broken = false;
    std::string own;
    // Asked while the series edit is empty, so own holds the series the panel falls back on, which
    // the second case expects.
    panel->GetRS(own);
    struct Case {
        std::string Series, Where, Caption;
    };
    // The quote in A' is doubled inside the SQL literal, which gives 'A''' with its enclosing
    // quotes, while the caption shows the series as typed. An empty series yields the fallback in
    // both texts.
    for (const Case& c : {Case{"A'", "RS = 'A'''", "Sklady A'"}, Case{"", "RS = '" + own + "'", "Sklady " + own}}) {
        SCOPED_TRACE(c.Series);
        panel->edPouzeRS->SetText(c.Series);
        // The two handlers are called directly, so the condition and the caption can be checked
        // without opening the list.
        panel->edPouzeKdSk_intSetBeforeCiselnik(panel->edPouzeKdSk, broken, false);
        EXPECT_EQ(panel->edPouzeKdSk->Ciselnik().Where(), c.Where);
        std::string caption = "Sklady";
        panel->edPouzeKdSk_intBeforeShowCiselnik(panel->edPouzeKdSk, caption);
        EXPECT_EQ(caption, c.Caption);
    }
}

TEST_F(TransferPanels, TheExternalTextHasABlankBeforeTheImportFolderAndReadsBack) {
    TUniquePtr<TViewCfgPRE2> host(Create<TViewCfgPRE2>(Form.get(), Sheet, 5, 5, 0, 0, Button));
    TfrmCfgPRE2* panel = host->Form();
    EXPECT_EQ(host->Panel()->Name(), "pnlCfgPRE2");
    EXPECT_EQ(panel->lblDirImp->Caption(), GetText(1589));
    host->Load();
    EXPECT_EQ(Counts(panel), "6r 20w 20r 32r 15r 30r ");
    panel->edDirExp->SetText("/srv/export");
    // The folder name holds a blank itself, which must survive being stored and read.
    panel->edDirImp->SetText("/srv/Import dat");
    host->Save();
    const std::string text = Stored(&IDG532).GetLongText(0);
    // The blank after the second semicolon belongs to the stored format and is compared exactly.
    EXPECT_NE(text.find(";DIREXP=/srv/export; DIRIMP=/srv/Import dat"), std::string::npos) << text;
    // A second panel starts without the typed texts, so what it shows after Load can only come
    // from the stored text. That proves the reader copes with the blank before DIRIMP.
    TUniquePtr<TViewCfgPRE2> again(Create<TViewCfgPRE2>(Form.get(), Sheet, 5, 5, 0, 0, Button));
    again->Load();
    EXPECT_EQ(again->Form()->edDirExp->GetText(), "/srv/export");
    EXPECT_EQ(again->Form()->edDirImp->GetText(), "/srv/Import dat");
    // The external panel stores under IDG532 and must leave the text of the internal one alone.
    EXPECT_EQ(StoredText(&IDG524), "");
}

// After the load stopped, the panel holds no stored settings: OK must not
// write its design state over the stored text.
TEST_F(TransferPanels, AnUnknownKeyStopsTheLoadAndTheSaveLeavesTheStoredText) {
    // A complete text with one key more, NOVYKLIC, which the panel does not know. Everything
    // before it is valid, so the refusal is due to that key alone.
    const std::string newer = "DOHLKAR=1;DOHLVAL=CK;PZKDSK=6;PZTIKA0=20;PZTIKA1=20;PZNZKA=32;PZCK=15;PZPNKA=30;"
                              "POUZERS=;POUZEKDSK=;NOVAKAR=1;POTVRNOVAKAR=0;PRIDCN=0;ZOBRCISKAR=0;NOVYKLIC=5";
    Stored(&IDG524).SetLongText(0, newer);
    TUniquePtr<TViewCfgPRE1> host(Create<TViewCfgPRE1>(Form.get(), Sheet, 5, 5, 0, 0, Button));
    EXPECT_EQ(testkit::ErrorCode([&] { host->Load(); }), 24489);
    EXPECT_TRUE(host->Form()->LoadFailed());
    host->Save();
    EXPECT_EQ(Stored(&IDG524).GetLongText(0), newer);
    // A load that succeeds makes the panel store again.
    Stored(&IDG524).SetLongText(0, "DOHLKAR=1;DOHLVAL=CK");
    // The same panel is loaded again, which shows that the failed state ends with the next good
    // load and does not last for the life of the panel.
    host->Load();
    testkit::Click(host->Form()->chkDohlAuto);
    host->Save();
    // The first 21 characters are the two keys that were stored, with DOHLKAR turned to 0 by the
    // click. The 22nd, "P", begins a further key, so Save writes more than the short text held.
    EXPECT_EQ(Stored(&IDG524).GetLongText(0).substr(0, 22), "DOHLKAR=0;DOHLVAL=CK;P");
}

TEST_F(TransferPanels, AMissingFolderIsOfferedAndAFailureToMakeItIsTold) {
    TUniquePtr<TViewCfgPRE2> host(Create<TViewCfgPRE2>(Form.get(), Sheet, 5, 5, 0, 0, Button));
    TfrmCfgPRE2* panel = host->Form();
    const testkit::TempDir temp;
    // The canonical form has links resolved, so later comparisons do not depend on how the system
    // spells its temporary folder.
    const std::string tmp = std::filesystem::canonical(temp.Path()).string();
    // Two levels are missing, so a Yes has to create the parent folder as well.
    const std::string made = tmp + "/nove/export";
    const std::string file = tmp + "/soubor";
    // A regular file where a parent folder would be needed makes the later creation fail. The
    // unnamed stream closes at the end of the statement, so the file is complete from here on.
    std::ofstream(file) << "x";
    testkit::DialogRecorder dialogs;
    bool valid = true;

    // The edit holds a closing separator, but the question is expected to name the folder without
    // it.
    panel->edDirExp->SetText(made + "/");
    dialogs.Answer(mrNo);
    panel->edDirExpValidate(panel->edDirExp, made, true, valid);
    // The recorder keeps its boxes through the whole test, so these counts are cumulative: 1 after
    // No, 2 after Yes, and still 2 where no question may appear.
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].Text, GetTextFmt(1591, {made}) + "\n" + GetText(1592));
    EXPECT_EQ(dialogs.Boxes()[0].DefaultButton, TMsgDlgBtn::mbNo);
    EXPECT_FALSE(std::filesystem::exists(made));

    dialogs.Answer(mrYes);
    panel->edDirExpValidate(panel->edDirExp, made, true, valid);
    EXPECT_TRUE(std::filesystem::is_directory(made));
    EXPECT_EQ(dialogs.Boxes().size(), 2u);
    // Not while the text is only looked at, and not for a folder there.
    panel->edDirExpValidate(panel->edDirExp, made, false, valid);
    panel->edDirExpValidate(panel->edDirExp, made, true, valid);
    EXPECT_EQ(dialogs.Boxes().size(), 2u);
    // The root is a folder there, with or without its separator doubled.
    for (const char* root : {"/", "//"}) {
        panel->edDirExp->SetText(root);
        panel->edDirExpValidate(panel->edDirExp, root, true, valid);
    }
    EXPECT_EQ(dialogs.Boxes().size(), 2u);

    panel->edDirImp->SetText(file + "/pod");
    dialogs.Answer(mrYes);
    // The text passed here is the file, yet the message names the path below it: the handler works
    // from what the edit holds.
    panel->edDirExpValidate(panel->edDirImp, file, true, valid);
    // Two boxes are added to the earlier two, the question at index 2 and the error at index 3.
    // The assertion stops the test before a missing box is indexed.
    ASSERT_EQ(dialogs.Boxes().size(), 4u);
    EXPECT_EQ(dialogs.Boxes()[3].Kind, TMsgDlgType::mtError);
    EXPECT_EQ(dialogs.Boxes()[3].Text.substr(0, file.size() + 4), file + "/pod");
    // A failed creation is only reported: the typed text stays and valid remains true, so the edit
    // is not refused.
    EXPECT_EQ(panel->edDirImp->GetText(), file + "/pod");
    EXPECT_TRUE(valid);

    // Both handlers serve several controls and tell them apart by the sender. A control that is
    // not one of theirs raises an error instead of acting on the wrong edit.
    EXPECT_EQ(testkit::ErrorCode([&] { panel->edDirExpValidate(panel->edPouzeRS, "", true, valid); }), 24503);
    EXPECT_EQ(testkit::ErrorCode([&] { panel->btnDirExpClick(panel->chkDohlAuto); }), 24502);
}

TEST_F(TransferPanels, TheFolderButtonAndF5OpenTheChooser) {
    TUniquePtr<TViewCfgPRE2> host(Create<TViewCfgPRE2>(Form.get(), Sheet, 5, 5, 0, 0, Button));
    TfrmCfgPRE2* panel = host->Form();
    const testkit::TempDir temp;
    const std::string tmp = std::filesystem::canonical(temp.Path()).string();
    std::filesystem::create_directories(tmp + "/a/b");
    panel->edDirImp->SetText(tmp + "/a");
    std::string shownAt;
    // The first function opens the chooser and the second works on it while it is shown. The start
    // folder is read before it is changed, otherwise the check would see the new one.
    ASSERT_TRUE(testkit::WhileShown<TdlgPath>([&] { panel->btnDirExpClick(panel->btnDirImp); },
                                              [&](TdlgPath* chooser) {
                                                  shownAt = chooser->dlPath->Directory();
                                                  chooser->dlPath->SetDirectory(tmp + "/a/b");
                                                  testkit::Click(chooser->bOk);
                                              }));
    EXPECT_EQ(shownAt, tmp + "/a");
    EXPECT_EQ(panel->edDirImp->GetText(), tmp + "/a/b");
    // After the choice the cursor stands behind the last character of the new path.
    EXPECT_EQ(panel->edDirImp->SelStart(), static_cast<int>(panel->edDirImp->GetText().size()));

    // F5 in the export folder; Esc keeps the text.
    panel->edDirExp->SetText("/nikde/neni");
    // The folder in the edit does not exist, so the chooser opens at the home folder instead. The
    // key set to 0 marks F5 as handled, which keeps it from being processed further.
    ASSERT_TRUE(testkit::WhileShown<TdlgPath>(
        [&] {
            Word key = VK_F5;
            panel->edDirKeyDown(panel->edDirExp, key, TShiftState());
            EXPECT_EQ(key, 0);
        },
        [&](TdlgPath* chooser) {
            shownAt = chooser->dlPath->Directory();
            Word key = VK_ESCAPE;
            chooser->FormKeyDown(chooser, key, TShiftState());
        }));
    EXPECT_EQ(shownAt, HomeFolder());
    EXPECT_EQ(panel->edDirExp->GetText(), "/nikde/neni");
}

TEST_F(TransferPanels, TheChooserKeepsTheRootWhenAnotherCannotBeRead) {
    const testkit::TempDir temp;
    const std::string tmp = std::filesystem::canonical(temp.Path()).string();
    // The chooser belongs to the test and not to a form, so its modal result can still be read
    // after it has closed.
    const TUniquePtr<TdlgPath> chooser(Create<TdlgPath>(nullptr, tmp));
    testkit::DialogRecorder dialogs;
    ASSERT_TRUE(testkit::WhileShown<TdlgPath>([&] { chooser->ShowModal(); }, [&](TdlgPath* shown) {
        EXPECT_EQ(shown->Caption(), "Vyberte adresář");
        EXPECT_EQ(shown->dlPath->Directory(), tmp);
        const std::string root = shown->dcPath->Drive();
        EXPECT_EQ(root, RootOfPath(tmp));
        EXPECT_EQ(shown->dcPath->Items()->Get(0), "/");
        // The handler is called by hand after the drive is set. The unreadable root must give one
        // message and put back the previous drive, with the folder list left where it was.
        shown->dcPath->SetDrive("/neni/zarizeni");
        shown->dcPathChange(shown->dcPath);
        ASSERT_EQ(dialogs.Boxes().size(), 1u);
        EXPECT_EQ(dialogs.Boxes()[0].Text, "Chyba při čtení zařízení");
        EXPECT_EQ(dialogs.Boxes()[0].Caption, "Chyba");
        EXPECT_EQ(dialogs.Boxes()[0].Kind, TMsgDlgType::mtError);
        EXPECT_EQ(shown->dcPath->Drive(), root);
        EXPECT_EQ(shown->dlPath->Directory(), tmp);
        // A readable root is accepted, and the folder list moves to it.
        shown->dcPath->SetDrive("/");
        shown->dcPathChange(shown->dcPath);
        EXPECT_EQ(shown->dlPath->Directory(), "/");
        Word key = VK_RETURN;
        shown->FormKeyDown(shown, key, TShiftState());
    }));
    EXPECT_EQ(chooser->ModalResult(), mrOk);
}

}  // namespace
