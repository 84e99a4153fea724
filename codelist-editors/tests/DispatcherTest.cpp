// The entry dispatcher: its table told from the table itself, the empty
// key, the rights, the codes without an editor, the deletes with their
// questions, usage checks and notices, and the stock-card delete.
#include "EditorKit.h"

#include "ActionCode.h"
#include "Forms.h"
#include "KelDates.h"
#include "KelErrorCode.h"
#include "SqlLiterals.h"
#include "fMainCis.h"
#include "fModSimple.h"
#include "uCisEnv.h"
#include "uModCis.h"
#include "uNewCis.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace editorkit;

// Checks the table that leads from a list's code to its editor, delete and notice, and then
// TModifyCiselnik, which acts on it. A request passes the check of its key, then the user's right,
// and then opens an editor or deletes; a delete may ask first, looks for uses of the code where
// the row demands it, and announces the change once the row is gone. Most tests go through Plain,
// which cancels and counts an editor that should not have appeared. Answers to the boxes must be
// queued before the call, since the call itself waits for them.
class DispatcherTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
    }
    // Modify with no editor expected: a shown editor is cancelled and counted.
    bool Plain(TCiselnik* list, const std::string& key, int mode, bool confirm = false) {
        return ModifyWith(list, key, mode, confirm, [this](TFrmMainCiselnik*) {
            ++EditorsShown;
            // An editor is modal, so the test would hang if one came up unexpectedly. Escape
            // closes it, and the count reports it afterwards.
            testkit::KeyClick(Qt::Key_Escape);
        });
    }
    // Starts at 0 for each test, because every test gets its own fixture object.
    int EditorsShown = 0;
};

// Only the letters a to z make it false, so digits and underscores as in KDIN_CIS pass, and so
// does an empty text.
bool Upper(const std::string& text) {
    for (char c : text)
        if (c >= 'a' && c <= 'z')
            return false;
    return true;
}

TEST_F(DispatcherTest, TheTableHoldsFiftyRowsOfDistinctCodesWithTheirEditorsAndDeletes) {
    // The VAT-code edits of the operation editors read the company's variant.
    testkit::ScopedWorkContext variant({.CompanyVariant = 0});
    const auto table = DispatchTable();
    EXPECT_EQ(table.size(), 50u);
    std::set<std::string> codes;
    int factories = 0;
    for (const TDispatchRow& row : table) {
        SCOPED_TRACE(row.Codes);
        std::string list = row.Codes;
        // Splits the comma-separated codes. For "A,BC" of size 4 the first code ends at 1 and the
        // next starts at 2; find then gives npos, min turns it into 4, and start becomes 5, which
        // ends the loop.
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t end = std::min(list.find(',', start), list.size());
            const std::string code = list.substr(start, end - start);
            // The set spans all rows, so a code listed twice is caught even when the two places
            // are in different rows.
            EXPECT_TRUE(codes.insert(code).second) << code;
            EXPECT_TRUE(Upper(code));
            // Compares addresses and not contents. This requires that table is a view of the very
            // rows that FindDispatchRow searches and not a copy of them.
            EXPECT_EQ(FindDispatchRow(code), &row);
            start = end + 1;
        }
        // These four steps delete in their own way, so their rows must leave the delete columns
        // empty, and all other rows must fill them. The comparison below checks both directions.
        const bool ownDelete = row.Step == TDispatchStep::EvidenceKind || row.Step == TDispatchStep::PduKind ||
                               row.Step == TDispatchStep::StockCard || row.Step == TDispatchStep::PriceList;
        EXPECT_EQ(row.Delete[0].Column == nullptr, ownDelete);
        if (!ownDelete) {
            // One of the two columns has to be compared with the key. Without that, the delete
            // would not be limited to the chosen entry.
            EXPECT_TRUE(row.Delete[0].Value == TDeleteValue::Key || row.Delete[1].Value == TDeleteValue::Key);
        }
        // A notice is built from the layout of its kind, so a row that announces must name a kind
        // that has one.
        if (row.Notice) {
            EXPECT_NE(PchLayout(row.NoticeKind), nullptr);
        }
        // A usage code belongs to exactly the three steps that look for uses of a code before
        // deleting. One that is missing there, or present elsewhere, fails.
        EXPECT_EQ(row.UsageCode[0] != '\0',
                  row.Step == TDispatchStep::OwnQuestion || row.Step == TDispatchStep::UsedQuestion ||
                      row.Step == TDispatchStep::Address);
        // Only these two steps need the kind of the key column from the row; elsewhere it must
        // stay acUnknown.
        const bool twoColumns = row.Step == TDispatchStep::TwoColumns || row.Step == TDispatchStep::KindCode;
        EXPECT_EQ(row.KeyKind != TActionCode::acUnknown, twoColumns);
        if (!row.Factory)
            continue;
        ++factories;
        // The factory makes the class the row names, of the member whose
        // dispatched code is the row's.
        auto descriptor = ListOf(row.Codes);
        // The stock-card suppliers' editor needs the series of the card.
        descriptor->ContextRA = descriptor->ContextRS = "01";
        // The unique_ptr destroys each editor before the next row makes its own. The descriptor is
        // declared earlier in the loop body and therefore outlives the editor that uses it.
        std::unique_ptr<TFrmMainCiselnik> editor(
            row.Factory(Application, "", descriptor.get(), 6, 24, row.KeyKind, row.NameKind));
        EXPECT_EQ(editor->ClassName(), row.Editor);
        // Gives null for an editor that is not one of the simple ones. For the others, the code
        // that the member names must lead back to this same row.
        if (const TSimpleEditorKind* member = SimpleEditorKind(row.Editor)) {
            EXPECT_EQ(FindDispatchRow(member->DispatchedCode), &row);
        }
    }
    // Three of the fifty rows have no factory. Whoever adds or removes a row has to adjust both
    // counts.
    EXPECT_EQ(factories, 47);
    EXPECT_EQ(FindDispatchRow("XYZ"), nullptr);
}

