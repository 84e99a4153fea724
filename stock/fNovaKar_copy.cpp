// Whether a new stock card takes the data of the caller's current card: by
// the copy mode of the configuration, possibly after a question.

#include "fNovaKar.h"

#include "cConfig.h"
#include "fPrenKa.h"
#include "uCfgDef_params.h"

namespace {

constexpr int kAskWithLastAnswer = 4;

}  // namespace

void TKartaForm::DecideCopyFromCurrent() {
    int idm = 0, rr = -1;
    std::string de, rd, op;
    GetCfgQualifiers(idm, de, rr, rd, op);
    const auto param = [&](PIDG Desc) -> TConfigOvl& { return Config()->Param(Desc, idm, de, rr, rd, op); };
    int mode = param(&IDG432).GetAsInteger();
    if (mode < 0 || mode > kAskWithLastAnswer)
        mode = kAskWithLastAnswer;
    if (mode == 0 || mode == 1) {
        CopyFromCurrent = mode == 0;
        return;
    }
    TUniquePtr<TfrmPrenKa> question(Create<TfrmPrenKa>(this));
    question->Answer = mode == 2 || (mode == kAskWithLastAnswer && param(&IDG416).GetAsBoolean());
    question->CopyMode = mode;
    if (question->ShowModal() != mrOk) {
        CopyFromCurrent = false;
        return;
    }
    if (question->CopyMode != mode)
        param(&IDG432).SetAsInteger(question->CopyMode);
    CopyFromCurrent = question->Answer;
    if (mode == kAskWithLastAnswer)
        param(&IDG416).SetAsBoolean(question->Answer);
}
