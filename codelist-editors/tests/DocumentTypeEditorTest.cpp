// The document-type editor: the groups stored under other kinds, the group
// that fills the names and the account flag, a cash-desk type under three
// kinds in one transaction, and the change notice.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "KelErrorCode.h"
#include "KelSpeedButton.h"
#include "cKELCis.h"
#include "fModTyp.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

namespace {

using namespace editorkit;

class DocumentTypeTest : public EditorTest {
protected:
    // The edits look their groups up in the code lists, as in the program.
    void SetUp() override {
        EditorTest::SetUp();
        Types = testkit::WorkTable("TPDK");
        FLookups = CodeListLookupMaker();
        SetCodeListLookupMaker(KelNewCiselnikMaker());
    }
    void TearDown() override {
        SetCodeListLookupMaker(FLookups);
        EditorTest::TearDown();
    }
    TCodeListLookupMaker FLookups;
    std::unique_ptr<TCiselnik> TypeList(const char* Kind, const char* Group = "") {
        auto list = ListOf("TPDK");
        // The list as its column kind sets it up: the key-prefix check opens it.
        list->SetSelectColumns("TPDK,NZTP,DE");
        list->SetTableTemplate("TPDK#");
        list->SetOrderBy("TPDK");
        list->SetDocTypeModule(Kind);
        list->DocTypeSubModule = Group;
        return list;
    }
    std::string Types;
};

TEST_F(DocumentTypeTest, ACashDeskTypeStandsUnderItsThreeKinds) {
    auto list = TypeList("PKL");
    std::string values;
    EXPECT_TRUE(EditWith<TFrmModifyTyp>(list.get(), "t1", 0,
                                        [](TFrmModifyTyp* form) {
                                            EXPECT_EQ(form->edKod->Text(), "T1");
                                            EXPECT_FALSE(form->geSKTPDK->ReadOnly()) << "PKL has no fixed group";
                                            form->geSKTPDK->SetText("STV");
                                            // The type name takes the group's name whole.
                                            EXPECT_EQ(form->edNazev->Text(), "Stvrzenka o zaplacení");
                                            EXPECT_EQ(form->edPopis->Text(), "STVRZENKA O ZAPLACENÍ");
                                            EXPECT_EQ(form->edUctovat->Text(), "A");
                                            form->edCleneni->SetText("A");
                                            form->bOk->Click();
                                        },
                                        &values));
    EXPECT_EQ(values, "T1;PKL;STVRZENKA O ZAPLACENÍ;A;A;Stvrzenka o zaplacení;STV");
    EXPECT_EQ(Rows("SELECT DE, SKTPDK, FLUC FROM " + Types + " WHERE TPDK = 'T1' ORDER BY DE"),
              "PKL,STV,A;PKP,STV,A;PKV,STV,A");
    EXPECT_EQ(NoticesOf(pchTPDK), std::vector<std::string>{RecordOf(36, 0, {{4, 0, "", 1}, {12, 0, "", 2024}, {20, 5, "T1"}})});
}

// A kind refusing the type leaves none of the three, the dialog open and
// nothing announced.
TEST_F(DocumentTypeTest, ACashDeskTypeOneKindRefusesIsNotWrittenAtAll) {
    for (const char* kind : {"PKL", "PKP"})
        Exec(std::string("INSERT INTO SKTPDK (DE, SKTPDK, FLUC, NZTP, NZDK) VALUES ('") + kind +
             "', 'QQ', 'A', 'Skupina', 'DOKLAD')");
    auto list = TypeList("PKL");
    bool open = false;
    EXPECT_FALSE(EditWith<TFrmModifyTyp>(list.get(), "T2", 0, [&](TFrmModifyTyp* form) {
        form->geSKTPDK->SetText("QQ");
        form->edCleneni->SetText("A");
        form->bOk->Click();
        open = form->ModalResult() == 0;
    }));
    EXPECT_TRUE(open);
    EXPECT_EQ(Boxes->Boxes().size(), 1u) << "the engine's message of the PKV row";
    EXPECT_EQ(Rows("SELECT DE FROM " + Types + " WHERE TPDK = 'T2'"), "");
    EXPECT_TRUE(NoticesOf(pchTPDK).empty());
}

TEST_F(DocumentTypeTest, AReservationTypeIsStoredUnderOrdersReceived) {
    auto list = TypeList("OBD", "REZ");
    EXPECT_TRUE(EditWith<TFrmModifyTyp>(list.get(), "R1", 0, [](TFrmModifyTyp* form) {
        EXPECT_EQ(form->edDE->Text(), "REZ");
        EXPECT_EQ(form->geSKTPDK->Text(), "REZ");
        EXPECT_TRUE(form->geSKTPDK->ReadOnly());
        EXPECT_EQ(form->edNazev->Text(), "Rezervace zboží");
        EXPECT_EQ(form->edUctovat->Text(), "N");
        form->edCleneni->SetText("A");
        form->bOk->Click();
    }));
    EXPECT_EQ(Rows("SELECT DE, SKTPDK, NZTP FROM " + Types + " WHERE TPDK = 'R1'"), "OBD,REZ,Rezervace zboží");
    std::string shown;
    EXPECT_FALSE(EditWith<TFrmModifyTyp>(list.get(), "R1", 1, [&](TFrmModifyTyp* form) {
        shown = form->edDE->Text() + "," + form->geSKTPDK->Text() + "," + form->edCleneni->Text();
        EXPECT_TRUE(form->edKod->ReadOnly());
        EXPECT_FALSE(form->bPrejmenovani->Visible());
    }));
    EXPECT_EQ(shown, "REZ,REZ,A");
}

// The transfers' group list leaves out the moves, which are a kind of their own.
TEST_F(DocumentTypeTest, TheTransferGroupsAreThoseOfTheKind) {
    auto list = TypeList("");
    EXPECT_FALSE(EditWith<TFrmModifyTyp>(list.get(), "", 6, [](TFrmModifyTyp* form) {
        form->edDE->SetText("PRE");
        form->geSKTPDK->SetText("PRP");
        EXPECT_EQ(form->edNazev->Text(), "Externí převod příjem");
        form->geSKTPDK->SetText("PRS");
        EXPECT_EQ(form->edNazev->Text(), "");
        form->edDE->SetText("PRS");
        EXPECT_EQ(form->geSKTPDK->Text(), "PRS");
        EXPECT_EQ(form->edNazev->Text(), "Přesuny zboží");
    }));
}

// A change takes only the account flag from a newly chosen group.
TEST_F(DocumentTypeTest, AChangedGroupGivesOnlyTheAccountFlag) {
    Exec("INSERT INTO " + Types + " (TPDK, KDCL, FLUC, DE, SKTPDK, NZTP, NZDK) VALUES "
         "('F1', '1', 'N', 'PFA', 'PRF', 'Vlastní', 'VLASTNÍ')");
    auto list = TypeList("PFA");
    EXPECT_FALSE(EditWith<TFrmModifyTyp>(list.get(), "F1", 1, [](TFrmModifyTyp* form) {
        EXPECT_EQ(form->edNazev->Text(), "Vlastní");
        EXPECT_EQ(form->geSKTPDK->Text(), "PRF");
        form->geSKTPDK->SetText("DDK");
        EXPECT_EQ(form->edNazev->Text(), "Vlastní");
        EXPECT_EQ(form->edUctovat->Text(), "A");
    }));
    // A key handed in lower case is the code itself: the change is no rename.
    EXPECT_TRUE(EditWith<TFrmModifyTyp>(list.get(), "f1", 1, [](TFrmModifyTyp* form) {
        EXPECT_EQ(form->edKod->Text(), "F1");
        form->edNazev->SetText("Vlastní");
        form->edPopis->SetText("VLASTNÍ");
        form->edCleneni->SetText("A");
        form->geSKTPDK->SetText("DDK");
        form->bOk->Click();
    }));
    EXPECT_TRUE(Boxes->Boxes().empty());
    EXPECT_EQ(Rows("SELECT TPDK, SKTPDK, FLUC, NZTP FROM " + Types + " WHERE DE = 'PFA' AND TPDK = 'F1'"),
              "F1,DDK,A,Vlastní");
    EXPECT_EQ(NoticesOf(pchTPDK), std::vector<std::string>{RecordOf(36, 1, {{4, 0, "", 1}, {12, 0, "", 2024}, {20, 5, "F1"}})});
}

// A type saved without its group is refused on both engines with the one
// message of a value missing; nothing is written and the dialog stays.
TEST_F(DocumentTypeTest, ATypeWithoutAGroupIsRefusedWithOneMessage) {
    auto list = TypeList("PFA");
    bool open = false;
    EXPECT_FALSE(EditWith<TFrmModifyTyp>(list.get(), "T3", 0, [&](TFrmModifyTyp* form) {
        EXPECT_FALSE(form->geSKTPDK->ReadOnly());
        EXPECT_EQ(form->geSKTPDK->Text(), "");
        form->edCleneni->SetText("A");
        form->edNazev->SetText("Bez skupiny");
        form->bOk->Click();
        open = form->ModalResult() == 0;
    }));
    EXPECT_TRUE(open);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Nejsou vyplněny všechny položky"});
    EXPECT_EQ(Rows("SELECT TPDK FROM " + Types + " WHERE TPDK = 'T3'"), "");
}

// A code handed in longer than the type column is shown whole; the engine
// refuses it, the dialog stays, and the notice goes out all the same with
// five characters of the code.
TEST_F(DocumentTypeTest, TheNoticeCarriesFiveCharactersOfTheCode) {
    auto list = TypeList("PFA");
    std::string shown;
    int result = -1;
    EXPECT_FALSE(EditWith<TFrmModifyTyp>(list.get(), "ABCDEF", 0, [&](TFrmModifyTyp* form) {
        shown = form->edKod->Text();
        form->geSKTPDK->SetText("DDK");
        form->edCleneni->SetText("A");
        form->bOk->Click();
        result = form->ModalResult();
        testkit::KeyClick(Qt::Key_Escape);
    }));
    EXPECT_EQ(shown, "ABCDEF");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Hodnoty jsou mimo rozsah"});
    EXPECT_EQ(Rows("SELECT TPDK FROM " + Types + " WHERE TPDK LIKE 'ABC%'"), "");
    EXPECT_EQ(NoticesOf(pchTPDK), std::vector<std::string>{RecordOf(36, 0, {{4, 0, "", 1}, {12, 0, "", 2024}, {20, 5, "ABCDE"}})});
}

TEST_F(DocumentTypeTest, AnUnreadableTypeIsToldAndRaised) {
    auto list = TypeList("PFA");
    list->SetTableCode("QQTPDK");
    TFrmModifyTyp form(nullptr, "F1", list.get(), 1, 24);
    try {
        form.LoadEntry();
        ADD_FAILURE() << "no error";
    } catch (const EKel& e) {
        EXPECT_EQ(e.Code, 21026);
    }
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0].rfind("SQL Error ", 0), 0u);
    EXPECT_NE(BoxTexts()[0].find(" ERR_READ_OLD_VALUE_FROM_CISELNIK"), std::string::npos);
}

TEST_F(DocumentTypeTest, TheKindIsRequired) {
    auto list = TypeList("");
    for (int mode : {0, 1}) {
        TFrmModifyTyp form(nullptr, "T1", list.get(), mode, 24);
        EXPECT_THROW(form.FormShow(&form), EKel);
    }
}

}  // namespace
