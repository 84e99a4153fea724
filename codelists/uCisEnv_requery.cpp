// Re-reading an open list, searches by columns, the archived test, the
// configuration context and the search expressions of the address and
// stock-card lists, and the split of a physical table name.

#include "uCisEnv.h"

#include "ActionCode.h"
#include "Conversions.h"
#include "CzText.h"
#include "KelErrors.h"
#include "SysStrings.h"
#include "cConfig.h"
#include "cMOQuery.h"
#include "cMQuery.h"
#include "cQueryG.h"
#include "uCfgDef_params.h"
#include "uScrDf.h"
#include "uSqlClause.h"
#include "uTCiseln.h"
#include "uTstFK.h"

namespace {

// The comparison is exact and in capitals, so callers pass the table code through UpperCase first.
bool IsAddressList(const std::string& code) {
    return code == "AD" || code == "AD_LOCAL" || code == "AD_COMPRESS_ONLY";
}

bool IsCardList(const std::string& code) {
    return code == "SKLKARS" || code == "SKLKARSTK0" || code == "SKLKARSTK1" || code == "SKLKARSCK" ||
           code == "SKLKARSNZ";
}

}  // namespace

// The six values are kept as given and not checked. The search expressions below later hand five
// of them to CfgGetLongText; the parameter itself is chosen there, so IDG only comes back through
// GetConfigContext.
void TCiselnikEnvironment::SetConfigContext(PIDG IDG, int IDM, const std::string& DRE, int ROK,
                                            const std::string& RADA, const std::string& KOP) {
    CfgParam = IDG;
    CfgModule = IDM;
    CfgDE = DRE;
    CfgRR = ROK;
    CfgRD = RADA;
    CfgOP = KOP;
}

void TCiselnikEnvironment::GetConfigContext(PIDG& IDG, int& IDM, std::string& DRE, int& ROK, std::string& RADA,
                                            std::string& KOP) const {
    IDG = CfgParam;
    IDM = CfgModule;
    DRE = CfgDE;
    ROK = CfgRR;
    RADA = CfgRD;
    KOP = CfgOP;
}

// Without a current descriptor the text comes back empty, not as the caller left it.
void TCiselnikEnvironment::GetExpandedTemplate(std::string& Text) {
    Text.clear();
    if (Current)
        ExpandNames(Current->TableTemplate(), GetCompany(), Text, GetYear());
}

// The SELECT is built before the query is touched, so a descriptor that BuildSelect refuses leaves
// the old result open. A list reading through its own query is closed, given the new text and a
// fresh cursor name, and executed again. A failure in any of these steps, the missing list
// included, comes out as 21208 with its cause inside.
void TCiselnikEnvironment::RequeryList() {
    try {
        if (!Current || !CurrentList)
            throw EKel(21114);
        std::string sql;
        BuildSelect(sql);
        TCiselnikZaklad& list = *CurrentList;
        if (list.Query == list.OwnQuery.get()) {
            list.OwnQuery->SetOpen(false);
            list.OwnQuery->SetSQL(sql);
            NextComponentName(list.OwnQuery->CursorName);
            list.OwnQuery->Execute();
        } else {
            // Literal rows and external queries are read the way they were first.
            LoadListRows(list, *Current, sql);
        }
    } catch (const std::exception& e) {
        throw EKel(21208, e);
    }
    // Reached only after a successful read. These copies record what the rows were read with, and
    // RequeryIfChanged compares against them; taken before the read, they would make a failed
    // requery look up to date.
    CurrentList->Where = Current->Where();
    CurrentList->TableTemplate = Current->TableTemplate();
    CurrentList->FromTable = Current->FromTable();
    CurrentList->ShowArchived = Current->ShowArchived();
    CurrentList->Stale = 0;
}

void TCiselnikEnvironment::RequeryIfChanged() {
    if (!Current || !CurrentList)
        return;
    // One difference in condition, template or table is enough. The texts are compared as they
    // stand, so a condition that means the same but is spelled otherwise also causes a new read.
    if (CurrentList->Where != Current->Where() || CurrentList->TableTemplate != Current->TableTemplate() ||
        CurrentList->FromTable != Current->FromTable())
        RequeryList();
}

// RequeryList works on Current and CurrentList, not on an argument, so the opening must come
// first.
void TCiselnikEnvironment::ReopenList(TCiselnik* Descriptor) {
    OpenList(Descriptor);
    RequeryList();
}

