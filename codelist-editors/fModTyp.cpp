/*
 * Runs the entry form for one row found by its code and stored kind. Showing the form settles the
 * kind according to the mode and passes it to a shared step, which either locks the group to the
 * kind and fills the remaining edits or leaves the group open for choice. Later changes of kind or
 * group reach the same logic through the change handlers. Confirming collects the edits into
 * parallel column and value lists, writes them by mode and then announces the change. A group kind
 * is translated to its stored kind on each way to the table, and put back when a row is shown.
 */
#include "fModTyp.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uDocEdit.h"
#include "uTCiseln.h"

namespace {

using A = TActionCode;

// The match is exact and case-sensitive, so a kind in small letters does not count as a group.
bool IsGroupKind(const std::string& Kind) { return Kind == "REZ" || Kind == "PPT" || Kind == "PRS"; }

// The kind a group's types are stored under.
std::string StoredKind(const std::string& Kind) {
    if (Kind == "REZ")
        return "OBD";
    if (Kind == "PPT")
        return "OBV";
    if (Kind == "PRS")
        return "PRE";
    // Any other kind passes through unchanged, so translating a kind that is already stored does
    // no harm: OBD stays OBD.
    return Kind;
}

// For these kinds the group code equals the kind itself, so ApplyKindGroup can fill it in and lock
// it. PRE is not among them: its group has to be chosen, while PRS brings its own.
bool HasFixedGroup(const std::string& Kind) {
    for (const char* fixed : {"BVY", "DOD", "EPU", "OBD", "OBV", "PRI", "REZ", "PPT", "PRS"})
        if (Kind == fixed)
            return true;
    return false;
}

}  // namespace

TFrmModifyTyp::TFrmModifyTyp(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear) {
    SetCaption("Modifikace číselníku");
    SetClientWidth(527);
    SetClientHeight(115);
    PlaceControl<TLabel>(this, this, "Label7", 45, 8, 30, 13)->SetCaption("Typ");
    Panel1->SetHeight(56);
    Panel1->BringToFront();
    edDE = AddDocEdit(this, "edDE", A::acDE_CISELNIK, 7, 26, 34, 21, 0, "Label6", "Pro");
    edKod = AddDocEdit(this, "edKod", A::acTPDK_CISELNIK, 45, 26, 58, 21, 1, "Label1", "Typ");
    geSKTPDK = AddDocEdit(this, "geSKTPDK", A::acSKTPDK_CISELNIK, 109, 26, 34, 21, 2, "Label8", "Skupina");
    edCleneni = AddDocEdit(this, "edCleneni", A::acKDCL_CISELNIK, 150, 26, 33, 21, 3, "Label4", "Členění");
    edNazev = AddDocEdit(this, "edNazev", A::acNZTP_CISELNIK, 188, 26, 143, 21, 4, "Label2", "Název typu dokladu");
    // "Členění" is wider than its edit: the next caption keeps a gap after it.
    static_cast<TLabel*>(FindComponent("Label2"))->SetLeft(191);
    edPopis = AddDocEdit(this, "edPopis", A::acNZDK_CISELNIK, 335, 26, 141, 21, 5, "Label3", "Název dokladu");
    edUctovat = AddDocEdit(this, "edUctovat", A::acFLUC_CISELNIK, 480, 26, 33, 21, 6, "Label5", "Účtovat");
    geKodNEW->SetBounds(44, 49, 59, 19);
    geKodNEW->SetTabOrder(7);
    geKodText->SetBounds(45, 26, 58, 21);
    geKodText->SetTabOrder(8);
    pButton->SetHeight(36);
    bPrejmenovani->SetLeft(135);
    bOk->SetLeft(230);
    bStorno->SetLeft(326);
    KelSpeedButton1->SetLeft(422);
    qModifyTyp = Create<TGuptaQuery>(this);
    qModifyTyp->SetName("qModifyTyp");

    edDE->OnChange = [this](TObject* Sender) { edDEChange(Sender); };
    geSKTPDK->OnChange = [this](TObject* Sender) { geSKTPDKChange(Sender); };
    geSKTPDK->OnSetBeforeCiselnik = [this](TObject* Sender, bool& BreakCiselnik, bool IsValidating) {
        geSKTPDKSetBeforeCiselnik(Sender, BreakCiselnik, IsValidating);
    };
    edKod->OnEnter = [this](TObject* Sender) { edKodEnter(Sender); };
    edKod->OnKeyPress = [this](TObject* Sender, char& Key) { edKodKeyPress(Sender, Key); };

    // The code is taken in capitals, while Key keeps its original form for finding the row in
    // LoadEntry and UpdateRow.
    TakeKey(edKod, CzUpperCase(Key));
    MakeReadOnly(edUctovat);
    RightsModule = "TP";
    CheckInitialKey(edKod);
    // The kind list offers the three groups beside the kinds of the table.
    TCiselnik& kinds = edDE->Ciselnik();
    for (const char* row : {"PPT;Poptávky", "REZ;Rezervace", "PRS;Přesuny"})
        kinds.LiteralRows.Add(row);
    kinds.SetMergeLiteralRows(1);
    // The group's account flag is read from the group list too.
    TCiselnik& groups = geSKTPDK->Ciselnik();
    // FillFromGroup looks FLUC up through this list, so the column has to be selected. The test
    // keeps it from being added twice, and hiding it keeps it out of the displayed list.
    if (groups.SelectColumns().find("FLUC") == std::string::npos) {
        groups.SetSelectColumns(groups.SelectColumns() + ",FLUC");
        groups.HiddenColumns.Add("FLUC");
    }
}

