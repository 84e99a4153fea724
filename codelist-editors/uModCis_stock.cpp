// The dispatcher's stock cards and price lists: their windows belong to the
// warehouse, their deletes are the dispatcher's own. Every value that a
// statement compares is bound.

#include "uModCis.h"

#include "Forms.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "SysUtils.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "CGuptaEd.h"
#include "fNovaKar.h"
#include "uSqlBuild.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <charconv>

namespace {

// The table of the company and of the engine's year, where it has one.
std::string Physical(const std::string& table) {
    // The name is worked out anew on each call from the environment's current year, so SetYear has
    // to come before a statement is built; a name taken earlier would still point to the table of
    // the previous year.
    std::string name;
    PhysicalTableName(table, ExpandYear(RequireCiselnikEnvironment().GetYear()), name);
    return name;
}

// Only mrYes counts as consent. The No button, or any other way out of the box, gives false and
// the callers then delete nothing.
bool AskNoFocused(const std::string& text, const std::string& caption) {
    return ShowMessageDlg(text, caption, TMsgDlgType::mtConfirmation, 2, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) ==
           mrYes;
}

// Serves statements with exactly two parameters: the series in bRS and one integer whose name the
// caller passes, bIDKA for a card or bIDCN for a price list. It does not commit, so several runs
// belong to one transaction until the caller ends it, and after a SELECT the query is left open
// for reading the row.
std::uint8_t Run(TGuptaQuery& query, const std::string& sql, const std::string& rs, int id, const char* idName) {
    query.SetOpen(false);
    query.SetSQL(sql);
    query.Prepare();
    query.ParamByName("bRS").SetAsString(rs);
    query.ParamByName(idName).SetAsInteger(id);
    return query.Execute();
}

// The whole text must be consumed: "12" gives 12, while "12a" stops at the letter and is refused,
// as are a leading blank, a plus sign and a number too big for int. After false the value must not
// be used, since "12a" has already stored 12.
bool WholeNumber(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

// The configuration's company switched to the engine's for a scope.
class TCompanySwitch {
public:
    // The old company is saved before the new one is set, and the destructor puts it back on an
    // early return or an exception as well. Copying is barred because a copy would restore the
    // company a second time, at the wrong moment.
    explicit TCompanySwitch(int company) : FSaved(Config()->GetCompanyId()) { Config()->SetCompanyId(company); }
    ~TCompanySwitch() { Config()->SetCompanyId(FSaved); }
    TCompanySwitch(const TCompanySwitch&) = delete;
    TCompanySwitch& operator=(const TCompanySwitch&) = delete;

private:
    int FSaved;
};

}  // namespace

// Modes 0 and 1 open the card window and mode 2 deletes; another mode only passes through the
// closing steps. True means that the window ended with mrOk or that the delete was committed.
bool TModifyCiselnik::ModifyStockCard(const std::string&, int Mode, int Year) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    bool changed = false;
    if (Mode == 0 || Mode == 1) {
        if (Mode == 0)
            RequireTableNameHook();
        TUniquePtr<TKartaForm> form(Create<TKartaForm>(Application));
        form->edRS->SetText(environment.StockSeries);
        form->Mode = static_cast<Byte>(Mode);
        // The list is opened before CurrentList is read for the cursor name. Without a current
        // list or its query the form simply gets no cursor name.
        environment.OpenList(Ciselnik);
        form->CardId = CardId;
        if (environment.CurrentList && environment.CurrentList->Query)
            form->AdjustCursorName = environment.CurrentList->Query->CursorName;
        form->OpenedFromCodeList = true;
        if (form->ShowModal() == mrOk) {
            // The card the form ended on is handed back through CardId. On any other modal result
            // both CardId and the list stay untouched.
            CardId = form->CardId;
            environment.InvalidateList(Ciselnik);
            changed = true;
        }
    } else if (Mode == 2) {
        // The year is set before the first Physical call below. Series and card id are then held
        // in locals, so that the question, the deletes and the change records all speak of the
        // same card.
        environment.SetYear(Year);
        const std::string rs = environment.StockSeries;
        const int id = CardId;
        TqrWrk work;
        TGuptaQuery& query = *work.Query;
        std::string name;
        if (Run(query, "SELECT NZKA FROM " + Physical("SKLKARS") + " WHERE RS = :bRS AND IDKA = :bIDKA", rs, id,
                "bIDKA") == fsRow)
            name = query.FieldByName("NZKA").GetAsString();
        // The cursor is closed before the question, so none stays open while the user decides. If
        // no row was found the name is empty and the question is still asked.
        query.SetOpen(false);
        if (AskNoFocused("Přejete si skutečně vymazat kartu " + name + "?", "Potvrzení")) {
            bool refused = false;
            try {
                // The card's price rows go before the card itself. The third delete is written out
                // because IDZTOIDKA is keyed by company, not by the series that Run binds. One
                // commit ends the three together.
                Run(query, "DELETE FROM " + Physical("SKLKACN") + " WHERE RS = :bRS AND IDKA = :bIDKA", rs, id,
                    "bIDKA");
                Run(query, "DELETE FROM " + Physical("SKLKARS") + " WHERE RS = :bRS AND IDKA = :bIDKA", rs, id,
                    "bIDKA");
                query.SetOpen(false);
                query.SetSQL("DELETE FROM " + Physical("IDZTOIDKA") + " WHERE SB = :bSB AND IDKA = :bIDKA");
                query.Prepare();
                query.ParamByName("bSB").SetAsInteger(environment.GetCompany());
                query.ParamByName("bIDKA").SetAsInteger(id);
                query.Execute();
                query.Commit();
            } catch (const ESql383&) {
                // ESql383 is taken to mean that the card has movements, and it becomes a message
                // shown after the rollback; other errors are rolled back and passed on.
                RollbackQuietly(query);
                refused = true;
            } catch (const std::exception&) {
                RollbackQuietly(query);
                throw;
            }
            if (refused) {
                ShowMessageDlg("Skladovou kartu IDKA = " + IntToStr(id) + " nelze smazat, \nprotože již obsahuje pohyby.",
                               "", TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK});
            } else {
                // Records and notices go out only after the commit, so nobody is told of a delete
                // that could still be undone. Card and prices are reported separately because both
                // tables lost rows.
                WritePchCard(2, environment.GetCompany(), rs, 0, "");
                Config()->NotifyChange(pchKARS);
                WritePchCardPrice(2, environment.GetCompany(), rs, 0, 0, "");
                Config()->NotifyChange(pchKACN);
                environment.InvalidateList(Ciselnik);
                changed = true;
            }
        }
    }
    environment.KeepBrowser = 0;
    Application->ProcessMessages();
    return changed;
}

