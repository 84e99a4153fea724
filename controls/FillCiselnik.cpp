/*
 * Copies one row of the set-up table into an owner's descriptor, and holds the installed maker of
 * lookup components. FillCiselnikForActionCode finds the row, has the owner make a lookup if it
 * needs one, then writes the options, names, lists, select and conditions. The helpers before it
 * turn the row's item texts into string lists and its select case into a column list. The
 * descriptor outlives the call, so whatever a row does not write stays from the kind applied
 * before.
 */
#include "FillCiselnik.h"

#include "CodeListLookup.h"
#include "CodeListSetup.h"
#include "Dialogs.h"
#include "SqlLiterals.h"
#include "cConfig.h"
#include "uCfgDef.h"
#include "uSqlBuild.h"
#include "uTCiseln.h"

#include <string>

namespace {

const std::string LineBreak = "\n\r";

// The static is built on the first call, so a maker can be installed or read during another file's
// static initialisation, whatever the order.
TCodeListLookupMaker& InstalledMaker() {
    static TCodeListLookupMaker maker;
    return maker;
}

void ReplaceItems(TStringList& List, const char* Items) {
    List.Clear();
    for (const std::string& item : CodeListSetupItems(Items)) List.Add(item);
}

// Builds the rows either from the row's own text or, with a nonzero OptionParam, from the
// configured options. An OptionCount of 3 gives "1;", "2;" and "3;", each followed by its option
// text; a count of 0 leaves the list empty.
void ReplaceFixedRows(TStringList& Rows, const TSetupFixedRows& Fixed) {
    Rows.Clear();
    if (Fixed.OptionParam == 0) {
        for (const std::string& item : CodeListSetupItems(Fixed.Items)) Rows.Add(item);
        return;
    }
    for (int value = 1; value <= Fixed.OptionCount; ++value) {
        const std::string number = std::to_string(value);
        Rows.Add(number + ";" + GetParamOptionText(Fixed.OptionParam, number));
    }
}

// Select lists that compare exactly, in the form of the database engine in use.
std::string ExactSelect(TSetupSelect Select) {
    switch (Select) {
    case TSetupSelect::Derd:
        // With RD '12', a DE of 'PKP' gives PKL12P, 'PKV' gives PKL12V, and another DE such as
        // 'AB' gives AB12.
        return "@IF(" + ExactEqualExpr("'PKP'", "DE") + ",'PKL' || RD || 'P'," + "@IF(" +
               ExactEqualExpr("'PKV'", "DE") + ",'PKL' || RD || 'V',DE || RD)) AS DERD,NZRD";
    case TSetupSelect::OpjduPspd:
        return "OP,@IF(" + ExactEqualExpr("1", "ATMD") + ",'P','V') as ATMD," + "NZOP,SKOP,KDDZ,SZDP,KDDP,DE";
    case TSetupSelect::SkopPspd:
        return "SKOP,@IF(" + ExactEqualExpr("1", "ATMD") + ",'P','V') as ATMD, NZSKOP";
    default:
        return {};
    }
}

void WriteSelect(TCiselnik& Ciselnik, const TCodeListSetupRow& Row) {
    switch (Row.Select) {
    case TSetupSelect::Literal:
        Ciselnik.SetSelectColumns(Row.SelectColumns);
        break;
    case TSetupSelect::WithFlor:
        // The literal first, then the same with the archive flag, as two writes.
        Ciselnik.SetSelectColumns(Row.SelectColumns);
        // Appends to what the descriptor reports after the first write, so "A,B" ends as "A,B,
        // FLOR".
        Ciselnik.SetSelectColumns(Ciselnik.SelectColumns() + ", FLOR");
        break;
    case TSetupSelect::AddressSearch:
        Ciselnik.SetSelectColumns(GetAddressSearchExpr());
        break;
    case TSetupSelect::CardSearch:
        Ciselnik.SetSelectColumns(GetCardSearchExpr());
        break;
    case TSetupSelect::Derd:
    case TSetupSelect::OpjduPspd:
    case TSetupSelect::SkopPspd:
        Ciselnik.SetSelectColumns(ExactSelect(Row.Select));
        break;
    }
}

}  // namespace