// Every column kind of a code that a change record carries holds the
// record's whole key room: the key column of each list whose
// delete announces a record, and the lists whose editors alone announce one.
TEST(ChangeRecordRooms, EveryKindOfAnAnnouncedKeyHoldsTheRecordsRoom) {
    std::vector<std::pair<std::string, TParamChanged>> announced = {{"KDIN", pchKDIN}, {"DRDK", pchDRDK}};
    for (const TDispatchRow& row : DispatchTable()) {
        if (!row.Notice)
            continue;
        // A row can delete by two columns. Only one that is compared with the key ends up as the
        // key of the record; the other only narrows the delete.
        for (const TDeleteColumn& column : row.Delete)
            if (column.Column && column.Value == TDeleteValue::Key)
                announced.emplace_back(column.Column, row.NoticeKind);
    }
    // The search kinds shorten or compress what they look up.
    const std::set<std::string> search = {"acAD_COMPRESS_ONLY"};
    std::set<std::string> columns;
    int kinds = 0;
    for (const auto& [column, notice] : announced) {
        const TPchLayout* layout = PchLayout(notice);
        ASSERT_NE(layout, nullptr) << column;
        // A record without room for a key sets no minimum, so its column is left out of the set
        // compared below.
        if (layout->KeyLength == 0)
            continue;
        columns.insert(column);
        int ofColumn = 0;
        for (int i = 0; i < ActionCodeTableCount; ++i) {
            const auto kind = static_cast<TActionCode>(i);
            TActionCodeInfo info;
            // Passes over kinds without a description, kinds of other columns, those that are not
            // text, and the search kinds. What remains are the kinds through which this column's
            // code is typed or shown.
            if (!GetActionCodeInfo(kind, info) || info.FieldName != column || info.DataType != dtString ||
                search.count(std::string(EnumName(kind))))
                continue;
            ++ofColumn;
            // A kind may be longer than the record's room but not shorter. With a room of 3, a
            // kind that takes 3 or 5 characters passes, and one that takes 2 fails.
            EXPECT_GE(info.MaxLength, layout->KeyLength)
                << EnumName(kind) << " of " << column << " in " << PchKindName(notice);
        }
        // Without this check, a column for which no kind was found would pass without anything
        // having been compared.
        EXPECT_GT(ofColumn, 0) << column;
        kinds += ofColumn;
    }
    // The set is exact, so a list that starts to announce a key in a new column has to be entered
    // here.
    EXPECT_EQ(columns, (std::set<std::string>{"AD", "ADDO", "AK", "CNSK", "DRDK", "II", "KDIN", "KDKONO", "KDME",
                                              "KDMJ", "KDSK", "KDZE", "KS", "MU", "OP", "RA", "RD", "RS", "SKOP",
                                              "SPKA", "ST", "TPDK", "TPPL", "UC", "ZA", "ZO"}));
    // A column announced under several notices counts its kinds once for each. The lower bound
    // shows that the filter above has not dropped nearly everything.
    EXPECT_GT(kinds, 100);
}