int TCiselnikEnvironment::GetRecordCount(TCiselnik* Descriptor) {
    OpenList(Descriptor);
    return CurrentList->Query->RowCount();
}

// An explicit FromTable wins over the name derived from the table code. The result is in capitals,
// so it can be compared with another name put through UpperCase, as OpenForSearch does.
std::string TCiselnikEnvironment::ListNameOf(TCiselnik* Descriptor) {
    if (!Descriptor->FromTable().empty())
        return UpperCase(Descriptor->FromTable());
    std::string name;
    GetTableName(Descriptor->TableCode(), Descriptor, name);
    return UpperCase(name);
}

// Current is cleared first, so the opening cannot start from the descriptor of an earlier call. If
// the list then open carries another name, the opening is repeated once; the second result is not
// compared again.
void TCiselnikEnvironment::OpenForSearch(TCiselnik* Descriptor) {
    Current = nullptr;
    OpenList(Descriptor);
    if (ListNameOf(Descriptor) != UpperCase(CurrentListName))
        OpenList(Descriptor);
}

// The opening stands outside the try block: its errors keep their own code, and only a failure of
// the search itself becomes 21195.
int TCiselnikEnvironment::LocateRowByColumns(TCiselnik* Descriptor, const std::string& Columns,
                                             const std::string& Values, const std::string& Directions) {
    OpenForSearch(Descriptor);
    try {
        return CurrentList->Query->LocateRow(Columns, Values, '~', true, Directions);
    } catch (const std::exception& e) {
        throw EKel(21195, e);
    }
}

// Answers for the address and card lists only; with another list, or none, the code counts as not
// archived. An address is looked up by series and Code. A card is looked up by series and the
// CardId of the current descriptor, so CardId must be set beforehand and Code plays no part.
bool TCiselnikEnvironment::IsArchivedCode(const std::string& Code) {
    if (!Current)
        return false;
    const std::string code = UpperCase(Current->TableCode());
    const bool address = IsAddressList(code);
    if (!address && !IsCardList(code))
        return false;
    std::string table = Current->FromTable();
    if (table.empty())
        ExpandNames(Current->TableTemplate(), GetCompany(), table, GetYear());
    const std::string sql =
        address ? "SELECT * FROM " + table + " WHERE RA = " + SqlStringLiteral(AddressSeries) +
                      " AND AD = " + SqlStringLiteral(Code) + " AND FLOR = 'A'"
                : "SELECT * FROM " + table + " WHERE RS = " + SqlStringLiteral(StockSeries) +
                      " AND IDKA = " + std::to_string(Current->CardId) + " AND FLOR = 'A'";
    // The test runs on a work query of its own, so the rows and position of the open list stay as
    // they are.
    TqrWrk work;
    return work.Query->ExecDirect(sql);
}

// Turns a comma-separated list of action names into one SQL text expression, in the order of the
// list. Names without an action code or without column information are passed over, and a list
// with no usable name gives an empty expression. The fields A and B give @nullvalue(A,'') || @if(
// @length( A ), ', ', @trim('')) || @nullvalue(B,'').
void TCiselnikEnvironment::BuildAddressText(const std::string& List, std::string& Expression) {
    Expression.clear();
    std::string previous;
    const int count = ListItemCount(',', List);
    for (int i = 0; i < count; ++i) {
        std::string item;
        GetListItem(i, ',', List, item);
        const int kind = ActionCodeValue("ac" + item);
        if (kind < 0)
            continue;
        TActionCodeInfo info;
        if (!GetActionCodeInfo(static_cast<TActionCode>(kind), info))
            continue;
        const std::string& field = info.FieldName;
        const std::string part = "@nullvalue(" + field + ",'')";
        // The comma depends on the field before it, not on the one being added. With A = 'x', B of
        // length 0 and C = 'y', A brings one comma, B brings none, and the result is 'x, y'.
        if (!previous.empty())
            Expression += " || @if( @length( " + previous + " ), ', ', @trim('')) || " + part;
        else
            Expression = part;
        if (UpperCase(field) == "ULICE")
            Expression += " || ' ' || @nullvalue(CSULICE,'')";
        // Set only for fields really added, so a skipped name never decides about a comma.
        previous = field;
    }
}

