/*
 * Keeps the rows that tie a stock card to price lists in step with the card's price group, and
 * fills the change notices for cards and for those rows. Work on a whole group first reads its
 * price lists from CNSKCN into a vector, then hands one writing query to AddKarToCN or
 * DelKarFromCN for each list, so reading has ended before the first write. These group routines
 * pass Notify as false and send no notice. FormatByColumnFormat stands apart and touches no table.
 */
#include "uSklFnc.h"

#include "Conversions.h"
#include "Dialogs.h"
#include "Grids__columnsgrid.h"
#include "Grids__gcolumn.h"
#include "KelMessages.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "uCfgDef_changes.h"
#include "uQueryDf.h"
#include "uSqlBuild.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Rooms of the records' fields: a length byte and the characters.
constexpr int kSeriesRoom = 3;
constexpr int kCursorNameRoom = 7;

// Both codes mean a row was delivered; a loop testing fsRow alone would stop at the first row
// reported with the other one.
bool IsRow(std::uint8_t Status) { return Status == fsRow || Status == fsRowStatus2; }

std::string Table(const std::string& Logical) {
    std::string Name;
    Config()->PhysicalTableName(Logical, -1, Name);
    return Name;
}

// The statement on the query, prepared once: a run over many price lists
// keeps the prepared statement and only binds new values.
void UseStatement(TGuptaQuery& Query, const std::string& Sql) {
    // The whole texts are compared, so inserts and deletes taking turns on one query would be
    // prepared again each time.
    if (Query.Sql != Sql)
        Query.SetSQL(Sql);
    if (!Query.IsCompiled())
        Query.Prepare();
}

// The query must already hold a statement naming all three bind variables, so this follows
// UseStatement.
void BindCard(TGuptaQuery& Query, const std::string& RS, int IDCN, int IDKA) {
    Query.ParamByName("bRS").SetAsString(RS);
    Query.ParamByName("bIDCN").SetAsInteger(IDCN);
    Query.ParamByName("bIDKA").SetAsInteger(IDKA);
}

// The price lists of the series that cover the group, in their order.
std::vector<int> PriceListsOfGroup(TGuptaQuery& Query, const std::string& RS, const std::string& CNSK) {
    UseStatement(Query, "SELECT IDCN FROM " + Table("CNSKCN") + " WHERE RS=:bRS AND CNSK=:bCNSK ORDER BY IDCN");
    Query.ParamByName("bRS").SetAsString(RS);
    Query.ParamByName("bCNSK").SetAsString(CNSK);
    std::vector<int> Lists;
    for (std::uint8_t Status = Query.Execute(); IsRow(Status); Status = Query.FetchNext())
        Lists.push_back(Query.FieldByName("IDCN").AsInteger());
    return Lists;
}

// One query reads the price lists, a second one writes each of them.
template <typename TStep>
void ForEachPriceListOfGroup(const std::string& RS, const std::string& CNSK, TStep Step) {
    // Writer outlives the loop's steps: from the second price list on, UseStatement finds its text
    // already there and only the values are bound again.
    TqrWrk Lists;
    TqrWrk Writer;
    for (int IDCN : PriceListsOfGroup(*Lists.Query, RS, CNSK))
        Step(*Writer.Query, IDCN);
}

// Runs Step on the given query, or on a work query of its own.
template <typename TStep>
void OnQuery(TGuptaQuery* Query, TStep Step) {
    // The statement stays on a caller's query after the return, ready for the next call; Own is
    // new in each call and is prepared each time.
    if (Query) {
        Step(*Query);
        return;
    }
    TqrWrk Own;
    Step(*Own.Query);
}

}  // namespace

// The fields sit at fixed offsets that the receivers must share. RS starts at 12 and takes 3
// bytes, so it ends before IDKA at 16; a room above 4 would run into it.
void NotifyCardChange(std::uint8_t Operation, const std::string& RS, int IDKA, const std::string& Text) {
    const auto Record = PchPayload(pchKARS);
    Record[0] = Operation;
    PutPchWord(Record, 4, Config()->GetCompanyId());
    PutPchText(Record, 12, kSeriesRoom, RS);
    PutPchWord(Record, 16, IDKA);
    PutPchText(Record, 20, kCursorNameRoom, Text);
    Config()->NotifyChange(pchKARS);
}

// Offset 16 holds IDCN here, where the card notice has IDKA; IDKA moves to 20 and Text to 24, so
// the two layouts cannot be read by the same code.
void NotifyPriceListCardChange(std::uint8_t Operation, const std::string& RS, int IDCN, const std::string& Text,
                               int IDKA) {
    const auto Record = PchPayload(pchKACN);
    Record[0] = Operation;
    PutPchWord(Record, 4, Config()->GetCompanyId());
    PutPchText(Record, 12, kSeriesRoom, RS);
    PutPchWord(Record, 16, IDCN);
    PutPchWord(Record, 20, IDKA);
    PutPchText(Record, 24, kCursorNameRoom, Text);
    Config()->NotifyChange(pchKACN);
}