TEST_F(DispatcherTest, AnEmptyKeyToChangeOrDeleteEndsBeforeTheRightsButForSwift) {
    // The guest lacks the rights, so a question about them would leave a trace, either in
    // RightsAsked or as a refusal box.
    testkit::ScopedWorkContext guest({.User = testkit::kGuestUser});
    for (const int mode : {1, 8, 2}) {
        auto list = ListOf("KDME");
        EXPECT_FALSE(Plain(list.get(), "", mode));
    }
    EXPECT_EQ(RightsAsked, 0);
    EXPECT_TRUE(Boxes->Boxes().empty());
    EXPECT_EQ(RequireCiselnikEnvironment().GetYear(), 24) << "nothing was set";
    auto swift = ListOf("NSK");
    bool opened = false;
    // The watch has to be in place before Modify is called, because Modify returns only after the
    // editor has closed.
    testkit::FormWatch watch([] { return testkit::FindForm<TFrmMainCiselnik>(); }, [&](TCustomForm* form) {
        opened = true;
        form->SetModalResult(mrCancel);
        return true;
    });
    TModifyCiselnik modifier(swift.get());
    // The year 23 differs from the 24 checked above. That is how the test can tell that Modify got
    // past the check of the key and set the year of the list.
    EXPECT_FALSE(modifier.Modify("", 1, 23, false));
    EXPECT_TRUE(opened) << "the bank editor, without a bank code";
    EXPECT_EQ(RequireCiselnikEnvironment().GetYear(), 23) << "the list's year was set and the right asked";
    EXPECT_EQ(EditorsShown, 0);
}

TEST_F(DispatcherTest, ALowerCaseTableCodeDispatchesToItsEditor) {
    auto list = ListOf("kdme");
    std::string shown;
    EXPECT_FALSE(ModifyWith(list.get(), "CZK", 1, false, [&](TFrmMainCiselnik* form) {
        shown = form->ClassName();
        testkit::KeyClick(Qt::Key_Escape);
    }));
    EXPECT_EQ(shown, "TFrmModifyKDME");
    // The search ignores the case of the code, but the descriptor keeps it as the caller wrote it.
    EXPECT_EQ(list->TableCode(), "kdme");
}

TEST_F(DispatcherTest, ACodeWithoutAnEditorSaysSoWithItsTable) {
    for (const char* code : {"XYZ"}) {
        SCOPED_TRACE(code);
        Boxes->Clear();
        auto list = ListOf(code);
        // A code that has no row ends with a message and false, not with an exception.
        EXPECT_FALSE(Plain(list.get(), "A", 3));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Číselník " + TableOf(code) + " nema zatím insert do tabulky."});
        EXPECT_EQ(Boxes->Boxes()[0].Caption, Application->Title());
    }
    EXPECT_EQ(EditorsShown, 0);
}

TEST_F(DispatcherTest, MissingContextIsRefusedBeforeAnythingChanges) {
    // These descriptors come straight from ListOf without the further settings their lists need.
    // The request must fail with a code of its own before an editor opens or a row is deleted.
    auto types = ListOf("TPDK");
    EXPECT_EQ(testkit::ErrorCode([&] { Plain(types.get(), "FA", 2); }), 21219);
    // The supplier list needs the card's series, which the table test above sets through ContextRA
    // and ContextRS. Without it, new, change and delete are all refused alike.
    auto suppliers = ListOf("SKLSPKA");
    for (const int mode : {0, 1, 2})
        EXPECT_EQ(testkit::ErrorCode([&] { Plain(suppliers.get(), "DOD", mode); }), 21233) << mode;
    auto series = ListOf("RD");
    EXPECT_EQ(testkit::ErrorCode([&] { Plain(series.get(), "01", 2); }), 21240);
    EXPECT_EQ(EditorsShown, 0);
    EXPECT_TRUE(testkit::CapturedNotices().empty());
}

