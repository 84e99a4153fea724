// The search dialog's rows: the value column prepared for each row's target
// column, the filters of the document-type and operation lists, and how the
// rows are written and lined.

#include "fHledani.h"

#include "ActionCode.h"
#include "Conversions.h"
#include "Grids__columnsgrid.h"
#include "Grids__gcolumn.h"
#include "KelSpeedButton.h"
#include "uSqlClause.h"
#include "uTCiseln.h"

namespace {

// Every character but the apostrophe, ";" and "~", which the memory and
// the lists' conditions use.
constexpr Byte SearchValueInputKind = 15;

struct TFilter {
    const char* Module;
    const char* Where;
};

// The document types and the operations of the modules that take them from
// other evidences than their own.
constexpr TFilter TypeFilters[] = {
    {"PKL", "DE IN ('PKP','PKV')"},
    {"EVD", "DE IN ('OPO','OZA','PFA','VFA')"},
    {"REZ", "DE = 'OBD' AND SKTPDK = 'REZ'"},
    {"PPT", "DE = 'OBV' AND SKTPDK = 'PPT'"},
};
constexpr TFilter OperationFilters[] = {
    {"PKL", "DE IN ('PKP','PKV') OR DE IS NULL"},
    {"EVD", "DE IN ('OPO','OZA','PFA','VFA') OR DE IS NULL"},
    {"REZ", "DE = 'OBD' OR DE IS NULL"},
    {"PPT", "DE = 'OBV' OR DE IS NULL"},
};

template <std::size_t N>
const TFilter* FilterOf(const TFilter (&Filters)[N], const std::string& Module) {
    for (const TFilter& filter : Filters)
        if (Module == filter.Module)
            return &filter;
    return nullptr;
}

bool IsNumberKind(TDataType Kind) { return Kind == dtFloat || Kind == dtDecimal; }

// The raised inner edge on the left, top and bottom of a title cell.
void DrawRaisedInnerEdge(TCanvas* Canvas, const TRect& Rect) {
    Canvas->Pen()->SetColor(clBtnHighlight);
    Canvas->MoveTo(Rect.Left, Rect.Bottom - 1);
    Canvas->LineTo(Rect.Left, Rect.Top);
    Canvas->LineTo(Rect.Right, Rect.Top);
    Canvas->Pen()->SetColor(clBtnShadow);
    Canvas->MoveTo(Rect.Left, Rect.Bottom - 1);
    Canvas->LineTo(Rect.Right, Rect.Bottom - 1);
}

}  // namespace

void TfrmHledej::grHldBeforeSelectCell(TObject*, int, int ARow) {
    TGridGColumn* target = TargetColumnOfRow(ARow);
    if (!target)
        return;
    const std::string& field = target->FieldName;
    TActionCode kind = target->ActionCode();
    if (field == "RR" || field == "RRRR")
        kind = TActionCode::acOZUCOB_CIS;
    else if (field == "MUKA")
        kind = TActionCode::acMUKA_CIS;
    if (kind != TActionCode::acUnknown) {
        grHldHDN->SetActionCode(kind);
    } else {
        // A column of no kind: the value is typed as its data.
        grHldHDN->SetActionCode(TActionCode::acHDN);
        grHldHDN->DataKind = target->DataKind;
        grHldHDN->HasCodeList = false;
    }
    if (field == "KDDP" || (FModule == "ECN" && (field == "TPDK" || field == "OP")))
        grHldHDN->HasCodeList = false;
    grHldHDN->InputKind = SearchValueInputKind;
    grHldHDN->CharCase = ecUpperCase;
    grHldHDN->Required = false;
    grHldHDN->SetAlignment(taLeftJustify);
    grHldHDN->SetTitle(FValueTitle);
    // Typed values are not checked against the list and the browser offers
    // neither a new entry nor changes.
    if (TCiselnik* list = grHldHDN->Ciselnik()) {
        list->SetNoValidation(1);
        list->SetNewDisabled(1);
        list->SetAllowNew(0);
        list->SetAllowModify(0);
        list->SetAllowDelete(0);
    }
    if (!grHldHDN->HasCodeList)
        grHldHDN->SetCodeListEngine(nullptr);
    btnCis->SetEnabled(grHldHDN->HasCodeList);
}

