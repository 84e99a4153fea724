#include "fModKDZE.h"

#include "CGuptaEd.h"
#include "CzText.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "uFKDZETR.h"

namespace {

// The country editor's own box: titled, of the confirmation kind.
void InformTitled(const std::string& Text) {
    ShowMessageDlg(Text, "Informace", TMsgDlgType::mtConfirmation, 1, {TMsgDlgBtn::mbOK});
}

}  // namespace

TFrmModifyKDZE::TFrmModifyKDZE(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                               int AYear)
    : TFrmModifyCodeName(AOwner, AKey, ACiselnik, AMode, AYear, *CodeNameKind("TFrmModifyKDZE")) {}

bool TFrmModifyKDZE::InputAccepted() {
    if (edKod->Text().size() >= 2)
        return true;
    InformTitled("Kód země musí mít délku minimálně 2 znaky.");
    return false;
}

// A code the country table does not know is refused; a code of a form the
// table cannot hold (four characters and more) is taken unchecked.
bool TFrmModifyKDZE::InsertAccepted() {
    std::string country;
    try {
        country = CountryCode2C(CzUpperCase(edKod->Text()));
    } catch (const EKel& e) {
        if (e.Code != 21451)
            return true;
    }
    if (!country.empty())
        return true;
    InformTitled("Kód země neodpovídá žádné z existujících zemí.");
    return false;
}