bool TModifyCiselnik::ModifyPriceList(const std::string& Key, int Mode, int Year) {
    if (Mode == 0 || Mode == 4 || Mode == 1) {
        // The switch is a named local, so the engine's company stays in force until OpenPriceList
        // has returned.
        const TCompanySwitch company(RequireCiselnikEnvironment().GetCompany());
        return OpenPriceList(Key, Mode);
    }
    if (Mode != 2)
        return false;
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    environment.SetYear(Year);
    if (!AskNoFocused("Přejete si skutečně vymazat ceník " + Key + " ?", ""))
        return false;
    int priceList = 0;
    // A key that is no whole number names no price list.
    if (!WholeNumber(Key, priceList))
        return false;
    const std::string rs = environment.StockSeries;
    const TCompanySwitch company(environment.GetCompany());
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    try {
        // The SKLKACN rows that refer to the price list go before its own row in SKLCN, and both
        // deletes share one commit.
        Run(query, "DELETE FROM " + Physical("SKLKACN") + " WHERE IDCN = :bIDCN AND RS = :bRS", rs, priceList,
            "bIDCN");
        Run(query, "DELETE FROM " + Physical("SKLCN") + " WHERE IDCN = :bIDCN AND RS = :bRS", rs, priceList,
            "bIDCN");
        query.Commit();
    } catch (const std::exception& e) {
        // The rollback comes first, so no transaction stays open behind an error message. An error
        // that ReportSqlError does not take is thrown on with its own type.
        RollbackQuietly(query);
        if (!environment.ReportSqlError(e, Key))
            throw;
        return false;
    }
    WritePchPriceList(2, CompanyId(), WorkstationId(), rs, priceList);
    Config()->NotifyChange(pchCN);
    return false;
}