TEST_F(DispatcherTest, AUserWithoutTheRightGetsNoEditor) {
    testkit::ScopedWorkContext guest({.User = testkit::kGuestUser});
    auto list = ListOf("KDME");
    // Modes 7 and 11 make a new entry as well and ask the same right.
    for (const int mode : {0, 4, 6, 7, 11, 1, 8, 2}) {
        SCOPED_TRACE(mode);
        Boxes->Clear();
        EXPECT_FALSE(Plain(list.get(), "CZK", mode));
        // Exactly one box for each mode: the refusal comes once, and no question about deleting
        // comes before it.
        EXPECT_EQ(Boxes->Boxes().size(), 1u) << "the refusal";
    }
    EXPECT_EQ(EditorsShown, 0);
    // The list of modes ends with a delete, so this shows that the refused delete has left the
    // currency in place.
    EXPECT_EQ(Rows("SELECT KDME FROM " + TableOf("KDME") + " WHERE KDME = 'CZK'"), "CZK");
}

TEST_F(DispatcherTest, AUsedCurrencyIsAskedOnceAndKept) {
    Exec("INSERT INTO " + TableOf("KDME") + " (KDME, NZKDME) VALUES ('QQQ', 'Used')");
    // One row that uses the currency is enough for the check of use to refuse the delete.
    Exec("INSERT INTO " + testkit::WorkTable("KUIS") + " (DM, KDME) VALUES (" + DateToSqlLiteral(TextToDate("2.1.2024")) +
         ", 'QQQ')");
    auto list = ListOf("KDME");
    // One answer is enough. The first box asks, while the second only informs that the code is in
    // use and leaves nothing to decide.
    Boxes->Answer(mrYes);
    EXPECT_FALSE(Plain(list.get(), "QQQ", 2, true));
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Smazat položku \"QQQ\" z číselníku");
    // The question about deleting starts on No, so pressing Enter by mistake keeps the entry.
    EXPECT_EQ(Boxes->Boxes()[0].DefaultButton, TMsgDlgBtn::mbNo);
    EXPECT_EQ(texts[1], "Řádek v číselníku nelze smazat. Kód \"QQQ\" byl již použit.");
    EXPECT_EQ(Rows("SELECT KDME FROM " + TableOf("KDME") + " WHERE KDME = 'QQQ'"), "QQQ");
    EXPECT_TRUE(testkit::CapturedNotices().empty());
}

// A stock account that a card names: asked whether to delete, then whether
// to delete though it is used; No keeps it, Yes to both deletes it.
TEST_F(DispatcherTest, AUsedStockAccountIsAskedAgainAndGoesOnlyOnYes) {
    const std::string accounts = TableOf("SKLUC");
    const std::string cards = testkit::WorkTable("SKLKARS");
    Exec("INSERT INTO " + accounts + " (UC, NZUC) VALUES ('Q131', 'Materiál')");
    // Only the first card of series 01 gets the account. That single use is enough to bring up the
    // second question.
    Exec("UPDATE " + cards + " SET UC = 'Q131' WHERE RS = '01' AND IDKA = (SELECT MIN(IDKA) FROM " + cards +
         " WHERE RS = '01')");
    auto list = ListOf("SKLUC");
    // Answers are used in the order of the questions: Yes to deleting, then No to deleting an
    // account that is in use.
    Boxes->Answer(mrYes);
    Boxes->Answer(mrNo);
    EXPECT_FALSE(Plain(list.get(), "Q131", 2, true));
    std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Smazat položku \"Q131\" z číselníku");
    EXPECT_EQ(texts[1], "Kód \"Q131\" byl již použit. Opravdu jej chcete smazat?");
    EXPECT_EQ(Rows("SELECT UC FROM " + accounts + " WHERE UC = 'Q131'"), "Q131");
    EXPECT_TRUE(testkit::CapturedNotices().empty());

    // The boxes of the first attempt are dropped, so the count of two below belongs to the second
    // attempt alone.
    Boxes->Clear();
    Boxes->Answer(mrYes);
    Boxes->Answer(mrYes);
    EXPECT_TRUE(Plain(list.get(), "Q131", 2, true));
    EXPECT_EQ(BoxTexts().size(), 2u);
    EXPECT_EQ(Rows("SELECT UC FROM " + accounts + " WHERE UC = 'Q131'"), "");
    EXPECT_EQ(NoticesOf(pchSKUC).size(), 1u);
    EXPECT_EQ(EditorsShown, 0);
}