void TfrmHledej::grHldHDNSetBeforeCiselnik(TObject*, bool&, bool) {
    TCiselnik* list = grHldHDN->Ciselnik();
    if (!list)
        return;
    const std::string& field = grHldHDN->FieldName;
    // The module code goes into the conditions as a literal, whatever it holds.
    const std::string module = SqlStringLiteral(FModule);
    if (field == "TPDK") {
        list->SetDocTypeModule(FModule);
        list->SetWhere("DE = " + module);
        if (const TFilter* filter = FilterOf(TypeFilters, FModule)) {
            list->SetWhere(filter->Where);
            list->SetOrderBy("TPDK");
        }
    } else if (field == "OP") {
        list->SetModuleCode(FModule);
        list->SetWhere("DE = " + module + " OR DE IS NULL");
        if (const TFilter* filter = FilterOf(OperationFilters, FModule)) {
            list->SetWhere(filter->Where);
            list->SetOrderBy("OP");
        }
    }
}

void TfrmHledej::grHldBeforeWriteText(TObject*, std::string& DrawText, const TRect&, int ACol, int ARow,
                                      TCanvas* Canvas, TAlignment& Alignment) {
    if (grHld->Empty())
        return;
    if (ACol == 0 && ARow == 0) {
        Canvas->Font()->SetColor(clPurple);
        return;
    }
    if (ARow < grHld->FixedRows())
        return;
    TGridGColumn* target = TargetColumnOfRow(ARow);
    if (!target)
        return;
    if (ACol == 0) {
        DrawText = target->Title();
        Canvas->Font()->SetColor(target->TitleColor());
    } else if (ACol == grHldHDN->Index() + grHld->FixedCols()) {
        Alignment = target->Alignment();
        double value = 0;
        // A text that is no number (a bar code, say) shows as it is.
        if (!DrawText.empty() && IsNumberKind(target->DataKind) && TryStrToFloat(DrawText, value))
            DrawText = FormatFloat(target->DisplayFormat(), value);
    }
}

void TfrmHledej::grHldDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState_) {
    if (grHld->Empty())
        return;
    TCanvas* canvas = grHld->Canvas();
    TPen* pen = canvas->Pen();
    const TColor savedColor = pen->Color();
    const int savedWidth = pen->Width();
    const TPenMode savedMode = pen->Mode();
    pen->SetColor(clBlack);
    pen->SetWidth(grHld->GridLineWidth());
    pen->SetMode(pmCopy);
    const int valueCol = grHldHDN->Index() + grHld->FixedCols();
    if (ACol == 0) {
        canvas->MoveTo(Rect.Right, Rect.Top);
        canvas->LineTo(Rect.Right, Rect.Bottom + 1);
    }
    if (ARow == 0 && ACol == valueCol) {
        canvas->MoveTo(Rect.Right, Rect.Top);
        canvas->LineTo(Rect.Right, Rect.Bottom + 1);
    }
    if (ARow == 0) {
        DrawRaisedInnerEdge(canvas, Rect);
        pen->SetColor(clBlack);
        canvas->MoveTo(Rect.Left, Rect.Bottom);
        canvas->LineTo(Rect.Right, Rect.Bottom);
    } else if (ARow >= grHld->FixedRows() && ACol == 0 && ARow - 1 >= grHld->FixedRows() && TargetColumnOfRow(ARow) &&
               TargetColumnOfRow(ARow - 1) && !TargetColumnOfRow(ARow)->Visible() &&
               TargetColumnOfRow(ARow - 1)->Visible()) {
        pen->SetColor(static_cast<TColor>(0x808080));
        canvas->MoveTo(Rect.Left, Rect.Top - 1);
        canvas->LineTo(Rect.Right, Rect.Top - 1);
    } else if (ACol == 0 && ARow == grHld->RowCount() - 1) {
        pen->SetColor(static_cast<TColor>(0x808080));
        canvas->MoveTo(Rect.Left, Rect.Bottom);
        canvas->LineTo(Rect.Right, Rect.Bottom);
    }
    pen->SetColor(savedColor);
    pen->SetWidth(savedWidth);
    pen->SetMode(savedMode);
}