// Only AD and AD_COMPRESS_ONLY have such an expression; for AD_LOCAL, another list or no current
// list it stays empty. The fields come from the configuration text read in the context last given
// to SetConfigContext.
void TCiselnikEnvironment::GetAddressSearchExpression(std::string& Expression) {
    Expression.clear();
    try {
        const std::string code = Current ? UpperCase(Current->TableCode()) : std::string();
        if (code != "AD" && code != "AD_COMPRESS_ONLY")
            return;
        BuildAddressText(CfgGetLongText(&IDG131, CfgModule, CfgDE, CfgRR, CfgRD, CfgOP, 0), Expression);
    } catch (const std::exception& e) {
        throw EKel(21209, e);
    }
}

// Works like the address expression, but for SKLKARS alone: the other card lists accepted by
// IsCardList get an empty result.
void TCiselnikEnvironment::GetCardSearchExpression(std::string& Expression) {
    Expression.clear();
    try {
        const std::string code = Current ? UpperCase(Current->TableCode()) : std::string();
        if (code != "SKLKARS")
            return;
        BuildAddressText(CfgGetLongText(&IDG158, CfgModule, CfgDE, CfgRR, CfgRD, CfgOP, 0), Expression);
    } catch (const std::exception& e) {
        throw EKel(21241, e);
    }
}

// The expression goes in twice, in capitals as ADUP and as written as ADCOMP. An empty expression
// gives no columns at all, not a broken @UPPER( ).
void TCiselnikEnvironment::GetAddressSearchColumns(std::string& Columns) {
    std::string e;
    GetAddressSearchExpression(e);
    Columns = e.empty() ? std::string() : "@UPPER( " + e + " ) as ADUP, " + e + " as ADCOMP, AD " + ", FLOR ";
}

void TCiselnikEnvironment::GetCardSearchColumns(std::string& Columns) {
    std::string e;
    GetCardSearchExpression(e);
    Columns = e.empty() ? std::string()
                        : "@UPPER( " + e + " ) as KARTA, " + e + " as SKLCOMPRESS, IDKA, KZMJ " + ", FLOR ";
}

// The expression is built for Current, so the descriptor's list has to be opened before it is
// asked for.
void TCiselnikEnvironment::CardSearchExpressionOf(TCiselnik* Descriptor, std::string& Expression) {
    OpenForSearch(Descriptor);
    GetCardSearchExpression(Expression);
}

// The codes are looked for anywhere in the name, in the order written, and only the first one
// found is forgotten: a name holding both KDMJ and RA drops KDMJ. With no cache there is nothing
// to drop.
void TCiselnikEnvironment::InvalidateValueChecks(const std::string& Name) {
    TTstFK* cache = TstFKCacheOrNull();
    if (!cache)
        return;
    for (const char* code : {"KDMJ", "KDME", "RA", "AD"})
        if (Name.find(code) != std::string::npos) {
            cache->Forget(code);
            return;
        }
}

// Tries the whole name, then the name without its last three characters, then without its last
// five. RS001 is accepted as RS with company 1. For RS00124 the second try, RS00 with company 124,
// is refused, and the third gives RS, company 1 and year 24. A part the name does not carry stays
// -1.
std::uint8_t TCiselnikEnvironment::SplitTableName(const std::string& Name, int& AYear, int& ACompany) {
    AYear = -1;
    ACompany = -1;
    std::string candidate = Name;
    for (int attempt = 0;; ++attempt) {
        try {
            return TableKind(candidate);
        } catch (const EScript& e) {
            // Only the refusal of a table name leads to another try; other script errors go
            // straight to the caller.
            if (e.Code != errScrTableName)
                throw;
            // Drops the numbers of the refused split, so that a company guessed from the wrong
            // characters does not survive into the next try.
            AYear = -1;
            ACompany = -1;
            candidate = Name;
            if (attempt == 0) {
                if (Name.size() > 3) {
                    candidate = Name.substr(0, Name.size() - 3);
                    ACompany = StrToInt(Name.substr(Name.size() - 3));
                }
            } else if (attempt == 1) {
                if (Name.size() > 5) {
                    candidate = Name.substr(0, Name.size() - 5);
                    AYear = StrToInt(Name.substr(Name.size() - 2));
                    ACompany = StrToInt(Name.substr(Name.size() - 5, 3));
                }
            } else {
                throw EKel(21232, e);
            }
        }
    }
}
