/*
 * Runs the entry dialogs of address series and warehouse series from one class, the differences
 * held in two static descriptions. The constructor creates the edits from the description,
 * LoadEntry fills them from the stored row, and bOkClick collects the values by column name and
 * inserts, updates or renames. Edits and FKind.Edits run in parallel by index with the code edit
 * at 0, which the loading loops and EditOf rely on. For warehouse series LoadEntry also keeps
 * FIFO, which has no edit, so that a rename can carry it over.
 */
#include "fModSeries.h"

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
#include "uTCiseln.h"

namespace {

using A = TActionCode;

const char* const kTooShort = "Kód číselníku musí mít dva znaky";

}  // namespace

// The editor keeps a reference to its description, not a copy, so the description is a function
// static that outlives the forms. A row of three columns with three result entries means the whole
// row is answered.
const TSeriesEditorKind& AddressSeriesKind() {
    // The edits carry the warehouse series' kinds; the columns are RA's.
    static const TSeriesEditorKind kind{
        "TFrmModifyRA", "RA", 531, 128, 91, 3, {109, 204, 300, 396}, {68, 48}, {2, 3},
        {{"edKod", "Label1", "Řada adres", A::acRS_CISELNIK, "", 16, 48, 65, 19, 0},
         {"edNazev", "Label2", "Název řady adres", A::acNZRS_CISELNIK, "NZRA", 88, 48, 353, 19, 1},
         {"edII", "Label4", "Ident. instal", A::acII_CISELNIK, "II", 448, 48, 65, 21, 4}},
        {"RA", "NZRA", "II"}, 3, 308, 21191, 21192, pchRA, false};
    return kind;
}

// Eight columns but six result entries: FLZSMUKA and FLZSMUSPKA stand last, so they are written to
// the table yet left out of ResultValues. A column other than RS and FIFO needs an entry in the
// edits, because bOkClick uses what EditOf returns without a null check.
const TSeriesEditorKind& StockSeriesKind() {
    static const TSeriesEditorKind kind{
        "TFrmModifyRS", "RS", 693, 165, 108, 23, {190, 285, 381, 477}, {83, 62}, {1, 2},
        {{"edKod", "Label1", "Řada skladů", A::acRS_CISELNIK, "", 16, 62, 65, 19, 0},
         {"edNazev", "Label2", "Název řady skladů", A::acNZRS_CISELNIK, "NZRS", 88, 62, 297, 19, 3},
         {"edFLZSKA", "Label3", "Vydávat do záp. stavů", A::acFLZSKA_CISELNIK, "FLZSKA", 390, 61, 57, 19, 4},
         {"edFLZSSP", "Label4", "Vydávat do záp. stavů specifikace", A::acFLZSSP_CISELNIK, "FLZSSP", 451, 61, 57, 19,
          5},
         {"edFLZSMUKA", "lFLZSMUKA", "Vydávat do záp. stavů MU", A::acFLZSMUKA_CISELNIK, "FLZSMUKA", 512, 61, 57, 19,
          6},
         {"edFLZSMUSPKA", "lFLZSMUSPKA", "Vydávat do záp. stavů specif na MU", A::acFLZSMUSPKA_CISELNIK,
          "FLZSMUSPKA", 572, 61, 57, 19, 7},
         {"edII", "Label5", "Instalace", A::acII_CISELNIK, "II", 633, 60, 54, 21, 8}},
        {"RS", "NZRS", "FIFO", "FLZSSP", "FLZSKA", "II", "FLZSMUKA", "FLZSMUSPKA"}, 6, 310, 21188, 21189, pchRS, true};
    return kind;
}