int TFrmModifyTyp::GetShortYear() { return Year; }

int TFrmModifyTyp::GetHelpNumber() { return 313; }

// A submodule that is not one of the three groups is ignored. The result can be empty, which
// FormShow rejects with 21219 outside mode 6.
std::string TFrmModifyTyp::DocumentKind() const {
    if (IsGroupKind(Ciselnik->DocTypeSubModule))
        return Ciselnik->DocTypeSubModule;
    return Ciselnik->DocTypeModule();
}

// Finds the row by the original Key together with the stored kind, since the same code can stand
// under several kinds. When no row comes back, the edits keep what they hold.
void TFrmModifyTyp::LoadEntry() {
    try {
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        qModifyTyp->SetDatabase(environment.Database.get());
        qModifyTyp->SetOpen(false);
        const std::string kind = DocumentKind();
        std::string table;
        environment.GetTableName(UpperCase(Ciselnik->TableCode()), Ciselnik, table);
        qModifyTyp->SetSQL("SELECT NZTP, NZDK, KDCL, FLUC, DE, SKTPDK FROM " + table +
                           " WHERE TPDK = :bTPDK AND DE = :bDE");
        qModifyTyp->Prepare();
        qModifyTyp->ParamByName("bTPDK").SetAsString(Key);
        // For a form opened on REZ the parameter becomes OBD, because no row is looked for under
        // the group's own code.
        qModifyTyp->ParamByName("bDE").SetAsString(CzUpperCase(StoredKind(CzUpperCase(kind))));
        if (qModifyTyp->Execute() == fsRow) {
            const auto field = [this](const char* name) { return TrimRight(qModifyTyp->FieldByName(name).GetAsString()); };
            const std::string group = field("SKTPDK");
            edNazev->SetText(field("NZTP"));
            edPopis->SetText(field("NZDK"));
            edCleneni->SetText(field("KDCL"));
            edUctovat->SetText(field("FLUC"));
            // The row of a group holds only the stored kind, so a REZ entry would come up as OBD
            // if the column were shown. The group kind is put back instead.
            edDE->SetText(IsGroupKind(kind) ? kind : field("DE"));
            // Set after the kind, because the change handler of edDE empties the group.
            geSKTPDK->SetText(group);
        }
        qModifyTyp->SetOpen(false);
    } catch (const EKel& e) {
        // This code goes on to the caller unchanged; other errors are passed to ThrowLoadError.
        if (e.Code == 21026)
            throw;
        ThrowLoadError(e);
    } catch (const std::exception& e) {
        ThrowLoadError(e);
    }
}

// Mode 6 opens both code and kind for input and skips the check for an empty kind. The other
// accepted modes need a kind and lock it; change mode locks the code as well and hides renaming,
// while new mode checks the prefix of the proposed code.
void TFrmModifyTyp::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    const std::string kind = DocumentKind();
    if (Mode == 6) {
        ApplyKindGroup(CzUpperCase(kind));
        MakeEditable(edKod);
        MakeEditable(edDE);
        FocusControl(edDE);
        return;
    }
    if (!NewMode(Mode) && !ChangeMode(Mode))
        throw EKel(21024);
    if (kind.empty())
        throw EKel(21219);
    edDE->SetText(kind);
    MakeReadOnly(edDE);
    if (ChangeMode(Mode)) {
        MakeReadOnly(edKod);
        bPrejmenovani->SetEnabled(false);
        bPrejmenovani->SetVisible(false);
    } else {
        CheckKeyPrefix(edKod->Text());
    }
    FocusControl(edCleneni);
    // Comes after edDE is locked and the focus is set: with a kind whose group is free,
    // ApplyKindGroup sees the locked kind and moves the focus on to the group.
    ApplyKindGroup(CzUpperCase(kind));
}

