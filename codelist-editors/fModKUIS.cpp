/*
 * Turns a date left in one of three edits into the last day of its month, on top of the shared
 * rate editor. The three exit handlers only choose the edit, and MonthEnd does the work.
 */
#include "fModKUIS.h"

#include "CGuptaEd.h"
#include "KelConvert.h"
#include "KelDates.h"

namespace {

const TRateEditorKind kMonthlyRate{"TFrmModifyKUIS", "KUIS", "Kurz", true};

}  // namespace

TFrmModifyKUIS::TFrmModifyKUIS(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                               int AYear)
    : TFrmModifyRate(AOwner, AKey, ACiselnik, AMode, AYear, kMonthlyRate) {
    edDM->OnExit = [this](TObject* Sender) { edDMExit(Sender); };
    edKod->OnExit = [this](TObject* Sender) { edKodExit(Sender); };
    geKodNEW->OnExit = [this](TObject* Sender) { geKodNEWExit(Sender); };
}

void TFrmModifyKUIS::MonthEnd(TGuptaEdit* Edit) {
    TDateTime date = 0;
    try {
        date = StrToDateDmy(Edit->Text());
    } catch (const std::exception&) {
        // Not a date: the text stays.
        return;
    }
    // Zero and negative dates are left as typed.
    if (date <= 0)
        return;
    // 10.2.2024 becomes 29.2.2024. A date already at its month's end stays the same, so leaving
    // the edit again does no harm.
    Edit->SetText(DateToTextY2(EndOfMonth(date)));
}

void TFrmModifyKUIS::edDMExit(TObject*) { MonthEnd(edDM); }

void TFrmModifyKUIS::edKodExit(TObject*) { MonthEnd(edKod); }

void TFrmModifyKUIS::geKodNEWExit(TObject*) { MonthEnd(geKodNEW); }