void FormatByColumnFormat(TColumnsGrid* Grid, const std::string& ColumnName, std::string& Result, double Value) {
    // Looked up before the zero test, so an unknown column name raises its error for a value of 0
    // too.
    const TGridGColumn* Column = Grid->ColumnByName(ColumnName);
    // Only an exact 0 gives an empty text; 0.001 still goes through the format, even if that
    // rounds it to zero.
    if (Value == 0) {
        Result.clear();
        return;
    }
    Result = Column->DisplayFormat().empty() ? FloatToStr(Value) : FormatFloat(Column->DisplayFormat(), Value);
}

bool IsGroupInPriceLists(const std::string& RS, const std::string& CNSK) {
    TqrWrk Work;
    TGuptaQuery& Query = *Work.Query;
    Query.SetSQL("SELECT IDCN FROM " + Table("CNSKCN") + " WHERE RS=:bRS AND CNSK=:bCNSK");
    Query.Prepare();
    Query.ParamByName("bRS").SetAsString(RS);
    Query.ParamByName("bCNSK").SetAsString(CNSK);
    // The first row answers the question, so no further rows are fetched.
    return IsRow(Query.Execute());
}

void OfferAddKarToGroupPriceLists(const std::string& RS, const std::string& CNSK, int IDKA) {
    if (!IsGroupInPriceLists(RS, CNSK))
        return;
    const int Answer = ShowMessageDlg("Přidat kartu do ceníků, které obsahují skupinu \"" + CNSK + "\"?", "",
                                      TMsgDlgType::mtConfirmation, 1, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo});
    if (Answer == mrYes)
        AddKarToGroupPriceLists(RS, CNSK, IDKA);
}

// With the old group in price lists 1, 2 and 3 and the new one in 2 and 4, the card is deleted
// from 1 and 3, added to 4, and its row in 2 is not touched.
void MoveKarBetweenGroups(const std::string& RS, const std::string& OldCNSK, const std::string& NewCNSK, int IDKA) {
    if (OldCNSK == NewCNSK)
        return;
    std::vector<int> Left;
    std::vector<int> Joined;
    {
        TqrWrk Lists;
        Left = PriceListsOfGroup(*Lists.Query, RS, OldCNSK);
        Joined = PriceListsOfGroup(*Lists.Query, RS, NewCNSK);
    }
    // A price list that covers both groups keeps the card and its prices.
    const auto Covers = [](const std::vector<int>& Lists, int IDCN) {
        return std::find(Lists.begin(), Lists.end(), IDCN) != Lists.end();
    };
    // One query serves both loops. All deletes run before the inserts, so the statement changes at
    // most once.
    TqrWrk Writer;
    for (int IDCN : Left)
        if (!Covers(Joined, IDCN))
            DelKarFromCN(Writer.Query.get(), RS, IDCN, false, IDKA);
    for (int IDCN : Joined)
        if (!Covers(Left, IDCN))
            AddKarToCN(Writer.Query.get(), RS, IDCN, false, IDKA);
}

void AddKarToGroupPriceLists(const std::string& RS, const std::string& CNSK, int IDKA) {
    ForEachPriceListOfGroup(RS, CNSK, [&](TGuptaQuery& Writer, int IDCN) { AddKarToCN(&Writer, RS, IDCN, false, IDKA); });
}

void DelKarFromGroupPriceLists(const std::string& RS, const std::string& CNSK, int IDKA) {
    ForEachPriceListOfGroup(RS, CNSK, [&](TGuptaQuery& Writer, int IDCN) { DelKarFromCN(&Writer, RS, IDCN, false, IDKA); });
}

void AddKarToCN(TGuptaQuery* Query, const std::string& RS, int IDCN, bool Notify, int IDKA) {
    // Checked before a query is taken, so a refused call writes nothing. The IDCN of -1 that
    // notices use for all price lists is refused as well.
    if (RS.size() != 2 || IDKA <= 0 || IDCN <= 0)
        throw std::runtime_error("Chyba parametrů v uSklFnc.AddKarToCN");
    OnQuery(Query, [&](TGuptaQuery& Writer) {
        UseStatement(Writer, "INSERT INTO " + Table("SKLKACN") +
                                 " (RS,IDCN,IDKA,FLVA,FLDP) VALUES (:bRS,:bIDCN,:bIDKA,:bFLVA,:bFLDP)");
        BindCard(Writer, RS, IDCN, IDKA);
        Writer.ParamByName("bFLVA").SetAsString("N");
        Writer.ParamByName("bFLDP").SetAsString("N");
        Writer.Execute();
    });
    // Reached only when the insert has run; an exception from it skips the notice.
    if (Notify)
        NotifyPriceListCardChange(0, RS, IDCN, "", IDKA);
}

void DelKarFromCN(TGuptaQuery* Query, const std::string& RS, int IDCN, bool Notify, int IDKA) {
    OnQuery(Query, [&](TGuptaQuery& Writer) {
        UseStatement(Writer, "DELETE FROM " + Table("SKLKACN") + " WHERE RS=:bRS AND IDCN=:bIDCN AND IDKA=:bIDKA");
        BindCard(Writer, RS, IDCN, IDKA);
        // The stamp does not depend on the delete's outcome: it is set even when the card has no
        // row in this price list.
        StampPriceListChange(RS, IDCN, false);
        Writer.Execute();
    });
    if (Notify)
        NotifyPriceListCardChange(2, RS, IDCN, "", IDKA);
}