// Expects the kind in capitals, as HasFixedGroup compares exactly. With a fixed group, change mode
// reads the stored row and other modes take the proposals of the group; otherwise the group edit
// is only unlocked.
void TFrmModifyTyp::ApplyKindGroup(const std::string& Kind) {
    if (HasFixedGroup(Kind)) {
        geSKTPDK->SetText(Kind);
        LockEdit(geSKTPDK);
        if (ChangeMode(Mode))
            LoadEntry();
        else
            FillFromGroup();
        return;
    }
    if (edDE->ReadOnly())
        FocusControl(geSKTPDK);
    UnlockEdit(geSKTPDK);
}

// In change mode only the account flag follows the group, so names already stored are not
// overwritten by the group's defaults. The flag is refreshed in each mode because its edit is
// read-only.
void TFrmModifyTyp::FillFromGroup() {
    if (!ChangeMode(Mode)) {
        edPopis->SetText(geSKTPDK->LookupValue("", "NZDK", true, false));
        edNazev->SetText(geSKTPDK->LookupValue("", "NZTP", true, false));
    }
    edUctovat->SetText(geSKTPDK->LookupValue("", "FLUC", true, false));
}

// The old group belongs to the previous kind, so it is dropped first. ApplyKindGroup then sets a
// new one if the kind has a fixed group.
void TFrmModifyTyp::edDEChange(TObject*) {
    geSKTPDK->SetText("");
    ApplyKindGroup(CzUpperCase(edDE->Text()));
}

void TFrmModifyTyp::geSKTPDKChange(TObject*) { FillFromGroup(); }

// Narrows the group list to the current kind just before it is used. PRE and PRS share the stored
// kind PRE, so only the group column tells them apart; REZ simply filters on OBD.
void TFrmModifyTyp::geSKTPDKSetBeforeCiselnik(TObject*, bool&, bool) {
    const std::string kind = CzUpperCase(edDE->Text());
    std::string condition;
    if (kind == "PRE")
        condition = "DE = 'PRE' AND SKTPDK <> 'PRS'";
    else if (kind == "PRS")
        condition = "DE = 'PRE' AND SKTPDK = 'PRS'";
    else
        condition = "DE = " + SqlText(StoredKind(kind));
    geSKTPDK->Ciselnik().SetWhere(condition);
}

void TFrmModifyTyp::edKodEnter(TObject*) {
    if (!edKod->ReadOnly())
        CheckKeyPrefix(edKod->Text());
}

void TFrmModifyTyp::edKodKeyPress(TObject*, char&) { sbStatusMessage->SetSimpleText(""); }

void TFrmModifyTyp::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    // Columns and values match by position, and DE must stay at index 1 because the cash-desk loop
    // overwrites that value. Choosing PRS gives DE = PRE with SKTPDK = PRS.
    const std::vector<std::string> columns{"TPDK", "DE", "NZDK", "KDCL", "FLUC", "NZTP", "SKTPDK"};
    std::vector<std::string> values{edKod->Text(),   StoredKind(edDE->Text()), edPopis->Text(), edCleneni->Text(),
                                    edUctovat->Text(), edNazev->Text(),         geSKTPDK->Text()};
    // Built before the write, so for a cash-desk type the result carries PKL and not the last kind
    // of the loop.
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    bool written = false;
    std::uint8_t operation = 0;
    if (NewMode(Mode) && CzUpperCase(edDE->Text()) == "PKL") {
        // The cash-desk type stands under all three kinds or under none.
        written = InOneTransaction([&] {
            for (const char* kind : {"PKL", "PKV", "PKP"}) {
                values[1] = kind;
                // Returning false at the first failed insert ends the loop and reports the whole
                // transaction as failed.
                if (!environment.InsertRow(Ciselnik, columns, values, false))
                    return false;
            }
            return true;
        });
        // The form stays open and no change is announced.
        if (!written)
            return;
    } else if (NewMode(Mode)) {
        written = environment.InsertRow(Ciselnik, columns, values, true);
    } else if (ChangeMode(Mode)) {
        // The notice carries 0 for an insert and 1 for an update.
        operation = 1;
        // Key still holds the code the form was opened with, so the row is found even when edKod
        // now holds another one.
        written = environment.UpdateRow(this, Ciselnik, columns, values, CodeChanged(edKod->Text(), Key), Key, true,
                                        true);
    } else {
        throw EKel(21025);
    }
    if (written)
        SetModalResult(mrOk);
    NotifyCodeListChange(pchTPDK, operation, edKod->Text());
}

// A type is renamed in its own code edit, not in geKodNEW.
void TFrmModifyTyp::bPrejmenovaniClick(TObject*) {
    // Only unlocks the code; the new value is written by bOkClick, where CodeChanged compares it
    // with Key.
    MakeEditable(edKod);
    FocusControl(edKod);
    bPrejmenovani->SetEnabled(false);
}