// Every delete row whose table the work database holds: the row goes and
// the notice carries the bytes of its kind.
TEST_F(DispatcherTest, EachDeleteAnnouncesItsRecordByteForByte) {
    // The CNSK and KDSK rows are inserted under RS '01', and the series is set to match them.
    RequireCiselnikEnvironment().StockSeries = "01";
    struct Case {
        const char* Code;
        const char* Insert;  // columns and values
        const char* Key;
        int Size;  // 0: no notice
        // Has no effect where Size is 0, so pchKS in those rows is a filler.
        TParamChanged Kind;
        // Each field is offset, length, text and number. The record of AK has the number 1 at
        // offset 4, the number 2024 at offset 12 and "A1" in the five bytes from offset 16.
        std::vector<Field> Fields;
        // The table code of the rows where the list's own names no table.
        const char* Table = nullptr;
    } const cases[] = {
        {"KS", "(KS, NZKS) VALUES ('0308', 'Symbol')", "0308", 28, pchKS, {{8, 10, "0308"}}},
        {"KDME", "(KDME, NZKDME) VALUES ('QQQ', 'Měna')", "QQQ", 20, pchKDME, {{8, 3, "QQQ"}}},
        {"KDMJ", "(KDMJ, NZKDMJ) VALUES ('QQ', 'Jedn')", "QQ", 24, pchKDMJ, {{8, 5, "QQ"}}},
        {"II", "(II, NZII) VALUES ('QQQ', 'Inst')", "QQQ", 24, pchII, {{12, 3, "QQQ"}}},
        {"TPPL", "(TPPL) VALUES ('HOTOVE')", "HOTOVE", 40, pchTPPL, {{4, 0, "", 1}, {12, 0, "", 2024}, {16, 16, "HOTOVE"}}},
        {"MU", "(MU, NZMU) VALUES ('M', 'Regál')", "M", 28, pchMU, {{4, 0, "", 1}, {12, 6, "M"}}},
        {"ZO", "(ZO, NZZO) VALUES ('Z1', 'Osoba')", "Z1", 28, pchZO, {{4, 0, "", 1}, {12, 5, "Z1"}}},
        {"RA", "(RA, II, NZRA) VALUES ('Q1', '001', 'Řada')", "Q1", 24, pchRA, {{4, 0, "", 1}, {12, 2, "Q1"}}},
        {"AK", "(AK, NZAK) VALUES ('A1', 'Akce')", "A1", 32, pchAK, {{4, 0, "", 1}, {12, 0, "", 2024}, {16, 5, "A1"}}},
        {"ST", "(ST, NZST) VALUES ('S1', 'Středisko')", "S1", 32, pchST, {{4, 0, "", 1}, {12, 0, "", 2024}, {16, 5, "S1"}}},
        {"ZA", "(ZA, NZZA) VALUES ('Z1', 'Zakázka')", "Z1", 32, pchZA, {{4, 0, "", 1}, {12, 0, "", 2024}, {16, 5, "Z1"}}},
        {"CNSK", "(RS, CNSK, NZCNSK) VALUES ('01', 'C1', 'Skupina')", "C1", 32, pchCNSK, {{4, 0, "", 1}, {15, 6, "C1"}}},
        {"KDSK", "(RS, KDSK, NZKDSK) VALUES ('01', 'K1', 'Druh')", "K1", 32, pchKDSK, {{4, 0, "", 1}, {15, 6, "K1"}}},
        {"KDVM", "(KDVM, NZVM) VALUES ('V1', 'Místo')", "V1", 0, pchKS, {}},
        {"KDPZ", "(KDPZ, NZPZ) VALUES ('P1', 'Místo')", "P1", 0, pchKS, {}},
        {"SKLRS", "(RS, FIFO, II, NZRS) VALUES ('Q3', 'N', '001', 'Sklad')", "Q3", 24, pchRS,
         {{4, 0, "", 1}, {12, 2, "Q3"}}, "RS"},
        {"KDIN_CIS", "(ATBL, KDIN, SAZN, TPIN, NZKDIN) VALUES ('A', 'Q1', 'Sazba', '01', 'Inventura')", "Q1", 0,
         pchKS, {}, "KDIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        testkit::ClearCapturedNotices();
        // The rows of SKLRS live in the table of RS and those of KDIN_CIS in that of KDIN; the
        // other cases use the table of their own code.
        const std::string table = TableOf(c.Table ? c.Table : c.Code);
        Exec("INSERT INTO " + table + " " + c.Insert);
        auto list = ListOf(c.Code);
        Boxes->Clear();
        Boxes->Answer(mrYes);
        EXPECT_TRUE(Plain(list.get(), c.Key, 2, true));
        // Stops the test when there is no box, since the next line reads the first one. It also
        // shows that no second question about use came up.
        ASSERT_EQ(BoxTexts().size(), 1u) << "the engine's question alone";
        // rfind from position 0 tests only the beginning, so the box may go on after the key.
        EXPECT_EQ(BoxTexts()[0].rfind("Smazat položku \"" + std::string(c.Key), 0), 0u) << BoxTexts()[0];
        EXPECT_EQ(list->TableCode(), c.Code);
        const TDispatchRow* row = FindDispatchRow(c.Code);
        // The key column comes from the dispatch row. A new case therefore needs a code that the
        // table knows and whose first delete column holds the key.
        const std::string key = row->Delete[0].Column;
        EXPECT_EQ(Rows("SELECT " + key + " FROM " + table + " WHERE " + key + " = '" + c.Key + "'"), "");
        if (c.Size == 0) {
            EXPECT_TRUE(testkit::CapturedNotices().empty());
            continue;
        }
        EXPECT_EQ(NoticesOf(c.Kind), std::vector<std::string>{RecordOf(c.Size, 2, c.Fields)});
        // NoticesOf gives the record as it was when it was sent, while PchPayload gives it as it
        // is now. It must be cleared by then, so that nothing of this key gets into a later notice
        // of the same kind.
        const auto record = PchPayload(c.Kind);
        EXPECT_EQ(std::string(record.begin(), record.end()), std::string(record.size(), '\0'))
            << "zero after the notice";
    }
    EXPECT_EQ(EditorsShown, 0);
}

// An operation entry common to all modules has neither register nor
// direction: the delete compares them as none.
TEST_F(DispatcherTest, AnOperationWithoutRegisterAndDirectionIsDeleted) {
    const std::string table = testkit::WorkTable("OP");
    // Register and direction are not named in the insert and so stay NULL. In SQL a comparison
    // with = never matches NULL, so the delete has to test them as missing even though the list
    // has a module and a direction set.
    Exec("INSERT INTO " + table + " (OP, NZOP) VALUES ('QQ', 'Společná')");
    auto list = ListOf("OP");
    list->SetModuleCode("PDU");
    list->SetDirection(0);
    Boxes->Answer(mrYes);
    EXPECT_TRUE(Plain(list.get(), "QQ", 2, true));
    EXPECT_EQ(Rows("SELECT OP FROM " + table + " WHERE OP = 'QQ'"), "");
    EXPECT_EQ(list->TableCode(), "OP");
    EXPECT_EQ(NoticesOf(pchOP).size(), 1u);
}

// Takes the lowest card of series 01 and gives it a price and an import row. The tests can then
// see whether all three rows go together or stay together.
class StockCardDelete : public DispatcherTest {
protected:
    void SetUp() override {
        DispatcherTest::SetUp();
        Cards = testkit::WorkTable("SKLKARS");
        Prices = testkit::WorkTable("SKLKACN");
        // Rows gives an empty text when the series has no card, and stoi then throws, so the test
        // data must contain at least one.
        Card = std::stoi(Rows("SELECT MIN(IDKA) FROM " + Cards + " WHERE RS = '01'"));
        RequireCiselnikEnvironment().StockSeries = "01";
        Exec("INSERT INTO " + Prices + " (IDCN, RS, IDKA, FLVA, FLDP) SELECT MIN(IDCN), '01', " +
             std::to_string(Card) + ", 'N', 'N' FROM " + testkit::WorkTable("SKLCN") +
             " WHERE RS = '01'");
        Exec("INSERT INTO " + testkit::WorkTable("IDZTOIDKA") + " (SCSB, IDZ, JIP, SB, IDKA, RS) VALUES (1, 71, 'J', 1, " +
             std::to_string(Card) + ", '01')");
    }
    // Works for the cards, the prices and the import rows alike, because all three tables have the
    // columns RS and IDKA.
    std::string Count(const std::string& table) {
        return Rows("SELECT COUNT(*) FROM " + table + " WHERE RS = '01' AND IDKA = " + std::to_string(Card));
    }
    std::string Cards;
    std::string Prices;
    int Card = 0;
};

TEST_F(StockCardDelete, ACardWithMovementsIsKeptWithItsPricesAndImportRow) {
    // The foreign key makes this table stand for the movements of the card: while a row refers to
    // the card, the database refuses to delete it.
    Exec("CREATE TABLE QQMOVE (RS CHAR(2) NOT NULL, IDKA INTEGER NOT NULL, FOREIGN KEY (RS, IDKA) REFERENCES " +
         Cards + " (RS, IDKA))");
    Exec("INSERT INTO QQMOVE (RS, IDKA) VALUES ('01', " + std::to_string(Card) + ")");
    auto list = ListOf("SKLKARS");
    TModifyCiselnik modifier(list.get());
    // The card is named twice, here by its number and in Modify by the key text. Both have to mean
    // the same card.
    modifier.CardId = Card;
    Boxes->Answer(mrYes);
    EXPECT_FALSE(modifier.Modify(std::to_string(Card), 2, 24, true));
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("Přejete si skutečně vymazat kartu ", 0), 0u);
    EXPECT_EQ(Boxes->Boxes()[0].Caption, "Potvrzení");
    EXPECT_EQ(texts[1], "Skladovou kartu IDKA = " + std::to_string(Card) + " nelze smazat, \nprotože již obsahuje pohyby.");
    EXPECT_EQ(Count(Cards), "1");
    // The prices and the card have to go in one transaction. Otherwise the refused card would stay
    // behind without its prices.
    EXPECT_EQ(Count(Prices), "1") << "the prices' delete went back with the card's";
    EXPECT_EQ(Count(testkit::WorkTable("IDZTOIDKA")), "1");
    EXPECT_TRUE(testkit::CapturedNotices().empty());
}

