// Saving a stock card: a new card gets the next number of its series and is
// inserted, a changed card is updated by its row identity. Both take the
// stock-card lock row first; the single commit after the card ends the
// transaction, and any error rolls it back before it is passed on.

#include "fNovaKar.h"

#include "CGuptaEd.h"
#include "KelErrors.h"
#include "KelTexts.h"
#include "cConfig.h"
#include "cEdDavOp.h"
#include "cMeDavOp.h"
#include "cQueryG.h"
#include "fNovaKar_fields.h"
#include "uDbKind.h"
#include "uQueryDf.h"
#include "uSklFnc.h"
#include "uValueCheck.h"

#include <string_view>

namespace {

// Each name here is used three times: as a column, as the bind ":b" plus the name, and as the key
// BindCard looks up. A column added here therefore needs a KartaFieldOf entry or a branch of its
// own in BindCard, or its bind is left without a value. The order is free, since values are bound
// by name.
constexpr std::string_view kInsertColumns[] = {
    "CK",   "CNSK", "SKREPO", "FLAKHI", "FLSPKA", "FLMUKA", "FLMUKAPV", "IDKA",   "KDMJ", "KDSK",  "KZFH",
    "KZMJ", "MISAMJ", "MXSAMJ", "NAKA1", "NAKA2",  "NAKA3",  "NZKA",     "PNKA",   "RS",   "SAKA",  "SZDP",
    "TIKA0", "TIKA1", "FLKASL", "UC",    "FLSPPV", "ST",     "ZA",       "AK",     "KDZE", "HMBR",  "HMOB",
    "RODE", "ROSI", "ROVY",   "INOD",   "INPN",   "KDKONO", "STZN",     "KDKR",   "ATPPT", "FLOR", "KFMJIS",
};

// The insert list without RS, IDKA, FLAKHI, KZFH, KZMJ, SAKA and FLOR. A change of the card thus
// leaves its series and number alone, along with the starting values SaveNewCard gave it.
constexpr std::string_view kUpdateColumns[] = {
    "CK",   "CNSK",  "SKREPO", "FLSPKA", "FLMUKA", "FLMUKAPV", "KDMJ", "KDSK", "MISAMJ", "MXSAMJ",
    "NAKA1", "NAKA2", "NAKA3", "NZKA",   "PNKA",   "SZDP",     "TIKA0", "TIKA1", "UC",    "FLKASL",
    "FLSPPV", "ST",   "ZA",    "AK",     "KDZE",   "HMBR",     "HMOB", "RODE", "ROSI",   "ROVY",
    "INOD", "INPN",  "KDKONO", "STZN",   "KDKR",   "ATPPT",    "KFMJIS",
};

bool IsRow(std::uint8_t Status) { return Status == fsRow || Status == fsRowStatus2; }

}  // namespace

// Called from catch blocks that go on to rethrow or report, so a std::exception from the rollback
// itself is swallowed here; otherwise it would replace the error that led to it.
void TKartaForm::Rollback(TGuptaQuery& Query) {
    try {
        Query.Rollback();
    } catch (const std::exception&) {
        // The error being handled is the one passed on.
    }
}

// An empty unit passes without a look at the code list. For any other value the result of the list
// check decides, and true lets the save go on.
bool TKartaForm::UnitAccepted() {
    const std::string unit = edKDMJ->GetText();
    return unit.empty() || ReportValueNotInCodeList("KDMJ", lblKDMJ->Caption(), unit, "");
}

// Insert must match the statement prepared in the query, because it selects the same column list
// the SQL was built from. Values come from the form's edits, from the two memos, or from fixed
// starting values.
void TKartaForm::BindCard(TGuptaQuery& Query, bool Insert) {
    const auto columns = Insert ? std::span<const std::string_view>(kInsertColumns)
                                : std::span<const std::string_view>(kUpdateColumns);
    for (const std::string_view name : columns) {
        const std::string column(name);
        TBindBuffer& bind = Query.ParamByName("b" + column);
        // Tested before the field lookup, so FLOR is bound empty whatever KartaFieldOf would
        // return for it.
        if (column == "FLOR") {
            bind.SetAsString("");  // no value: a new card is not archived
            continue;
        }
        if (const TKartaField* field = KartaFieldOf(column)) {
            // Member is a pointer to a form member, so one table entry leads to the edit of this
            // form. ATPPT is shown as a letter but stored as a flag: "A" gives true, any other
            // text, also an empty one, gives false.
            TGuptaEditDavOpr* edit = this->*field->Member;
            if (column == "ATPPT")
                bind.SetAsBoolean(edit->GetText() == "A");
            else if (field->Number)
                bind.SetAsFloat(edit->AsFloat());
            else
                bind.SetAsString(edit->GetText());
        } else if (column == "INOD" || column == "INPN") {
            const std::string text = MemoText(column == "INOD" ? meINOD : meINPN);
            // The memo text is bound in different ways: a long string for an insert, bytes with
            // their length for an update. An empty memo in an update goes as an empty string
            // instead of a zero-length buffer.
            if (Insert)
                bind.SetAsLongString(text);
            else if (text.empty())
                bind.SetAsString("");
            else
                bind.BindBinary(text.data(), static_cast<int>(text.size()));
        } else if (column == "RS") {
            bind.SetAsString(Series());
        } else if (column == "IDKA") {
            // CardId must already hold the new number; SaveNewCard sets it before it calls
            // BindCard.
            bind.SetAsInteger(CardId);
        } else if (column == "FLAKHI") {
            bind.SetAsBoolean(true);
        } else if (column == "KZFH" || column == "KZMJ") {
            bind.SetAsFloat(0);
        } else if (column == "SAKA") {
            bind.SetAsChar('A');
        }
    }
}