TFrmModifySeries::TFrmModifySeries(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                                   int AYear, const TSeriesEditorKind& AKind)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear), FKind(AKind) {
    SetCaption("Modifikace číselníku");
    SetClientWidth(FKind.ClientWidth);
    SetClientHeight(FKind.ClientHeight);
    Panel1->SetHeight(FKind.PanelHeight);
    sbStatusMessage->SetHeight(FKind.StatusBarHeight);
    for (const TSeriesEdit& item : FKind.Edits) {
        auto* edit = PlaceControl<TGuptaEdit>(this, Panel1, item.Name, item.Left, item.Top, item.Width, item.Height);
        edit->SetActionCode(item.Kind);
        edit->AlwayAddUpdateData = false;
        edit->SetTabOrder(item.TabOrder);
        Edits.push_back(edit);
        // The labels stand above their edits, the long ones wrapped.
        auto* label = PlaceControl<TLabel>(this, Panel1, item.LabelName, item.Left, 8, item.Width + 3, item.Top - 12);
        label->SetWordWrap(true);
        // The label's box ends 4 pixels above its edit: for Top 62 it runs from 8 to 58. Bottom
        // alignment keeps a one-line caption beside its edit instead of at the top of the panel.
        label->SetLayout(tlBottom);
        label->SetCaption(item.Label);
    }
    edKod = Edits[0];
    edNazev = Edits[1];
    // Looked up by column, because II is at index 2 for RA and at index 6 for RS. This works only
    // once the loop above has filled Edits.
    edII = EditOf("II");
    geKodNEW->SetBounds(16, FKind.KeyEditTop[0], 65, 19);
    geKodNEW->SetTabOrder(FKind.KeyEditTab[0]);
    geKodText->SetBounds(16, FKind.KeyEditTop[1], 65, 19);
    geKodText->SetTabOrder(FKind.KeyEditTab[1]);
    pButton->SetHeight(34);
    bPrejmenovani->SetLeft(FKind.ButtonLeft[0]);
    bOk->SetLeft(FKind.ButtonLeft[1]);
    bStorno->SetLeft(FKind.ButtonLeft[2]);
    KelSpeedButton1->SetLeft(FKind.ButtonLeft[3]);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");

    UseTableCode(FKind.Code);
    TakeKey(edKod, CzUpperCase(Key));
    RightsModule = FKind.Code;
    CheckInitialKey(edKod);
    ProposeInstallation(edII);
}

TGuptaEdit* TFrmModifySeries::EditOf(const std::string& Column) const {
    // Starts at 1 because the code edit has an empty Column. Asking for the code column itself
    // gives nullptr, so bOkClick deals with that column before it calls here.
    for (std::size_t i = 1; i < Edits.size(); ++i)
        if (Column == FKind.Edits[i].Column)
            return Edits[i];
    return nullptr;
}

int TFrmModifySeries::GetHelpNumber() { return FKind.HelpNumber; }

void TFrmModifySeries::LoadEntry() {
    const std::string key = FKind.Code;
    // Copied out of the callback, because the FIFO query needs the table name after LoadEntryWith
    // has returned.
    std::string table;
    LoadEntryWith(*qModify, 0, [&](const std::string& Table) {
        table = Table;
        std::string columns;
        // For RA this builds "NZRA, II": the code edit is skipped, and the comma starts with index
        // 2.
        for (std::size_t i = 1; i < FKind.Edits.size(); ++i)
            columns += std::string(i > 1 ? ", " : "") + FKind.Edits[i].Column;
        qModify->SetSQL("SELECT " + columns + " FROM " + table + " WHERE " + key + " = :b" + key);
        qModify->Prepare();
        qModify->ParamByName("b" + key).SetAsString(Key);
        if (qModify->Execute() == fsRow)
            for (std::size_t i = 1; i < FKind.Edits.size(); ++i)
                Edits[i]->SetText(TrimRight(qModify->FieldByName(FKind.Edits[i].Column).GetAsString()));
    });
    // The flag a series keeps of its own goes with it to a new code.
    if (FKind.RenameByForeignKeys) {
        // When no row is found, StoredFIFO keeps its default "N".
        qModify->SetSQL("SELECT FIFO FROM " + table + " WHERE " + key + " = :b" + key);
        qModify->Prepare();
        qModify->ParamByName("b" + key).SetAsString(Key);
        if (qModify->Execute() == fsRow)
            StoredFIFO = TrimRight(qModify->FieldByName("FIFO").GetAsString());
        qModify->SetOpen(false);
    }
}

