// Stock cards made for other modules: from given values through the editor
// or directly without a window, or as a copy of a stored card. The direct
// path writes the series, warehouse and price-group rows it needs and the
// card in one transaction, rolled back on any error.

#include "fNovaKar.h"

#include "CGuptaEd.h"
#include "Forms.h"
#include "KelConvert.h"
#include "cConfig.h"
#include "cEdDavOp.h"
#include "cMeDavOp.h"
#include "cQueryG.h"
#include "fNovaKar_fields.h"
#include "uSklFnc.h"
#include "uSqlBuild.h"

#include <type_traits>
#include <vector>

namespace {

// This one list drives the INSERT columns, their placeholders, the binding loop and the read in
// CopyStockCard. A column added here needs either its own branch in the binding loop or an entry
// in TextOf or NumberOf, otherwise its placeholder is never given a value.
constexpr const char* kDirectColumns[] = {
    "CK",   "CNSK", "FLAKHI", "FLSPKA", "IDKA",  "KDMJ",   "KDSK",   "KZFH",  "KZMJ",  "MISAMJ", "MXSAMJ",
    "NAKA1", "NAKA2", "NAKA3", "NZKA",  "PNKA",  "RS",     "SAKA",   "SZDP",  "TIKA0", "TIKA1",  "FLKASL",
    "UC",   "FLSPPV", "ST",   "ZA",     "AK",    "KDZE",   "KDKONO", "STZN",  "KDKR",  "HMBR",   "HMOB",
    "RODE", "ROSI", "ROVY",   "INOD",   "INPN",  "KFMJIS", "SKREPO", "FLMUKA", "FLMUKAPV",
};

bool IsRow(std::uint8_t Status) { return Status == fsRow || Status == fsRowStatus2; }

// The text columns of the values, by column name.
template <class Values>
auto* TextOf(Values& V, const std::string& Column) {
    using TText = std::conditional_t<std::is_const_v<Values>, const std::string, std::string>;
    // The table holds addresses inside the given V, so it is built on each call and the returned
    // pointer lives only as long as V. Const values give const pointers, which lets the same
    // lookup serve the binding here and the filling in CopyStockCard.
    const std::pair<const char*, TText*> texts[] = {
        {"KDSK", &V.KDSK},     {"TIKA1", &V.TIKA1},   {"TIKA0", &V.TIKA0},   {"CNSK", &V.CNSK},
        {"NZKA", &V.NZKA},     {"PNKA", &V.PNKA},     {"KDMJ", &V.KDMJ},     {"CK", &V.CK},
        {"UC", &V.UC},         {"ST", &V.ST},         {"ZA", &V.ZA},         {"AK", &V.AK},
        {"FLSPKA", &V.FLSPKA}, {"FLKASL", &V.FLKASL}, {"FLSPPV", &V.FLSPPV}, {"KDZE", &V.KDZE},
        {"KDKONO", &V.KDKONO}, {"STZN", &V.STZN},     {"KDKR", &V.KDKR},     {"INOD", &V.INOD},
        {"INPN", &V.INPN},     {"SKREPO", &V.SKREPO}, {"FLMUKA", &V.FLMUKA}, {"FLMUKAPV", &V.FLMUKAPV},
    };
    for (const auto& [name, text] : texts)
        if (Column == name)
            return text;
    // A null result means "not a text column" and sends the callers on to NumberOf. The cast is
    // needed because auto* cannot be deduced from a bare nullptr.
    return static_cast<TText*>(nullptr);
}

// The counterpart of TextOf for the double members. SZDP is an integer and stands in neither
// table, so each caller handles it by name before it asks here.
template <class Values>
auto* NumberOf(Values& V, const std::string& Column) {
    using TNumber = std::conditional_t<std::is_const_v<Values>, const double, double>;
    const std::pair<const char*, TNumber*> numbers[] = {
        {"MISAMJ", &V.MISAMJ}, {"MXSAMJ", &V.MXSAMJ}, {"NAKA1", &V.NAKA1}, {"NAKA2", &V.NAKA2},
        {"NAKA3", &V.NAKA3},   {"HMBR", &V.HMBR},     {"HMOB", &V.HMOB},   {"RODE", &V.RODE},
        {"ROSI", &V.ROSI},     {"ROVY", &V.ROVY},     {"KFMJIS", &V.KFMJIS},
    };
    for (const auto& [name, number] : numbers)
        if (Column == name)
            return number;
    return static_cast<TNumber*>(nullptr);
}

// Fills the editor from the values and leaves the rest to the modal form. When the form is not
// closed with OK, the result is false and NewRS and NewIDKA keep what the caller put there.
bool NewCardInEditor(const TNewCardValues& V, const std::string& RS, const std::string& KDSK, std::string& NewRS,
                     int& NewIDKA) {
    TUniquePtr<TKartaForm> form(Create<TKartaForm>(Application));
    form->Mode = 0;
    form->CardId = 0;
    form->AdjustCursorName.clear();
    form->KeepGivenFlags = true;
    form->edRS->SetText(RS);
    // Fields without a column are only shown, so nothing is given to them. KDSK is taken from the
    // argument and not from V, because the caller may have chosen another warehouse; TextOf would
    // return the one in V.
    for (const TKartaField& field : KartaFields()) {
        const std::string column = field.Column;
        if (column.empty())
            continue;
        // An empty FLSPPV or FLMUKAPV is entered as "N"; other empty texts go in as they are.
        TGuptaEditDavOpr* edit = form.get()->*field.Member;
        if (column == "KDSK")
            edit->SetText(KDSK);
        else if (column == "SZDP")
            edit->SetText(IntToText(V.SZDP));
        else if (const std::string* text = TextOf(V, column))
            edit->SetText((column == "FLSPPV" || column == "FLMUKAPV") && text->empty() ? "N" : *text);
        else if (const double* number = NumberOf(V, column))
            edit->SetText(FloatToText(*number));
    }
    // The field table points to single-line edits only, so the two memos are filled separately.
    form->meINOD->SetValue(V.INOD);
    form->meINPN->SetValue(V.INPN);
    if (form->ShowModal() != mrOk)
        return false;
    // Both results are read back from the form, so a series changed in the editor is the one
    // returned.
    NewRS = form->edRS->GetText();
    NewIDKA = form->CardId;
    return true;
}

// The row of a table keyed by the series (and the code), when missing.
void EnsureRow(const std::string& Table, const std::vector<std::string>& Columns,
               const std::vector<std::string>& Values, std::size_t KeyCount) {
    // The first KeyCount columns form the search key and the rest matter only for an insert. For
    // the series row the key is RS alone: an existing row keeps its II and FIFO whatever is
    // passed. KeyCount must not exceed the length of either list.
    const std::vector<std::string> keys(Columns.begin(), Columns.begin() + static_cast<std::ptrdiff_t>(KeyCount));
    const std::vector<std::string> keyValues(Values.begin(), Values.begin() + static_cast<std::ptrdiff_t>(KeyCount));
    if (!SelectRowByKeyValues(Table, -1, keys, keyValues))
        BuildInsertSql(Table, -1, Columns, Values, false);
}

// Either returns true or throws. The results are assigned only after the commit, so a failed call
// never reports the number of a card that was rolled back.
bool NewCardDirectly(const TNewCardValues& V, const std::string& RS, const std::string& KDSK,
                     bool AddToPriceLists, std::string& NewRS, int& NewIDKA) {
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    const std::string table = CardTableName();
    int idka = 0;
    try {
        query.SetSQL("SELECT MAX(IDKA) AS M FROM " + table + " WHERE RS=:bRS");
        query.Prepare();
        query.ParamByName("bRS").SetAsString(RS);
        // Numbers run separately within each series: with 41 as the highest IDKA the new card gets
        // 42, and when no row is returned it gets 1.
        idka = (IsRow(query.Execute()) ? query.FieldByName("M").AsInteger() : 0) + 1;
        query.SetOpen(false);
        std::string installation;
        InstallationCode(installation);
        EnsureRow("RS", {"RS", "II", "FIFO"}, {RS, installation, "N"}, 1);
        // No warehouse or price-group row with an empty code.
        if (!KDSK.empty())
            EnsureRow("KDSK", {"RS", "KDSK"}, {RS, KDSK}, 2);
        if (!V.CNSK.empty())
            EnsureRow("CNSK", {"RS", "CNSK"}, {RS, V.CNSK}, 2);
        Config()->ToggleTableLock("SKLLOCK", -1);
        std::string columns, values;
        // Both lists grow in the same step, so columns and placeholders stay in the same order:
        // "CK,CNSK,..." beside ":bCK,:bCNSK,...".
        for (const char* column : kDirectColumns) {
            columns.append(columns.empty() ? "" : ",").append(column);
            values.append(values.empty() ? ":b" : ",:b").append(column);
        }
        query.SetSQL("INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ")");
        query.Prepare();
        // The named branches must stay ahead of the lookups. KDSK, INOD and INPN are also known to
        // TextOf, which would bind the warehouse of V instead of the chosen one and the memos as
        // ordinary strings. IDKA, RS, FLAKHI, KZFH, KZMJ and SAKA do not come from V's tables at
        // all.
        for (const char* name : kDirectColumns) {
            const std::string column = name;
            TBindBuffer& bind = query.ParamByName("b" + column);
            if (column == "IDKA")
                bind.SetAsInteger(idka);
            else if (column == "RS")
                bind.SetAsString(RS);
            else if (column == "KDSK")
                bind.SetAsString(KDSK);
            else if (column == "FLAKHI")
                bind.SetAsBoolean(true);
            else if (column == "KZFH" || column == "KZMJ")
                bind.SetAsFloat(0);
            else if (column == "SAKA")
                bind.SetAsString("A");
            else if (column == "SZDP")
                bind.SetAsInteger(V.SZDP);
            else if (column == "INOD" || column == "INPN")
                bind.SetAsLongString(column == "INOD" ? V.INOD : V.INPN);
            else if (const std::string* text = TextOf(V, column))
                bind.SetAsString(*text);
            else if (const double* number = NumberOf(V, column))
                bind.SetAsFloat(*number);
        }
        query.Execute();
        // Done before the commit, so an error in the price lists takes the new card back as well.
        // A card without a group has no group lists to join.
        if (!V.CNSK.empty() && AddToPriceLists)
            AddKarToGroupPriceLists(RS, V.CNSK, idka);
        query.Commit();
    } catch (...) {
        try {
            query.Rollback();
        } catch (const std::exception&) {
            // The error being handled is the one passed on.
        }
        throw;
    }
    NewRS = RS;
    NewIDKA = idka;
    return true;
}

}  // namespace