void SetCodeListLookupMaker(TCodeListLookupMaker Maker) { InstalledMaker() = std::move(Maker); }
const TCodeListLookupMaker& CodeListLookupMaker() { return InstalledMaker(); }

bool FillCiselnikForActionCode(TCodeListOwner& Owner, TActionCode Kind) {
    const TCodeListSetupRow* row = FindCodeListSetup(Kind);
    if (row == nullptr) return false;
    if (row->Has(mkDesignSkip) && Owner.IsDesigning()) return true;
    // acUnknown needs no lookup to reset the descriptor. A lookup already present is kept, so
    // mkSecondary counts just for the kind that causes its creation.
    if (Kind != TActionCode::acUnknown && !Owner.HasLookup()) Owner.CreateLookup(row->Has(mkSecondary));

    TCiselnik& ciselnik = Owner.Ciselnik();
    // These options are written as true or false, so a flag the row lacks is switched off again
    // after an earlier kind.
    ciselnik.SetNoValidation(row->Has(opFreeText));
    ciselnik.SetCreateWithoutAsking(row->Has(opAddWithoutAsking));
    ciselnik.SetNewDisabled(row->Has(opNoNewEntries));
    ciselnik.SetKeepRowsInMemory(row->Has(opKeepRowsInMemory));
    ciselnik.SetStayAfterPick(row->Has(opStayAfterChoice));
    ciselnik.SetSequentialSearch(row->Has(opSequentialSearch));
    ciselnik.SetAllowNew(row->Has(opAllowNew));
    ciselnik.SetAllowModify(row->Has(opAllowModify));
    ciselnik.SetAllowDelete(row->Has(opAllowDelete));
    ciselnik.SetAllowDetail(row->Has(opAllowDetail));
    ciselnik.SetCompressedSearch(row->Has(opCompressedSearch));
    // Written just when the mark is present: a row without it leaves the present value, unlike the
    // options before it.
    if (row->Has(mkNoTypingCheck)) ciselnik.SetNoExitCheck(1);

    ciselnik.SetCodeColumn(row->ListName);
    if (row->KeyColumn != nullptr) ciselnik.SetKeyColumn(row->KeyColumn);
    ciselnik.SetTableCode(row->TableCode);
    ciselnik.SetDialogWidth(row->DialogWidth);
    ciselnik.SetDialogHeight(row->DialogHeight);

    ReplaceItems(ciselnik.Captions, row->Captions);
    ReplaceItems(ciselnik.HiddenColumns, row->HiddenColumns);
    ReplaceItems(ciselnik.ColumnWidths, row->ColumnWidths);
    ReplaceItems(ciselnik.Alignments, row->Alignments);
    ReplaceItems(ciselnik.DisplayFormats, row->DisplayFormats);
    // Null Items leaves LiteralRows as they are. A row that takes its rows from options therefore
    // needs non-null Items too, although their text is then not read.
    if (row->FixedRows.Items != nullptr) ReplaceFixedRows(ciselnik.LiteralRows, row->FixedRows);

    WriteSelect(ciselnik, *row);
    ciselnik.SetTableTemplate(row->TableTemplate);
    if (row->Where != nullptr) {
        std::string where = row->Where;
        // The variant goes straight onto the end of the text, so the condition must stop where the
        // number belongs: "X = " with variant 2 becomes "X = 2".
        if (row->Has(mkWhereCompanyVariant)) where += std::to_string(Config()->GetCompanyVariant());
        ciselnik.SetWhere(where);
    }
    ciselnik.SetOrderBy(row->OrderBy);
    ciselnik.SetOrderDirection(row->OrderDirection);
    if (!row->Has(mkKeepCompanion)) ciselnik.SetLinkedControl(nullptr);
    if (row->Has(mkNoSavedSize)) ciselnik.SetNoSavedLayout(1);
    return true;
}

std::string CodeListSetupSourceFiles() { return ActionCodeListFile() + ", nebo" + LineBreak + CodeListSetupFile(); }

void TellKindNotFound(const std::string& OwnerName, const std::string& SourceFiles) {
    ShowMessage("Hodnota " + OwnerName + ".ActionCode  - nenalezena !" + LineBreak + "Je nutné ji zapsat do souboru:" +
                LineBreak + SourceFiles);
}