void TFrmModifySeries::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    ShowByMode(edNazev, FKind.ShowError);
}

void TFrmModifySeries::TooShort(TGuptaEdit* Focus) {
    Inform(kTooShort);
    FocusControl(Focus);
}

void TFrmModifySeries::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    std::vector<std::string> columns(FKind.Columns.begin(), FKind.Columns.end());
    std::vector<std::string> values;
    // The values follow the order of the columns, with the code at index 0, which the change
    // branch overwrites. The "N" for FIFO is final only for a new series; for a stored one it is
    // replaced or dropped below.
    for (const std::string& column : columns) {
        if (column == FKind.Code)
            values.push_back(CzUpperCase(edKod->Text()));
        else if (column == "FIFO")
            values.emplace_back("N");
        else
            values.push_back(EditOf(column)->Text());
    }
    // RA refuses a short new code silently; in the change modes the code
    // edit is hidden and the rename target's check below speaks.
    if (!FKind.RenameByForeignKeys && NewMode(Mode) && edKod->Text().size() < 2) {
        FocusControl(edKod);
        return;
    }
    // Cut before the mode branches, so the results are also set when a short code or a failed
    // write ends the click below. ResultEntries must not exceed the number of columns: it is 3 of
    // 3 for RA and 6 of 8 for RS.
    ResultValues = JoinValues({values.begin(), values.begin() + static_cast<std::ptrdiff_t>(FKind.ResultEntries)});
    ResultColumns = JoinValues({columns.begin(), columns.begin() + static_cast<std::ptrdiff_t>(FKind.ResultEntries)});
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    bool written = false;
    // The operation told in the notice: 0 for a new entry, 1 for a change.
    std::uint8_t operation = 0;
    if (NewMode(Mode)) {
        if (edKod->Text().size() < 2) {
            TooShort(edKod);
            return;
        }
        written = environment.InsertRow(Ciselnik, columns, values, true);
    } else if (ChangeMode(Mode)) {
        operation = 1;
        Repaint();
        values[0] = RenamedKey();
        const bool rename = Renames();
        if (values[0].size() < 2) {
            TooShort(geKodNEW);
            return;
        }
        // The series' FIFO flag is set elsewhere: a change leaves it as
        // stored, a rename carries it to the new row.
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // Both vectors lose the same index, so names and values stay paired: for RS index 2
            // goes and FLZSSP moves into it with its value. The break is needed because an erase
            // shifts the entries the loop would visit next. RA has no FIFO and passes through
            // untouched.
            if (columns[i] != "FIFO")
                continue;
            if (rename) {
                values[i] = StoredFIFO;
            } else {
                columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(i));
                values.erase(values.begin() + static_cast<std::ptrdiff_t>(i));
            }
            break;
        }
        // Only a renamed warehouse series takes the foreign key route; a renamed RA goes through
        // UpdateRow with its rename flag. Key, the code as opened, is passed along because
        // values[0] already holds the target code.
        if (FKind.RenameByForeignKeys && rename)
            written = environment.RenameCodeByForeignKeys(this, Ciselnik, columns, values, true, Key, true, true);
        else
            written = environment.UpdateRow(this, Ciselnik, columns, values, rename, Key, true, true);
    } else {
        SetModalResult(mrCancel);
        throw EKel(FKind.OkError);
    }
    // A write answered false sets no modal result here and sends no notice.
    if (!written)
        return;
    SetModalResult(mrOk);
    NotifyCodeListChange(FKind.NoticeKind, operation, edKod->Text());
}