// A target that is not empty wins over the series or warehouse in the values; an empty one means
// "as in the values". The results are cleared first, so a caller finds "" and 0 after a cancelled
// editor or an exception. AddToPriceLists is handed to the direct path only.
bool NewStockCard(const TNewCardValues& Values, const std::string& TargetRS, const std::string& TargetKDSK,
                  bool ShowEditor, bool AddToPriceLists, std::string& NewRS, int& NewIDKA) {
    NewRS.clear();
    NewIDKA = 0;
    const std::string rs = TargetRS.empty() ? Values.RS : TargetRS;
    const std::string kdsk = TargetKDSK.empty() ? Values.KDSK : TargetKDSK;
    if (ShowEditor)
        return NewCardInEditor(Values, rs, kdsk, NewRS, NewIDKA);
    return NewCardDirectly(Values, rs, kdsk, AddToPriceLists, NewRS, NewIDKA);
}

// Reads the source card into a TNewCardValues and then goes the same way as a card made from given
// values. When the source does not exist it returns false before anything is written. Empty
// targets keep the copy in the source's series and warehouse.
bool CopyStockCard(const std::string& SourceRS, int SourceIDKA, const std::string& TargetRS,
                   const std::string& TargetKDSK, bool ShowEditor, bool AddToPriceLists, std::string& NewRS,
                   int& NewIDKA) {
    NewRS.clear();
    NewIDKA = 0;
    TNewCardValues values;
    {
        // The inner block releases this query before the new card is made, so it is not held while
        // the editor is open or the insert runs.
        TqrWrk work;
        TGuptaQuery& query = *work.Query;
        query.SetSQL("SELECT * FROM " + CardTableName() + " WHERE RS = :bRS AND IDKA = :bIDKA ORDER BY RS, IDKA");
        query.Prepare();
        query.ParamByName("bRS").SetAsString(SourceRS);
        query.ParamByName("bIDKA").SetAsInteger(SourceIDKA);
        if (!IsRow(query.Execute())) {
            query.SetOpen(false);
            return false;
        }
        values.RS = SourceRS;
        // Columns found in neither table are passed over: the source's IDKA, FLAKHI, KZFH, KZMJ
        // and SAKA are not carried into the copy. RS is not in the tables either, which is why it
        // is set by hand above.
        for (const char* name : kDirectColumns) {
            const std::string column = name;
            if (column == "SZDP")
                values.SZDP = query.FieldByName(column).AsInteger();
            else if (std::string* text = TextOf(values, column))
                *text = query.FieldByName(column).GetAsString();
            else if (double* number = NumberOf(values, column))
                *number = query.FieldByName(column).AsFloat();
        }
        query.SetOpen(false);
    }
    return NewStockCard(values, TargetRS, TargetKDSK, ShowEditor, AddToPriceLists, NewRS, NewIDKA);
}
