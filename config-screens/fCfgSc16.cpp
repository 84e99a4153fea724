/*
 * Adjusts the shared document screen after the base's show: a height and a button position.
 */
#include "fCfgSc16.h"

#include "KelFiles.h"
#include "KelSpeedButton.h"

namespace {

constexpr int kStockMoves = 885;

}  // namespace

void TfrmCfg16::FormShow(TObject* Sender) {
    TfrmCfgDocMember::FormShow(Sender);
    if (IDM == kStockMoves)
        SetHeight(ScalePixels(325));
    btnCfgCis->SetLeft(6);
}
