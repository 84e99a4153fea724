/*
 * Specialises the shared operation code editor for codes that are told apart by register and
 * direction. The register in eDE governs the direction edit through ApplyRegister, both at
 * creation and after each accepted change. KeepLoaded remembers the stored direction, which
 * RenameOperationCode and WriteChange later use to find the old row.
 */
#include "fModOP.h"

#include "CGuptaEd.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uOpCodes.h"
#include "uTCiseln.h"

namespace {

// The register list's own condition: every register but JDU.
const char* const kNotJdu = "DE <> 'JDU'";

}  // namespace

TFrmModifyOP::TFrmModifyOP(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear)
    : TFrmOpCode(AOwner, AKey, ACiselnik, AMode, AYear,
                 {.Width = 606, .StatusHeight = 0, .ButtonsHeight = 34, .ButtonsTop = 5, .RenameLeft = 147,
                  .CodeCaption = "Kód operace", .DirectionCaption = "Pohyb",
                  .Places = {{{9, 9, 28, 65, 19}, {77, 77, 28, 34, 18}, {114, 114, 28, 311, 19},
                              {428, 428, 27, 59, 19}, {491, 491, 27, 57, 19}, {552, 552, 27, 44, 19}}},
                  .KeyTextWidth = 66, .KeyNewWidth = 65, .ReadColumns = "NZOP, SZDP, KDDP, DE, ATMD",
                  .CaptionFollowsList = false, .CommitsNewRow = true, .ShownColumns = 6,
                  .AlsoInvalidated = nullptr}) {
    eDE->OnValidateOk = [this](const std::string&, bool) { ApplyRegister(); };
    // Adds the condition to the register list before it opens, keeping one already there. The
    // search for its text stops it from being added again at the next opening.
    eDE->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) {
        TCiselnik& list = eDE->Ciselnik();
        const std::string& where = list.Where();
        if (where.empty())
            list.SetWhere(kNotJdu);
        else if (where.find(kNotJdu) == std::string::npos)
            list.SetWhere(where + " AND " + kNotJdu);
    };

    // The register must be set before ApplyRegister, which reads it to decide whether the
    // direction is open.
    eDE->SetText(Ciselnik->ModuleCode());
    CheckInitialKey(edKod);
    ApplyRegister();
    if (eDE->Text() == "BVY")
        edATMD->SetText(DirectionLetter("BVY", StoredDirection(Ciselnik->Direction())));
}

// Starts from read-only on each call and reopens the edit only for the two registers. For the
// others the text is emptied too, so a direction typed under BVY does not stay behind when the
// register changes.
void TFrmModifyOP::ApplyRegister() {
    MakeReadOnly(edATMD);
    if (eDE->Text() == "BVY" || eDE->Text() == "JDU") {
        MakeEditable(edATMD);
        edATMD->SetTabStop(true);
    } else {
        edATMD->SetText("");
        edATMD->SetTabStop(false);
    }
}

// The stored value is kept apart from the letter shown, because the user may change the edit while
// the old row must still be found by what was loaded.
void TFrmModifyOP::KeepLoaded(const std::string& Atmd) {
    LoadedATMD = Atmd;
    edATMD->SetText(DirectionLetter(eDE->Text(), LoadedATMD));
}

// Empty presets leave the edits alone. LockCode closes code, register and direction, but the name
// stays open.
void TFrmModifyOP::ShowPresets() {
    if (!Ciselnik->PresetName.empty())
        edNazev->SetText(Ciselnik->PresetName);
    if (!Ciselnik->PresetATMD.empty())
        edATMD->SetText(Ciselnik->PresetATMD);
    if (Ciselnik->LockCode) {
        Lock(edKod);
        Lock(eDE);
        Lock(edATMD);
    }
}

void TFrmModifyOP::bPrejmenovaniClick(TObject* Sender) {
    TFrmMainCiselnik::bPrejmenovaniClick(Sender);
    // A rename may move the code to another register.
    MakeEditable(eDE);
}

bool TFrmModifyOP::RenameOperationCode(const std::vector<std::string>& Columns,
                                       const std::vector<std::string>& Values) {
    // Only the renamed row goes: its code, register and direction.
    return RenameOperationRows(this, *qModify, {Columns, Values, Key, LoadedDE, LoadedATMD}, OperationRegisterCodes());
}

bool TFrmModifyOP::WriteChange(const std::vector<std::string>& Columns, const std::vector<std::string>& Values,
                               bool& Written) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    // UpdateRow does not take the old direction as an argument. It is passed through the
    // environment and so must be set before the call.
    environment.OldOperationATMD = LoadedATMD;
    Written = environment.UpdateRow(this, Ciselnik, Columns, Values, false, Key, true, true);
    // Returns true whatever the update did; its outcome is in Written.
    return true;
}