TEST_F(StockCardDelete, ACardGoesWithItsPricesAndImportRowAndTwoNotices) {
    auto list = ListOf("SKLKARS");
    TModifyCiselnik modifier(list.get());
    modifier.CardId = Card;
    Boxes->Answer(mrYes);
    EXPECT_TRUE(modifier.Modify(std::to_string(Card), 2, 24, true));
    EXPECT_EQ(Count(Cards), "0");
    EXPECT_EQ(Count(Prices), "0");
    EXPECT_EQ(Count(testkit::WorkTable("IDZTOIDKA")), "0");
    // Also fixes the order of the notices: the card first, then its prices.
    EXPECT_EQ(testkit::CapturedNoticeKinds(), (std::vector<TParamChanged>{pchKARS, pchKACN}));
    // The expected record names the series "01" and not the card, so a receiver learns which
    // series has changed.
    EXPECT_EQ(NoticesOf(pchKARS), std::vector<std::string>{RecordOf(28, 2, {{4, 0, "", 1}, {12, 2, "01"}})});
    EXPECT_EQ(NoticesOf(pchKACN), std::vector<std::string>{RecordOf(32, 2, {{4, 0, "", 1}, {12, 2, "01"}})});
}

TEST_F(StockCardDelete, AnAnsweredNoChangesNothing) {
    auto list = ListOf("SKLKARS");
    TModifyCiselnik modifier(list.get());
    modifier.CardId = Card;
    // No answer was queued, and a question without one does not count as Yes. The card stays and
    // nothing is announced.
    EXPECT_FALSE(modifier.Modify(std::to_string(Card), 2, 24, true));
    EXPECT_EQ(Count(Cards), "1");
    EXPECT_TRUE(testkit::CapturedNotices().empty());
}

// The price list's number is bound as a whole number: another key deletes
// nothing.
TEST_F(DispatcherTest, APriceListKeyThatIsNoNumberDeletesNothing) {
    const std::string lists = testkit::WorkTable("SKLCN");
    const std::string before = Rows("SELECT COUNT(*) FROM " + lists);
    auto list = ListOf("SKLCN");
    // The question is answered Yes, so it is the key and not the user that stops the delete.
    Boxes->Answer(mrYes);
    // Put into the statement as text, this key would make the condition true for every row.
    // Because a whole number is required, it matches none, and the count stays as it was.
    EXPECT_FALSE(Plain(list.get(), "1 OR 1=1", 2, true));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + lists), before);
    EXPECT_TRUE(testkit::CapturedNotices().empty());
}

}  // namespace
