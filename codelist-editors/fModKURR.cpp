/*
 * Sets up the rate editor for daily rates and lets a single rate be entered from elsewhere.
 * EditDailyRate checks the right, builds its own list descriptor, opens the editor on it modally
 * and reports whether the user saved.
 */
#include "fModKURR.h"

#include "CGuptaEd.h"
#include "CzText.h"
#include "Forms.h"
#include "KelDates.h"
#include "StdCtrls.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

namespace {

const TRateEditorKind kDailyRate{"TFrmModifyKURR", "KURR", "Kurz ke dni", false};

}  // namespace

TFrmModifyKURR::TFrmModifyKURR(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                               int AYear)
    : TFrmModifyRate(AOwner, AKey, ACiselnik, AMode, AYear, kDailyRate) {}

bool EditDailyRate(const std::string& CurrencyCode, TDateTime Date) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    // Reached without the dispatcher, which asks the right elsewhere.
    if (!environment.CheckRight("KURR", 1))
        return false;
    // The form holds a pointer to this local descriptor. It is declared later and so destroyed
    // first, which keeps the descriptor alive for as long as the form needs it.
    TCiselnik descriptor;
    descriptor.SetSelectColumns("DM, KU");
    descriptor.SetTableTemplate("KURR#");
    descriptor.SetOrderBy("DM, KU");
    descriptor.SetOrderDirection("ASC");
    descriptor.SetCompressedSearch(1);
    descriptor.SetRateDate(FormatDateTime(ShortDateMask(), Date));
    int year = 0, month = 0, day = 0;
    DecodeDate(Date, year, month, day);
    TUniquePtr<TFrmModifyKURR> form(Create<TFrmModifyKURR>(Application, "", &descriptor, 12, year));
    form->edKod->SetText(CzUpperCase(CurrencyCode));
    form->geKodText->SetText(CurrencyCode);
    form->lNZKDME->SetCaption(form->edKod->LookupValue(CurrencyCode, "NZKDME", false, false));
    const bool saved = form->ShowModal() == mrOk;
    // The list is invalidated only after a save, since a cancelled window has changed nothing.
    if (saved)
        environment.InvalidateList(&descriptor);
    return saved;
}
