// The values the document-module screens keep per document type on "Dle
// typu dokladu": series and addresses, the due days of the issued invoices,
// the pairing text of the bank statements; the limit of the rounding
// warning, the number check of the payment orders and the pairing example.

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "ConfigScreenKit.h"
#include "DialogRecorder.h"
#include "Grids__columnsgrid.h"
#include "KelFiles.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "StdCtrls.h"
#include "cCfgTstPo.h"
#include "cCfgZpRoUh.h"
#include "cConfig.h"
#include "cKELCis.h"
#include "fCfgSc03.h"
#include "fCfgSc06.h"
#include "fCfgSc08.h"
#include "fCfgSc12.h"
#include "uCfgScreens.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <type_traits>
#include <string>
#include <vector>

namespace {

using testkit::ConfigScreenTest;

// The sample key of the example, PFA of the year 24 and series R1, as shown.
const std::string ExampleKey = "PFA 24R1/1";

// The group ids and the modules they are opened with.
constexpr int kInvoices = 11, kBank = 1, kOrders = 21, kInquiries = 869, kPayments = 140, kDelivery = 164;

// Orders and inquiries share the module "OBV" and differ only by group, so a test must pass the
// group even where the module looks sufficient. The default serves kDelivery.
const char* ModuleOf(int Group) {
    switch (Group) {
    case kInvoices: return "VFA";
    case kBank: return "BVY";
    case kOrders:
    case kInquiries: return "OBV";
    case kPayments: return "EPU";
    default: return "DOL";
    }
}

class DocTypeValues : public ConfigScreenTest {
protected:
    // Shows the screen of the group through the registry with the handed
    // TPDK; Answer ends the run.
    template <class T = TfrmCfgDocMember>
    bool Open(int Group, const std::type_identity_t<std::function<void(T*)>>& Answer, const std::string& TPDK = "") {
        // Keeps the numeric ids instead of the descriptors, so expectations can be written as
        // plain numbers such as 221.
        const TConfigScreenChanged changed = [this](PIDG Descriptor) {
            Stored.push_back(static_cast<int>(Descriptor->Id));
        };
        // The registry turns the group into a screen number and makes the screen, so the tests
        // also cover that mapping. T is the class Answer works with and has to fit the screen of
        // the group. The type_identity_t in the signature keeps T from being deduced, so a plain
        // lambda converts and the default T applies.
        return testkit::WhileShown<T>(
            [&] {
                RunConfigScreen(CreateConfigScreen(LookupConfigGroup(Group).ScreenNo, Group, ModuleOf(Group), 24,
                                                   "R1", "", "01", "02", TPDK, "", changed));
            },
            Answer);
    }
    // Turns to the tab first, unlike setting the text alone, because the series given to the code
    // lists depends on the active page. The final true accepts the type and loads its values.
    static void ChooseType(TfrmCfgDocMember* Screen, const std::string& Type) {
        Screen->pcBase->SetActivePage(Screen->ts2);
        Screen->edTpDk->SetText(Type);
        Screen->edTpDkValidateOk(Type, true);
    }
    // Passes the same year, series, "01" and "02" as Open, so the parameter seeded or read here is
    // the one the screen uses. The returned reference serves for both reading and writing.
    static TConfigOvl& TypeParam(PIDG Descriptor, int Group, const std::string& Type) {
        return Config()->ParamEx(Descriptor, Group, ModuleOf(Group), 24, "R1", "", "01", "02", Type, "");
    }
    // The series edit and the address edits in the order of the stored text.
    static std::vector<std::string> Edits(TfrmCfgDocMember* Screen) {
        // The result has one entry more than AddressEdits: the series at index 0, then the
        // addresses. Two entries suit the invoices, deliveries and payments, three the orders and
        // inquiries.
        std::vector<std::string> texts{Screen->edRA->GetText()};
        for (TGuptaEdit* edit : Screen->AddressEdits)
            texts.push_back(edit->GetText());
        return texts;
    }
    static void Type(TfrmCfgDocMember* Screen, const std::vector<std::string>& Texts) {
        // The series must be set before the addresses, since a change of the series clears them.
        // Texts needs at least one entry and at most one more than there are address edits,
        // because entry i goes to AddressEdits[i - 1].
        Screen->edRA->SetText(Texts[0]);
        for (std::size_t i = 1; i < Texts.size(); ++i)
            Screen->AddressEdits[i - 1]->SetText(Texts[i]);
    }
    // Collects over all runs of a test, so loops that compare it clear it before each run.
    std::vector<int> Stored;
};

// A stored value as the edits show it after the type is chosen, and the
// edits as the value they store.
TEST_F(DocTypeValues, TheSeriesAndAddressesOfAType) {
    struct Case {
        int Group;
        std::string Value;
        std::vector<std::string> Edits;
    };
    // With one address, only the first semicolon splits: "01;PK;X" gives "01" and "PK;X". Without
    // a semicolon, the whole text is the address. With two addresses, "01;;XY" leaves the middle
    // edit empty, while "P1;O1" has only two parts and fills the series and the last address.
    const Case loads[] = {
        {kInvoices, "01;ABC", {"01", "ABC"}},      {kInvoices, "ABC", {"", "ABC"}},
        {kInvoices, "", {"", ""}},                 {kDelivery, "02;200001", {"02", "200001"}},
        {kPayments, "01;PK;X", {"01", "PK;X"}},    {kOrders, "01;;XY", {"01", "", "XY"}},
        {kOrders, "01;P1;O1", {"01", "P1", "O1"}}, {kInquiries, "P1;O1", {"P1", "", "O1"}},
        {kOrders, "", {"", "", ""}},
    };
    for (const Case& c : loads) {
        SCOPED_TRACE(c.Group);
        SCOPED_TRACE(c.Value);
        TypeParam(&IDG221, c.Group, "FA").SetAsString(c.Value);
        ASSERT_TRUE(Open(c.Group, [&](TfrmCfgDocMember* screen) {
            // Nothing is shown before a type is chosen, although a value is already stored for FA.
            // The expected vector holds as many empty strings as the case has edits.
            EXPECT_EQ(Edits(screen), std::vector<std::string>(c.Edits.size()));
            ChooseType(screen, "FA");
            EXPECT_EQ(screen->TypeValuesDocType(), "FA");
            EXPECT_EQ(Edits(screen), c.Edits);
            screen->CancelAction();
        }));
    }
    // A value is stored only when the series and at least one address are filled; otherwise the
    // result is empty. The orders keep both separators, so "01", "P1" and no customer become
    // "01;P1;".
    const Case stores[] = {
        {kInvoices, "01;ABC", {"01", "ABC"}}, {kInvoices, "", {"", "ABC"}},    {kInvoices, "", {"01", ""}},
        {kDelivery, "02;D1", {"02", "D1"}},   {kPayments, "01;PK", {"01", "PK"}}, {kPayments, "", {"", "PK"}},
        {kOrders, "01;;XY", {"01", "", "XY"}}, {kOrders, "01;P1;", {"01", "P1", ""}}, {kOrders, "", {"01", "", ""}},
        {kOrders, "", {"", "P1", "O1"}},
    };
    for (const Case& c : stores) {
        SCOPED_TRACE(c.Group);
        SCOPED_TRACE(c.Value);
        // Starts from a value no case expects, so that every case is a real change. Even the cases
        // that store an empty text must then give the notice 221.
        TypeParam(&IDG221, c.Group, "FA").SetAsString("zz;zz");
        Stored.clear();
        ASSERT_TRUE(Open(c.Group, [&](TfrmCfgDocMember* screen) {
            ChooseType(screen, "FA");
            Type(screen, c.Edits);
            testkit::Click(screen->btnOk);
        }));
        EXPECT_EQ(TypeParam(&IDG221, c.Group, "FA").GetAsString(), c.Value);
        EXPECT_EQ(Stored, std::vector<int>{221});
        // An incomplete entry such as "ABC" without a series is stored as an empty text, so its
        // edits cannot come back and the second run would compare them in vain.
        if (c.Value.empty())
            continue;
        // Loaded back, the value gives the same edits.
        ASSERT_TRUE(Open(c.Group, [&](TfrmCfgDocMember* screen) {
            ChooseType(screen, "FA");
            EXPECT_EQ(Edits(screen), c.Edits);
            screen->CancelAction();
        }));
    }
}

// The labels take the parameter's name, with the party of the screen.
TEST_F(DocTypeValues, TheAddressLabelsNameTheParty) {
    const std::pair<int, std::vector<std::pair<const char*, const char*>>> cases[] = {
        {kInvoices, {{"lblAdDo", "Předvyplněný kód adresy dodavatele"}}},
        {kDelivery, {{"lblAdDo", "Předvyplněný kód adresy dodavatele"}}},
        {kPayments, {{"lblAdPk", "Předvyplněný kód adresy příkazce"}}},
        {kOrders, {{"lblAdPr", "Předvyplněný kód adresy příjemce"}, {"lblAdOd", "Předvyplněný kód adresy odběratele"}}},
    };
    for (const auto& [group, labels] : cases) {
        SCOPED_TRACE(group);
        ASSERT_TRUE(Open(group, [&](TfrmCfgDocMember* screen) {
            // The labels belong to the single screens and not to the shared base, so they are
            // looked up by component name.
            for (const auto& [name, caption] : labels)
                EXPECT_EQ(static_cast<TControl*>(screen->FindComponent(name))->Caption(), caption);
            EXPECT_FALSE(screen->edRA->Required);
            screen->CancelAction();
        }));
    }
}

// Without a series no address list opens: 689, the addresses cleared, the
// focus on the series. Any change of the series clears the addresses too.
TEST_F(DocTypeValues, AnAddressNeedsASeries) {
    // One group for each kind of address label, with the orders covering the screen with two
    // address edits.
    for (int group : {kInvoices, kPayments, kOrders}) {
        SCOPED_TRACE(group);
        testkit::DialogRecorder dialogs;
        ASSERT_TRUE(Open(group, [&](TfrmCfgDocMember* screen) {
            ChooseType(screen, "FA");
            for (TGuptaEdit* list : screen->AddressEdits) {
                Type(screen, std::vector<std::string>(screen->AddressEdits.size() + 1, "X"));
                // Clearing the series empties the addresses as well, so they are filled once more
                // below. Only that gives the state under test, addresses present without a series.
                screen->edRA->SetText("");
                for (TGuptaEdit* edit : screen->AddressEdits)
                    edit->SetText("X");
                bool broken = false;
                list->OnSetBeforeCiselnik(list, broken, false);
                // The handler sets broken to stop the list from opening, and it clears every
                // address, not just the one whose list was asked for.
                EXPECT_TRUE(broken);
                EXPECT_EQ(Edits(screen), std::vector<std::string>(screen->AddressEdits.size() + 1));
                EXPECT_EQ(screen->ActiveControl(), screen->edRA);
            }
            // One message for each address edit tried. The recorder is cleared afterwards so that
            // the case with a series can expect none.
            ASSERT_EQ(dialogs.Boxes().size(), screen->AddressEdits.size());
            EXPECT_EQ(dialogs.Boxes()[0].Text, GetText(689));
            dialogs.Clear();
            // With a series the list may open.
            screen->edRA->SetText("01");
            bool broken = false;
            screen->AddressEdits[0]->OnSetBeforeCiselnik(screen->AddressEdits[0], broken, false);
            EXPECT_FALSE(broken);
            EXPECT_TRUE(dialogs.Boxes().empty());
            screen->AddressEdits.back()->SetText("ABC");
            // Going from "01" to "02" clears the address although neither series is empty, because
            // the code was chosen for the earlier series.
            screen->edRA->SetText("02");
            EXPECT_EQ(screen->AddressEdits.back()->GetText(), "");
            screen->CancelAction();
        }));
    }
}

// The code lists ask for the series typed on "Dle typu dokladu", else the
// screen's own.
TEST_F(DocTypeValues, TheSeriesOfTheCodeLists) {
    ASSERT_TRUE(Open(kOrders, [&](TfrmCfgDocMember* screen) {
        std::string series;
        screen->GetRA(series);
        EXPECT_EQ(series, "01");
        ChooseType(screen, "FA");
        screen->edRA->SetText("07");
        screen->GetRA(series);
        EXPECT_EQ(series, "07");
        // edRA still holds "07" here, yet the answer returns to "01": the typed series counts only
        // while its tab is the active page.
        screen->pcBase->SetActivePage(screen->ts1);
        screen->GetRA(series);
        EXPECT_EQ(series, "01");
        screen->CancelAction();
    }));
}

// Choosing another type stores the edits under the old one first; a type
// handed over by the opener has no edits of its own, so nothing is stored
// under it.
TEST_F(DocTypeValues, TheEditsBelongToTheTypeTheyWereFilledFor) {
    // Values for FB are stored beforehand so that, after the change of type, the edits can be seen
    // to come from the store and not to be left over from FA.
    TypeParam(&IDG221, kInvoices, "FB").SetAsString("02;DEF");
    TypeParam(&IDG222, kInvoices, "FB").SetAsInteger(30);
    ASSERT_TRUE(Open(kInvoices, [&](TfrmCfgDocMember* screen) {
        ChooseType(screen, "FA");
        Type(screen, {"01", "ABC"});
        // The change saves "01;ABC" under FA and only then loads FB. A load first would overwrite
        // the edits before they were stored.
        ChooseType(screen, "FB");
        EXPECT_EQ(TypeParam(&IDG221, kInvoices, "FA").GetAsString(), "01;ABC");
        EXPECT_EQ(Stored, std::vector<int>{221});
        EXPECT_EQ(Edits(screen), (std::vector<std::string>{"02", "DEF"}));
        EXPECT_EQ(static_cast<TfrmCfg03*>(screen)->edDnySl->GetText(), "30");
        // A type typed but not validated gets nothing.
        screen->edTpDk->SetText("FC");
        // With false, the typed FC is not accepted: the edits are neither stored nor reloaded, and
        // they remain tied to FB.
        screen->edTpDkValidateOk("FC", false);
        EXPECT_EQ(TypeParam(&IDG221, kInvoices, "FB").GetAsString(), "02;DEF");
        Type(screen, {"03", "GHI"});
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(TypeParam(&IDG221, kInvoices, "FC").GetAsString(), "");
    // The only row is the one seeded for FB. Passing through FA with its due days unchanged has
    // not added another.
    EXPECT_EQ(StoredRows(&IDG222), 1);

    Stored.clear();
    TypeParam(&IDG221, kInvoices, "FA").SetAsString("01;ABC");
    ASSERT_TRUE(Open(kInvoices, [&](TfrmCfgDocMember* screen) {
        EXPECT_EQ(screen->TPDK, "FA");
        // The screen knows the type it was handed, but the edits were never loaded for it. What is
        // typed into them is dropped on OK, so the stored "01;ABC" stays.
        EXPECT_EQ(Edits(screen), (std::vector<std::string>{"", ""}));
        Type(screen, {"09", "XYZ"});
        testkit::Click(screen->btnOk);
    }, "FA"));
    EXPECT_EQ(TypeParam(&IDG221, kInvoices, "FA").GetAsString(), "01;ABC");
    // No due days were stored for FA, so this is the default of 7, the same number an untouched
    // type shows in its edit.
    EXPECT_EQ(TypeParam(&IDG222, kInvoices, "FA").GetAsInteger(), 7);
    EXPECT_TRUE(Stored.empty());
}

// An empty customer takes the invoice address of the recipient in the
// series, the two given to the query as values; a customer already there
// stays.
TEST_F(DocTypeValues, TheCustomerComesFromTheRecipient) {
    // The same series and address pair must match: 200001 exists in series 01 only, and 200005 has
    // no invoice address of its own.
    for (const char* row : {"'01', '200001', '200003'", "'01', '200005', ''", "'02', '200002', '200003'"})
        testkit::WorkExec("INSERT INTO " + testkit::WorkTable("AD") + " (RA, AD, ADFA) VALUES (" + row + ")");
    struct Case {
        const char* Series;
        const char* Recipient;
        const char* Customer;
        const char* Expected;
    };
    // In series 01, 200001 leads to 200003 when the customer is empty, while a customer of 200005
    // stays. A missing recipient, the other series or an unknown code finds nothing and leaves the
    // edit empty. The code with a quote must simply find no row and not break the query.
    const Case cases[] = {
        {"01", "200001", "", "200003"}, {"01", "200001", "200005", "200005"}, {"01", "", "", ""},
        {"02", "200001", "", ""},       {"01", "200009", "", ""},             {"01", "20'01", "", ""},
    };
    ASSERT_TRUE(Open<TfrmCfg08>(kOrders, [&](TfrmCfg08* screen) {
        ChooseType(screen, "FA");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Recipient);
            Type(screen, {c.Series, c.Recipient, c.Customer});
            // Entering the customer edit is what triggers the lookup. The handler is called
            // directly, so no focus has to move.
            screen->edAdOd->OnEnter(screen->edAdOd);

            EXPECT_EQ(screen->edAdOd->GetText(), c.Expected);
        }
        screen->CancelAction();
    }));
}

// The inquiries offer the document types of kind PPT, the orders all
// others.
TEST_F(DocTypeValues, TheOrdersAndTheInquiriesOfferTheirDocumentTypes) {
    // One kind PPT and one other kind, both under OBV, so each screen has exactly one type to
    // offer and a wrong condition would pick the other's.
    for (const char* kind : {"'OBV', 'PPT', 'A'", "'OBV', 'S1', 'A'"})
        testkit::WorkExec("INSERT INTO " + testkit::WorkTable("SKTPDK") + " (DE, SKTPDK, FLUC) VALUES (" + kind +
                          ")");
    for (const char* row : {"'PA', 'OBV', 'A', 'A', 'PPT'", "'OB', 'OBV', 'A', 'A', 'S1'"})
        testkit::WorkExec("INSERT INTO " + testkit::WorkTable("TPDK") + " (TPDK, DE, KDCL, FLUC, SKTPDK) VALUES (" +
                          row + ")");
    // Has to exist before the screens are made so that their edits get the code lists. As a local
    // object it undoes the installation however the test ends.
    struct Lookups {
        Lookups() { InstallCodeListLookups(); }
        ~Lookups() { RemoveCodeListLookups(); }
    } lookups;
    for (const auto& [group, type, where] :
         {std::tuple{kInquiries, "PA", "DE = 'OBV' AND SKTPDK = 'PPT'"}, {kOrders, "OB", "DE = 'OBV' AND SKTPDK != 'PPT'"}}) {
        SCOPED_TRACE(group);
        ASSERT_TRUE(Open(group, [&](TfrmCfgDocMember* screen) {
            // Opening the tab with no type chosen takes the first type the condition lets through,
            // so the chosen type confirms the Where text in effect.
            screen->pcBase->TabClicked(screen->ts2->TabIndex());
            EXPECT_EQ(screen->edTpDk->Ciselnik().Where(), where);
            EXPECT_EQ(screen->edTpDk->GetText(), type);
            EXPECT_EQ(screen->TypeValuesDocType(), type);
            screen->CancelAction();
        }));
    }
}

// ---- the issued invoices ----

TEST_F(DocTypeValues, TheRoundingLimitIsKeptWithinOneToNinetyNine) {
    // A value above 99 comes only from the store: typing takes two digits.
    const std::pair<const char*, const char*> cases[] = {{"0", "1"}, {"", "1"}, {"5", "5"}, {"99", "99"}, {"150", "99"}};
    std::string typed;
    ASSERT_TRUE(Open<TfrmCfg03>(kInvoices, [&](TfrmCfg03* screen) {
        EXPECT_EQ(screen->edIDG767_1->MaxLength(), 2);
        for (const auto& [value, kept] : cases) {
            SCOPED_TRACE(value);
            screen->edIDG767_1->SetText(value);
            // Starts as true and must remain so: a number out of range is corrected in the edit,
            // not refused. "0" and an empty text become 1, and 150 becomes 99.
            bool result = true;
            screen->edIDG767_1->OnValidate(screen->edIDG767_1, value, true, result);
            EXPECT_TRUE(result);
            EXPECT_EQ(screen->edIDG767_1->GetText(), kept);
        }
        screen->edIDG767_1->SetText("");
        // Typed keys respect the length of two, so the third digit is lost and "15" remains.
        // SetText is not held by that limit, which is how the loop above could set 150.
        testkit::Keys(screen->edIDG767_1, "150");
        typed = screen->edIDG767_1->GetText();
        screen->CancelAction();
    }));
    EXPECT_EQ(typed, "15");

    // A stored value above 99 is shown whole and kept by an unchanged OK.
    Config()->Param(&IDG767, kInvoices, "VFA", 24, "R1", "").SetAsInteger(150);
    std::string shown;
    ASSERT_TRUE(Open<TfrmCfg03>(kInvoices, [&](TfrmCfg03* screen) {
        shown = screen->edIDG767_1->GetText();
        // OK is pressed without validating the edit, so the limit of 99 is not applied and the
        // stored 150 counts as unchanged.
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(shown, "150");
    EXPECT_EQ(StoredText(&IDG767), "150");
    EXPECT_TRUE(Stored.empty());
    // A stored value never validated is stored unchanged.
    Config()->Param(&IDG767, kInvoices, "VFA", 24, "R1", "").SetAsInteger(0);
    ASSERT_TRUE(Open<TfrmCfg03>(kInvoices, [&](TfrmCfg03* screen) {
        // A stored 0 is shown as an empty edit. On OK the empty edit reads as 0 again, equal to
        // the store, so nothing is told.
        EXPECT_EQ(screen->edIDG767_1->GetText(), "");
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(Config()->Param(&IDG767, kInvoices, "VFA", 24, "R1", "").GetAsInteger(), 0);
    EXPECT_TRUE(Stored.empty());
}

// The due days go with the type and are stored without a notice; an empty
// or no number is 0.
TEST_F(DocTypeValues, TheDueDaysOfAType) {
    TypeParam(&IDG222, kInvoices, "FA").SetAsInteger(10);
    ASSERT_TRUE(Open<TfrmCfg03>(kInvoices, [&](TfrmCfg03* screen) {
        EXPECT_EQ(screen->lblDnySl->Caption(), "Datum splatnosti bude počítáno jako datum vystavení + počet dnů:");
        ChooseType(screen, "FA");
        EXPECT_EQ(screen->edDnySl->GetText(), "10");
        // Each change of type saves the days of the one before: the empty edit becomes 0 for FA,
        // and "x" becomes 0 for FB. The last type, FC, is saved by OK with 21.
        screen->edDnySl->SetText("");
        ChooseType(screen, "FB");
        EXPECT_EQ(screen->edDnySl->GetText(), "7");
        screen->edDnySl->SetText("x");
        ChooseType(screen, "FC");
        screen->edDnySl->SetText("21");
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(TypeParam(&IDG222, kInvoices, "FA").GetAsInteger(), 0);
    EXPECT_EQ(TypeParam(&IDG222, kInvoices, "FB").GetAsInteger(), 0);
    EXPECT_EQ(TypeParam(&IDG222, kInvoices, "FC").GetAsInteger(), 21);
    // Three types were changed and yet no notice came. The run after this one shows that the
    // callback does work for the series on the same screen.
    EXPECT_TRUE(Stored.empty());
    // The series is told.
    ASSERT_TRUE(Open<TfrmCfg03>(kInvoices, [&](TfrmCfg03* screen) {
        ChooseType(screen, "FA");
        Type(screen, {"01", "A1"});
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(Stored, std::vector<int>{221});
}

// ---- the payment orders ----

// The fourth editing option keeps the length check on, told each time.
TEST_F(DocTypeValues, TheFourthEditingOptionNeedsTheLengthCheck) {
    struct Case {
        const char* Name;
        const char* Check;    // stored 800: length, number
        const char* Options;  // stored 801: box, option
        std::function<void(TfrmCfg12*)> Act;
        bool Told;
        bool LengthAfter;
    };
    // Setting the index from code does not raise the change event, so the handler is called by
    // hand. The index counts from 0, so choose(3) picks the fourth option.
    auto choose = [](int index) {
        return [index](TfrmCfg12* screen) {
            TComboBox* list = screen->NumberOptionsBox()->ComboBox;
            list->SetItemIndex(index);
            list->OnChange(list);
        };
    };
    // The rule acts on the option and the length check together. With "10" and "03" a click
    // switches the length check off, and the screen puts it back on with a message. With option 01
    // the same click is left alone. Choosing the fourth option is told even while the edit box
    // itself is unchecked.
    const Case cases[] = {
        {"fourth chosen, length off", "00", "00", choose(3), true, true},
        {"other chosen, length off", "00", "00", choose(2), false, false},
        {"length unchecked with the fourth", "10", "03",
         [](TfrmCfg12* s) { testkit::Click(s->NumberCheckBox()->cbTstPO1_len); }, true, true},
        {"length unchecked with another", "10", "01",
         [](TfrmCfg12* s) { testkit::Click(s->NumberCheckBox()->cbTstPO1_len); }, false, false},
        {"number check with the length on", "10", "03",
         [](TfrmCfg12* s) { testkit::Click(s->NumberCheckBox()->cbTstPO1_num); }, false, true},
        {"edit box with the fourth, length off", "00", "03",
         [](TfrmCfg12* s) { testkit::Click(s->NumberOptionsBox()->CheckBox); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both parameters are kept under group 0, not under the group of the payment screen, so
        // the values must be seeded and read back there.
        Config()->Param(&IDG800, 0, "EPU", 24, "R1", "").SetAsString(c.Check);
        Config()->Param(&IDG801, 0, "EPU", 24, "R1", "").SetAsString(c.Options);
        testkit::DialogRecorder dialogs;
        ASSERT_TRUE(Open<TfrmCfg12>(kPayments, [&](TfrmCfg12* screen) {
            ASSERT_NE(screen->NumberCheckBox(), nullptr);
            ASSERT_NE(screen->NumberOptionsBox(), nullptr);
            EXPECT_EQ(screen->NumberOptionsBox()->Parent(), screen->ts3);
            EXPECT_EQ(screen->NumberCheckBox()->Top(), 15);
            // Some cases store the fourth option with the length check off. Loading such a pair
            // must stay silent; only an action of the user brings the message.
            EXPECT_TRUE(dialogs.Boxes().empty());
            c.Act(screen);
            EXPECT_EQ(screen->NumberCheckBox()->GetLengthCheck(), c.LengthAfter);
            // An exact count, because putting the length check back must not set off the message a
            // second time.
            ASSERT_EQ(dialogs.Boxes().size(), c.Told ? 1u : 0u);
            if (c.Told) {
                TComboBox* list = screen->NumberOptionsBox()->ComboBox;
                // The message names the fourth option and the caption of the length check, taken
                // from the controls so that the test follows their wording, with the second text
                // on a line of its own.
                EXPECT_EQ(dialogs.Boxes()[0].Text,
                          GetTextFmt(2109, {list->Items()->Strings(3), screen->NumberCheckBox()->cbTstPO1_len->Caption()}) +
                              "\r\n" + GetText(2110));
                EXPECT_EQ(dialogs.Boxes()[0].Buttons, std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbOK});
            }
            screen->CancelAction();
        }));
    }
}

// OK stores 865, the series and payer address and both group boxes, none
// of the base's texts per type.
TEST_F(DocTypeValues, ThePaymentOrdersStoreTheirValuesAndNoTexts) {
    // A text is stored for FA so that a save by the base, whose grid stays empty on this screen,
    // would be seen to wipe it.
    TypeParam(&IDG174, kPayments, "FA").SetLongText(0, "úvod");
    Config()->Param(&IDG800, 0, "EPU", 24, "R1", "").SetAsString("00");
    Config()->Param(&IDG801, 0, "EPU", 24, "R1", "").SetAsString("00");
    ASSERT_TRUE(Open<TfrmCfg12>(kPayments, [&](TfrmCfg12* screen) {
        EXPECT_FALSE(screen->grdUTTU->Visible());
        ChooseType(screen, "FA");
        // The hidden grid is not filled even after a type with a stored text is chosen.
        EXPECT_TRUE(screen->grdUTTU->Empty());
        Type(screen, {"01", "PK"});
        screen->chkIDG865_1->SetChecked(false);
        screen->NumberCheckBox()->cbTstPO1_num->SetChecked(true);
        screen->NumberOptionsBox()->CheckBox->SetChecked(true);
        testkit::Click(screen->btnOk);
    }));
    // 800 and 801 are saved as the checks below show, but they are not reported through the
    // callback. The value of the type comes before the screen's own 865.
    EXPECT_EQ(Stored, (std::vector<int>{221, 865}));
    EXPECT_EQ(TypeParam(&IDG174, kPayments, "FA").GetLongText(0), "úvod");
    // In 800 the length check comes first and the number check second, so checking the number
    // alone gives "01". In 801 the box comes first and the option second, hence "10".
    EXPECT_EQ(Config()->Param(&IDG800, 0, "EPU", 24, "R1", "").GetAsString(), "01");
    EXPECT_EQ(Config()->Param(&IDG801, 0, "EPU", 24, "R1", "").GetAsString(), "10");
}

// ---- the bank statements ----

TEST_F(DocTypeValues, ThePairingTextOfATypeAndItsExample) {
    // FB gets its own text so that the change of type can be seen to load it, and FA gets a text
    // of the base that this screen must leave alone.
    TypeParam(&IDG275, kBank, "FB").SetAsString("B1");
    TypeParam(&IDG174, kBank, "FA").SetLongText(0, "úvod");
    ASSERT_TRUE(Open<TfrmCfg06>(kBank, [&](TfrmCfg06* screen) {
        EXPECT_EQ(screen->lblIDG275_1->Caption(), "Automaticky doplňovaný text řádku při spárování:");
        EXPECT_EQ(screen->lblIDG275_1_->Caption(), "+ VZEV");
        EXPECT_EQ(screen->lblIDG275_1_pr->Caption(), "( Př: )");
        ChooseType(screen, "FA");
        // The example follows the edit at once: a text is shown in front of the sample key, and an
        // empty text removes the key as well.
        screen->edIDG275_1->SetText("Úhrada");
        EXPECT_EQ(screen->lblIDG275_1_pr->Caption(), "( Př: Úhrada " + ExampleKey + " )");
        screen->edIDG275_1->SetText("");
        EXPECT_EQ(screen->lblIDG275_1_pr->Caption(), "( Př: )");
        screen->edIDG275_1->SetText("A1");
        // Leaving FA stores "A1" and tells 275 right away, before OK; the edit then shows the text
        // of FB.
        ChooseType(screen, "FB");
        EXPECT_EQ(TypeParam(&IDG275, kBank, "FA").GetAsString(), "A1");
        EXPECT_EQ(screen->edIDG275_1->GetText(), "B1");
        EXPECT_EQ(Stored, std::vector<int>{275});
        ASSERT_NE(screen->PaymentSplitBox(), nullptr);
        // Flips whatever state was loaded, so the box differs from the store in any case and OK
        // has something to write to 806.
        screen->PaymentSplitBox()->chkWarn->SetChecked(!screen->PaymentSplitBox()->chkWarn->Checked());
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(TypeParam(&IDG174, kBank, "FA").GetLongText(0), "úvod");
    EXPECT_GT(StoredRows(&IDG806), 0);
}

// Unchecking the copy of the operation's name disables 662 whatever its
// state; its value is still compared and stored.
TEST_F(DocTypeValues, TheBankStatementsOverwriteBoxFollowsTheCopyBoxes) {
    Config()->Param(&IDG637, kBank, "BVY", 24, "R1", "").SetAsBoolean(true);
    Config()->Param(&IDG660, kBank, "BVY", 24, "R1", "").SetAsBoolean(true);
    ASSERT_TRUE(Open<TfrmCfg06>(kBank, [&](TfrmCfg06* screen) {
        EXPECT_EQ(screen->chkIDG662_1->Top(), ScalePixels(38));
        EXPECT_TRUE(screen->chkIDG662_1->Enabled());
        screen->chkIDG662_1->SetChecked(true);
        // 660 stays checked here, so one copy box is still on, and 662 is disabled all the same.
        testkit::Click(screen->chkIDG637_1);
        EXPECT_FALSE(screen->chkIDG662_1->Enabled());
        EXPECT_TRUE(screen->chkIDG662_1->Checked());
        testkit::Click(screen->btnOk);
    }));
    // 662 was checked before it was disabled. Its change is still compared and saved, so a
    // disabled box must not be skipped when storing.
    EXPECT_EQ(Stored, (std::vector<int>{637, 662}));
    EXPECT_TRUE(Config()->Param(&IDG662, kBank, "BVY", 24, "R1", "").GetAsBoolean());
}

}  // namespace