// Returns false when a check refuses the card or a handled database error was reported, and true
// after the commit. Other errors are rolled back and rethrown.
bool TKartaForm::SaveNewCard() {
    if (!CheckStoreAndGroup())
        return false;
    const std::string rs = Series();
    const std::string table = CardTableName();
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    try {
        query.SetSQL("SELECT MAX(IDKA) AS M FROM " + table + " WHERE RS=:bRS");
        query.Prepare();
        query.ParamByName("bRS").SetAsString(rs);
        // With 41 as the highest number in the series the card gets 42; if no row comes back, 0
        // stands in and the card gets 1.
        CardId = (IsRow(query.Execute()) ? query.FieldByName("M").AsInteger() : 0) + 1;
        query.SetOpen(false);
        // The SELECT has already run by now, so a refusal has to roll back, unlike in
        // SaveCardChanges, where the unit is checked before any query.
        if (!UnitAccepted()) {
            Rollback(query);
            return false;
        }
        Config()->ToggleTableLock("SKLLOCK", -1);
        std::string columns, values;
        // Both lists grow in one loop, so they cannot get out of step: after two names they read
        // "CK,CNSK" and ":bCK,:bCNSK".
        for (const std::string_view name : kInsertColumns) {
            columns.append(columns.empty() ? "" : ",").append(name);
            values.append(values.empty() ? ":b" : ",:b").append(name);
        }
        std::string sql = "INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ")";
        // Firebird knows no ADJUSTING clause: there the opener reads its list again.
        if (!AdjustCursorName.empty() && GetDbKind() != dbkFirebird)
            sql += " ADJUSTING " + AdjustCursorName;
        query.SetSQL(sql);
        query.Prepare();
        BindCard(query, true);
        query.Execute();
    } catch (const ESql805&) {
        Rollback(query);
        ShowError("Karta již existuje!");
        return false;
    } catch (const ESql382&) {
        Rollback(query);
        ShowError(::GetText(167));
        return false;
    } catch (...) {
        Rollback(query);
        throw;
    }
    // A separate try, so an error from the price lists or the commit is rolled back and passed on,
    // and does not end up in the handlers above as "Karta již existuje!".
    try {
        const std::string group = edCNSK->GetText();
        if (!group.empty())
            OfferAddKarToGroupPriceLists(rs, group, CardId);
        query.Commit();
    } catch (...) {
        Rollback(query);
        throw;
    }
    NotifyCardChange(0, rs, CardId, AdjustCursorName);
    return true;
}

bool TKartaForm::SaveCardChanges() {
    if (!UnitAccepted())
        return false;
    const std::string rs = Series();
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    try {
        Config()->ToggleTableLock("SKLLOCK", -1);
        std::string sets;
        // Builds "CK=:bCK,CNSK=:bCNSK" and so on.
        for (const std::string_view name : kUpdateColumns)
            sets.append(sets.empty() ? "" : ",").append(name).append("=:b").append(name);
        query.SetSQL("UPDATE " + CardTableName() + " SET " + sets + " WHERE ROWID=:bROWID");
        query.Prepare();
        BindCard(query, false);
        query.ParamByName("bROWID").SetAsString(RowId);
        query.Execute();
        // Stands before the commit, so an error while moving the card between groups also undoes
        // the update of the card.
        MoveKarBetweenGroups(rs, OrigCNSK, edCNSK->GetText(), CardId);
        query.Commit();
    } catch (const ESql806&) {
        // The card is read again by its number after the rollback, so the user repeats the edit on
        // the current data, and the edit modes are applied to what was loaded.
        Rollback(query);
        ShowError("Kartu změnil jiný uživatel. Opakujte opravu údajů karty.");
        LoadCard(rs, CardId, false);
        ApplyEditModes();
        return false;
    } catch (const ESql382&) {
        Rollback(query);
        return false;
    } catch (...) {
        Rollback(query);
        throw;
    }
    NotifyCardChange(1, rs, CardId, "");
    return true;
}
