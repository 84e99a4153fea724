/*
 * Runs the dialog that adds, changes or renames an address and, when its invoicing code has no
 * address yet, collects that second address too. Included tables produce the edits and labels, and
 * the column kept in FieldName is what loading, ValueOf and the write find them by. OK first
 * copies the edits into AddressValues; if the invoicing address is missing, the panels are
 * rearranged and OK returns without writing. The next OK fills InvoiceValues and writes both rows
 * in one transaction. InvoiceAddressStep tells the two passes apart, and RenamePending marks a
 * rename that was begun.
 */
#include "fModAD.h"

#include "CGDataS.h"
#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelAccounts.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "cGuptaLa.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uFKDZETR.h"
#include "uTCiseln.h"

#include <cstdio>

namespace {

// One edit of the address panel with its label. An empty LabelName means no label is made, and
// LabelLeft and LabelCaption then go unused. Column becomes the edit's FieldName, the key EditOf
// searches by.
struct TAddressEdit {
    const char* Name;
    const char* LabelName;
    const char* LabelCaption;
    int LabelLeft;
    TActionCode Kind;
    const char* Column;
    int Left;
    int Top;
    int Width;
};

// The order matters: the constructor takes the first row as the code edit and its label as lbAD,
// and numbers the tab order from top to bottom.
const TAddressEdit kAddressEdits[] = {
#include "fModAD_controls.inc"
};

// One label showing a column of the invoicing address. Column must also name an edit, because
// BeginInvoiceAddressEntry copies the label's text from the edit of the same column.
struct TSummaryLabel {
    const char* Name;
    TActionCode Kind;
    const char* Column;
    int Left;
    int Top;
    int Width;
};

const TSummaryLabel kSummaryLabels[] = {
#include "fModAD_labels.inc"
};

#include "fModAD_rows.inc"

const char* const kAddressRow[] = {KEL_AD_ADDRESS_ROW};
const char* const kInvoiceRow[] = {KEL_AD_INVOICE_ROW};
// Pins the lengths of both rows, so that a column added to or lost from the included lists stops
// the build. The first address column has to be the code, since a change overwrites
// AddressValues[0] with it.
static_assert(std::size(kAddressRow) == 32 && std::size(kInvoiceRow) == 29);
// How many leading entries of the address row go into ResultColumns and ResultValues; the
// remaining 7 of the 32 are written but not handed back. Reordering the row therefore changes the
// results too.
constexpr std::size_t kResultEntries = 25;

// Mode 7 inserts a row like the new modes, though NewMode does not count it.
bool NewOrAddressMode(int mode) { return TFrmMainCiselnik::NewMode(mode) || mode == 7; }

bool Yes(const std::string& text, const std::string& caption, TMsgDlgType kind, int defaultButton) {
    return ShowMessageDlg(text, caption, kind, defaultButton, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes;
}

// A format of the system's with its %s places filled in order.
std::string Filled(const std::string& format, std::initializer_list<std::string> values) {
    std::string text;
    auto value = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Filling "%s je %s" with "1" and "2" gives "1 je 2". An inserted value is not scanned
        // again, so a "%s" inside it stays as text; once the values run out, further places are
        // copied unchanged.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && value != values.end()) {
            text += *value++;
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

}  // namespace

TFrmModifyAD::TFrmModifyAD(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear) {
    SetCaption("Modifikace číselníku");
    SetClientWidth(545);
    SetClientHeight(513);
    sbStatusMessage->SetVisible(false);
    sbStatusMessage->SetHeight(1);
    Panel1->SetHeight(481);
    Panel1->SetBevelOuter(bvNone);
    pADFA = PlaceControl<TPanel>(this, Panel1, "pADFA", 0, 371, 545, 110);
    pADFA->SetCaption("");
    pADFA->SetAlign(alBottom);
    pAD = PlaceControl<TPanel>(this, Panel1, "pAD", 0, 0, 545, 371);
    pAD->SetCaption("");
    pAD->SetAlign(alClient);
    Bevel1 = PlaceControl<TBevel>(this, pAD, "Bevel1", 3, 24, 596, 2);
    Bevel1->SetShape(bsTopLine);

    int tabOrder = 0;
    for (const TAddressEdit& item : kAddressEdits) {
        auto* edit = PlaceControl<TGuptaEdit>(this, pAD, item.Name, item.Left, item.Top, item.Width, 17);
        edit->SetActionCode(item.Kind);
        // The column of the address table, whatever the kind's field is.
        edit->FieldName = item.Column;
        edit->AlwayAddUpdateData = false;
        edit->SetTabOrder(tabOrder++);
        AddressEdits.push_back(edit);
        if (*item.LabelName) {
            // The label ends 2 before its edit: with LabelLeft 4 and Left 82 it is 76 wide. It
            // sits 2 lower than the edit.
            auto* label = PlaceControl<TLabel>(this, pAD, item.LabelName, item.LabelLeft, item.Top + 2,
                                               item.Left - item.LabelLeft - 2, 13);
            label->SetCaption(item.LabelCaption);
            // Kept because the captions of lbAD and lbADFA are exchanged when the invoicing
            // address is entered.
            if (edit == AddressEdits.front())
                lbAD = label;
        }
    }
    edKod = AddressEdits.front();
    EditOf("FLKO")->SetTabStop(false);
    // The key edits stay on Panel1, above the address panel.
    geKodNEW->SetBounds(221, 3, 121, 17);
    geKodNEW->SetTabOrder(2);
    // The address panel fills Panel1 and would otherwise cover this edit; the same holds for
    // geKodText below.
    geKodNEW->BringToFront();
    geKodText->SetBounds(96, 4, 121, 17);
    geKodText->SetTabOrder(3);
    geKodText->BringToFront();
    cbArchiv = PlaceControl<TCheckBox>(this, pAD, "cbArchiv", 82, 351, 444, 17);
    cbArchiv->SetCaption("Archivovaná (neaktivní) adresa");
    // After the loop tabOrder equals the number of edits, so the check box follows the last of
    // them.
    cbArchiv->SetTabOrder(tabOrder);

    lbADFA = PlaceControl<TLabel>(this, pADFA, "lbADFA", 4, 4, 98, 13);
    lbADFA->SetCaption("Kód faktur. adresy");
    geADFA = PlaceControl<TGuptaEdit>(this, pADFA, "geADFA", 104, 2, 121, 17);
    geADFA->SetActionCode(TActionCode::acADFA_CISELNIK);
    geADFA->FieldName = "ADFA";
    geADFA->AlwayAddUpdateData = false;
    geADFA->SetTabOrder(0);
    auto* dicTitle = PlaceControl<TLabel>(this, pADFA, "Label1", 300, 24, 28, 13);
    dicTitle->SetCaption("DIČ");
    auto* icoTitle = PlaceControl<TLabel>(this, pADFA, "Label2", 300, 40, 28, 13);
    icoTitle->SetCaption("IČO");
    for (const TSummaryLabel& item : kSummaryLabels) {
        auto* label = PlaceControl<TGuptaLabel>(this, pADFA, item.Name, item.Left, item.Top, item.Width, 13);
        label->SetActionCode(item.Kind);
        label->FieldName = item.Column;
        SummaryLabels.push_back(label);
    }
    // The street label is filled from two columns, so it needs a step after the fetch.
    LabelOf("ULICE")->OnAfterFetch = [this](const std::string& Field, std::string& Value) {
        glULICEAfterFetch(Field, Value);
    };

    pButton->SetHeight(31);
    bPrejmenovani->SetLeft(120);
    bOk->SetLeft(215);
    bStorno->SetLeft(311);
    KelSpeedButton1->SetLeft(406);

    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");
    dsModify = Create<TGuptaDataSource>(this);
    dsModify->SetName("dsModify");
    qADFA = Create<TGuptaQuery>(this);
    qADFA->SetName("qADFA");
    dsADFA = Create<TGuptaDataSource>(this);
    dsADFA->SetName("dsADFA");

    edKod->OnExit = [this](TObject* Sender) { edKodExit(Sender); };
    geKodNEW->OnExit = [this](TObject* Sender) { geKodNEWExit(Sender); };
    EditOf("SWIFT")->OnSetBeforeCiselnik = [this](TObject* Sender, bool& Break, bool Validating) {
        geSWIFTSetBeforeCiselnik(Sender, Break, Validating);
    };
    // Grouped from the characters without blanks, so that an IBAN typed in
    // groups is drawn as typed and one typed without blanks in groups too.
    EditOf("IBAN")->OnBeforeWriteText = [](TObject*, TCanvas*, std::string& Text) {
        Text = FormatInGroupsOfFour(RemoveSpaces(Text));
    };

    // Has to precede any use of AddressTable, which derives the table from the descriptor's
    // current code.
    UseTableCode("AD");
    TakeKey(edKod, Key);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    qModify->SetDatabase(environment.Database.get());
    qADFA->SetDatabase(environment.Database.get());
    dsModify->SetQuery(qModify);
    dsADFA->SetQuery(qADFA);
    InvoiceAddressStep = false;
    RenamePending = false;
    // Kept for the life of the form, so that the lookups and the written row agree on one series.
    AddressSeries = environment.AddressSeries;
    RightsModule = "AD";
    // Comes after TakeKey, which would otherwise put the refused code back into the edit.
    CheckInitialKey(edKod);
    cbArchiv->SetEnabled(true);
}

TFrmModifyAD::~TFrmModifyAD() = default;

TGuptaEdit* TFrmModifyAD::EditOf(const std::string& Column) const {
    // The invoicing code's edit stands on the other panel and is not among AddressEdits, so it is
    // answered separately.
    if (Column == "ADFA")
        return geADFA;
    for (TGuptaEdit* edit : AddressEdits)
        if (edit->FieldName == Column)
            return edit;
    // Callers use the answer without testing it, so a column they name must have a row in the edit
    // table.
    return nullptr;
}

TGuptaLabel* TFrmModifyAD::LabelOf(const std::string& Column) const {
    for (TGuptaLabel* label : SummaryLabels)
        if (label->FieldName == Column)
            return label;
    return nullptr;
}

int TFrmModifyAD::GetHelpNumber() { return 298; }

void TFrmModifyAD::GetRA(std::string& S) { S = AddressSeries; }

void TFrmModifyAD::BarcodeRead(const std::string& Code) {
    TGuptaEdit* ck = EditOf("CK");
    // A scanned code only fills an empty field; a value already there is kept.
    if (ck->Text().empty() && !Code.empty())
        ck->SetText(Code);
}

std::string TFrmModifyAD::AddressTable() {
    // Without the descriptor: with it the address list's name carries the
    // series and context of its cache.
    std::string table;
    RequireCiselnikEnvironment().GetTableName(UpperCase(Ciselnik->TableCode()), nullptr, table);
    return table;
}

void TFrmModifyAD::LoadEntry() {
    for (TGuptaEdit* edit : AddressEdits)
        if (edit != edKod)
            edit->SetDataSource(dsModify);
    geADFA->SetDataSource(dsModify);
    qModify->SetOpen(false);
    qModify->SetSQL(std::string("SELECT ") + KEL_AD_LOAD_COLUMNS + " FROM " + AddressTable() +
                    " WHERE RA = :bRA AND AD = :bAD");
    qModify->Prepare();
    // The key is the series together with the code: the same code may stand in another series, so
    // each lookup of an address here binds both.
    qModify->ParamByName("bRA").SetAsString(AddressSeries);
    qModify->ParamByName("bAD").SetAsString(Key);
    // Trailing blanks are cut before the comparison, so a padded "A" still counts as archived.
    // Without a row, or with another value, the box stays as it was.
    if (qModify->Execute() == fsRow && TrimRight(qModify->FieldByName("FLOR").GetAsString()) == "A")
        cbArchiv->SetChecked(true);
    // Must follow the query above, because it looks up the code that the load has just put into
    // geADFA.
    LoadInvoiceAddressLabels();
}

void TFrmModifyAD::LoadInvoiceAddressLabels() {
    for (TGuptaLabel* label : SummaryLabels)
        label->SetDataSource(dsADFA);
    qADFA->SetOpen(false);
    qADFA->SetSQL(std::string("SELECT ") + KEL_AD_LABEL_COLUMNS + " FROM " + AddressTable() +
                  " WHERE RA = :bRA AND AD = :bAD");
    qADFA->Prepare();
    qADFA->ParamByName("bRA").SetAsString(AddressSeries);
    // Codes are written in Czech upper case by ValueOf, so the lookup converts the typed text the
    // same way.
    qADFA->ParamByName("bAD").SetAsString(CzUpperCase(geADFA->Text()));
    qADFA->Execute();
}

void TFrmModifyAD::glULICEAfterFetch(const std::string&, std::string& Value) {
    // Takes the second part from the row qADFA stands on, so the label columns must include
    // CSULICE.
    Value = AppendWithBlank(Value, qADFA->FieldByName("CSULICE").GetAsString());
}

void TFrmModifyAD::FormShow(TObject* Sender) {
    // The inherited step comes first: it hides the key edits and, in the modes that show an
    // existing entry, calls LoadEntry, whose texts are used below.
    TFrmMainCiselnik::FormShow(Sender);
    EditOf("FLKO")->SetVisible(false);
    // A new address proposes itself as its own invoicing address.
    if (Mode == 0 || Mode == 4)
        geADFA->SetText(edKod->Text());
    // Mode 7, an address made for a document, opens the code as 6 does.
    if (Mode == 7) {
        MakeEditable(edKod);
        FocusControl(edKod);
        // ShowByMode would raise for mode 7.
        return;
    }
    // A new entry starts in the code edit while that is empty, otherwise in DIC; a change always
    // starts in DIC, since its code edit is hidden.
    ShowByMode(edKod->Text().empty() ? edKod : EditOf("DIC"), 21202, nullptr, EditOf("DIC"));
}

// A cancelled dialog leaves the cached list as it is.
void TFrmModifyAD::FormClose(TObject* Sender, TCloseAction& Action) {
    // Set before the inherited close, which reads the flag; it replaces the true left by
    // UseTableCode.
    DropListOnClose = ModalResult() != mrCancel;
    TFrmMainCiselnik::FormClose(Sender, Action);
}

void TFrmModifyAD::bPrejmenovaniClick(TObject* Sender) {
    TFrmMainCiselnik::bPrejmenovaniClick(Sender);
    // Read by geKodNEWExit and bOkClick, which treat an address invoicing itself differently once
    // a rename has begun.
    RenamePending = true;
}

void TFrmModifyAD::edKodExit(TObject*) {
    if (geADFA->Text().empty())
        geADFA->SetText(edKod->Text());
}

void TFrmModifyAD::geKodNEWExit(TObject*) {
    // An address that invoices itself should still do so after the rename. With edKod "A1", geADFA
    // "a1" and geKodNEW "A2" the invoicing code becomes "A2"; a different invoicing code such as
    // "F1" is left alone.
    if (RenamePending && CzUpperCase(edKod->Text()) == CzUpperCase(geADFA->Text()))
        geADFA->SetText(geKodNEW->Text());
}

void TFrmModifyAD::geSWIFTSetBeforeCiselnik(TObject* Sender, bool&, bool) {
    // The cast holds because this handler is bound only to the SWIFT edit, itself a TGuptaEdit.
    auto* swift = static_cast<TGuptaEdit*>(Sender);
    swift->Ciselnik().SetSwiftFlag(1);
    swift->Ciselnik().SetBankCode(swift->Text());
}

// Turns a column name into the value to be written: both codes in Czech upper case, the IBAN
// without blanks, the archive box as "A" or empty, the series from the form, and the rest as
// typed. Each further column in the two rows needs an edit, since the final lookup is not tested
// for null.
std::string TFrmModifyAD::ValueOf(const std::string& Column) const {
    if (Column == "AD")
        return CzUpperCase(edKod->Text());
    if (Column == "RA")
        return AddressSeries;
    if (Column == "ADFA")
        return CzUpperCase(geADFA->Text());
    if (Column == "IBAN")
        return RemoveSpaces(EditOf("IBAN")->Text());
    if (Column == "FLOR")
        return cbArchiv->Checked() ? "A" : "";
    return EditOf(Column)->Text();
}

bool TFrmModifyAD::IbanValidForCountry(const std::string& Country, const std::string& Iban) {
    // Only a Czech IBAN is checked; for a country with another two-letter code every value passes.
    // CheckIban answers 0 for a valid number.
    if (CountryCode2C(Country) != "CZ")
        return true;
    return CheckIban(RemoveSpaces(Iban), "CZ") == 0;
}

bool TFrmModifyAD::RegionValidForCountry(const std::string& Country, const std::string& Region) {
    // Region codes belong to CZ alone, so with any other country only an empty region passes.
    return CountryCode2C(Country) == "CZ" || Region.empty();
}

bool TFrmModifyAD::InvoiceAddressExists() {
    // A query of its own: the labels keep the result of qADFA.
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    query.SetSQL("SELECT AD FROM " + AddressTable() + " WHERE RA = :bRA AND AD = :bAD");
    query.Prepare();
    query.ParamByName("bRA").SetAsString(AddressSeries);
    query.ParamByName("bAD").SetAsString(CzUpperCase(geADFA->Text()));
    const bool found = query.Execute() == fsRow;
    query.SetOpen(false);
    return found;
}

bool TFrmModifyAD::ConfirmDuplicateIcoDic() {
    const std::string ico = EditOf("ICO")->Text();
    const std::string dic = EditOf("DIC")->Text();
    // An empty value is no number of anyone's. Both numbers are looked up in
    // one pass over the series: the columns have no index of their own.
    std::string condition;
    if (!ico.empty())
        condition = "ICO = :bIco";
    // With both numbers the condition reads "ICO = :bIco OR DIC = :bDic", with one of them just
    // its own half.
    if (!dic.empty())
        condition += (condition.empty() ? "" : " OR ") + std::string("DIC = :bDic");
    if (condition.empty())
        return true;
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    // The parentheses keep the series condition on both halves; without them AND would bind to the
    // DIC half alone, and an ICO from another series would match.
    query.SetSQL("SELECT AD, ICO, DIC FROM " + AddressTable() + " WHERE (" + condition + ") AND RA = :bRA");
    query.Prepare();
    query.ParamByName("bRA").SetAsString(AddressSeries);
    // A parameter exists only if its half was added above, so the binding follows the same tests.
    if (!ico.empty())
        query.ParamByName("bIco").SetAsString(ico);
    if (!dic.empty())
        query.ParamByName("bDic").SetAsString(dic);
    std::string icoAddress;
    std::string dicAddress;
    bool icoTaken = false;
    bool dicTaken = false;
    // A row may match by one number only, so the search goes on until each number has an address
    // or the rows run out. If only one number was given, its partner is never taken and all
    // matching rows are read.
    for (std::uint8_t state = query.Execute(); state == fsRow && !(icoTaken && dicTaken); state = query.FetchNext()) {
        const std::string address = TrimRight(query.FieldByName("AD").GetAsString());
        // The query does not say which half matched, so the row's values are compared again, with
        // trailing blanks cut on both sides. The first match is kept.
        if (!icoTaken && !ico.empty() && TrimRight(query.FieldByName("ICO").GetAsString()) == TrimRight(ico)) {
            icoTaken = true;
            icoAddress = address;
        }
        if (!dicTaken && !dic.empty() && TrimRight(query.FieldByName("DIC").GetAsString()) == TrimRight(dic)) {
            dicTaken = true;
            dicAddress = address;
        }
    }
    query.SetOpen(false);
    if (!icoTaken && !dicTaken)
        return true;
    std::string text;
    if (icoTaken && dicTaken)
        text = Filled("Zadané IČO: %s a DIČ: %s je\n\rjiž použito v adrese %s\n\rUložit adresu?", {ico, dic, dicAddress});
    else if (icoTaken)
        text = Filled("Zadané IČO: %s je\n\rjiž použito v adrese %s\n\rUložit adresu?", {ico, icoAddress});
    else
        text = Filled("Zadané DIČ: %s je\n\rjiž použito v adrese %s\n\rUložit adresu?", {dic, dicAddress});
    // True lets the write go on, as it does when no duplicate was found.
    return Yes(text, "", TMsgDlgType::mtInformation, 1);
}

// Rebuilds the dialog for entering the missing invoicing address. The edits are emptied here, so
// bOkClick must have copied the address into AddressValues beforehand.
void TFrmModifyAD::BeginInvoiceAddressEntry() {
    // Both panels are released and the address panel hidden first, so that the invoicing panel
    // docks at the top and the address panel then fills what is left.
    pADFA->SetAlign(alNone);
    pAD->SetAlign(alNone);
    pAD->SetVisible(false);
    pADFA->SetAlign(alTop);
    pAD->SetAlign(alClient);
    pAD->SetVisible(true);
    const std::string addressCaption = lbAD->Caption();
    lbAD->SetCaption(lbADFA->Caption());
    lbADFA->SetCaption(addressCaption);
    const std::string addressCode = edKod->Text();
    MakeReadOnly(geADFA);
    MakeReadOnly(edKod);
    // The codes change places: with edKod "A1" and geADFA "F1", the edits now belong to "F1", and
    // geADFA shows "A1". ValueOf thus yields the invoicing address's own code for AD on the next
    // OK.
    edKod->SetText(geADFA->Text());
    geADFA->SetText(addressCode);
    FocusControl(EditOf("DIC"));
    // The labels take over the address's texts and must do so before the loop below empties the
    // edits.
    for (TGuptaLabel* label : SummaryLabels)
        label->SetCaption(EditOf(label->FieldName)->Text());
    for (TGuptaEdit* edit : AddressEdits)
        if (edit != edKod)
            edit->SetText("");
}

// Ends the transaction of a two-row write, committing when both rows went in and rolling back
// otherwise. The answer is passed through, so that the writers can return it directly.
bool TFrmModifyAD::Settle(bool Written) {
    TGuptaQuery& work = *RequireCiselnikEnvironment().WorkQuery;
    if (Written)
        work.Commit();
    else
        work.Rollback();
    return Written;
}

bool TFrmModifyAD::WriteNew() {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    // A single row needs no Settle; the last argument is true here and false for the paired
    // inserts below, which Settle ends.
    if (!InvoiceAddressStep)
        return environment.InsertRow(Ciselnik, AddressColumns, AddressValues, true);
    // The invoicing address and the address go together or not at all.
    if (!environment.InsertRow(Ciselnik, InvoiceColumns, InvoiceValues, false))
        return Settle(false);
    // Reached only after the invoicing row went in; a failure here takes that row back as well.
    return Settle(environment.InsertRow(Ciselnik, AddressColumns, AddressValues, false));
}

bool TFrmModifyAD::WriteChange(bool Rename) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    if (!InvoiceAddressStep)
        return environment.UpdateRow(this, Ciselnik, AddressColumns, AddressValues, Rename, Key, true, true);
    if (!environment.InsertRow(Ciselnik, InvoiceColumns, InvoiceValues, false))
        return Settle(false);
    // The update is part of the pair, so its seventh argument is false, unlike in the single-row
    // call above, and Settle decides for both rows.
    return Settle(environment.UpdateRow(this, Ciselnik, AddressColumns, AddressValues, Rename, Key, false, true));
}

void TFrmModifyAD::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    // Before the row is taken: an address left without an invoicing code
    // invoices itself, also when the code edit was never left.
    if (geADFA->Text().empty())
        geADFA->SetText(edKod->Text());
    // The first pass, repeated at each OK until the invoicing step begins. Afterwards these values
    // stay fixed, because the edits then hold the other address.
    if (!InvoiceAddressStep) {
        AddressColumns.assign(std::begin(kAddressRow), std::end(kAddressRow));
        AddressValues.clear();
        for (const std::string& column : AddressColumns)
            AddressValues.push_back(ValueOf(column));
        const std::vector<std::string> resultColumns(AddressColumns.begin(), AddressColumns.begin() + kResultEntries);
        const std::vector<std::string> resultValues(AddressValues.begin(), AddressValues.begin() + kResultEntries);
        // Taken only in this pass, so the results describe the address itself and not the
        // invoicing address entered later.
        ResultColumns = JoinValues(resultColumns);
        ResultValues = JoinValues(resultValues);
    } else {
        InvoiceColumns.assign(std::begin(kInvoiceRow), std::end(kInvoiceRow));
        InvoiceValues.clear();
        for (const std::string& column : InvoiceColumns)
            InvoiceValues.push_back(ValueOf(column));
    }
    // The renamed address invoices itself under its new code. That code need not exist yet, so no
    // separate invoicing address is asked for.
    const bool selfAfterRename = RenamePending && CzUpperCase(geKodNEW->Text()) == CzUpperCase(geADFA->Text());
    if (!selfAfterRename) {
        const std::string country = EditOf("KDZE")->Text();
        TGuptaEdit* iban = EditOf("IBAN");
        // The order of the tests matters: the question appears only when country and IBAN are
        // filled in and the check fails. Yes goes on with the value as typed, and No returns to
        // the edit with nothing written.
        if (!country.empty() && !iban->Text().empty() && !IbanValidForCountry(country, iban->Text()) &&
            !Yes("Nesprávně zadaná hodnota IBAN - \"" + FormatInGroupsOfFour(RemoveSpaces(iban->Text())) +
                     "\"\r\nPokračovat?",
                 "Chyba", TMsgDlgType::mtWarning, 0)) {
            FocusControl(iban);
            return;
        }
        TGuptaEdit* region = EditOf("KDKR");
        if (!country.empty() && !region->Text().empty() && !RegionValidForCountry(country, region->Text()) &&
            !Yes("Kód kraje - \"" + region->Text() + "\" je zadán pro jiný kód země, než je \"CZ\"\r\nPokračovat?",
                 "Chyba", TMsgDlgType::mtWarning, 0)) {
            FocusControl(region);
            return;
        }
        // The second address is asked for only if the invoicing code is unknown and differs from
        // the address's own code, which for a new address is naturally not in the table yet. The
        // flag keeps the step from starting twice.
        if (!InvoiceAddressExists() && CzUpperCase(edKod->Text()) != CzUpperCase(geADFA->Text()) &&
            !InvoiceAddressStep) {
            BeginInvoiceAddressEntry();
            InvoiceAddressStep = true;
            // In a change geKodText had stood in place of the code edit. Now edKod must be seen,
            // as it shows the invoicing code.
            if (ChangeMode(Mode)) {
                geKodText->SetVisible(false);
                geKodNEW->SetVisible(false);
                edKod->SetVisible(true);
            }
            // Nothing is written yet; the next OK collects the invoicing address and writes both.
            return;
        }
    }
    bool written = false;
    std::uint8_t operation = 0;
    if (NewOrAddressMode(Mode)) {
        // Asked only for new rows: the lookup does not exclude the address being edited, so a
        // change would find its own row.
        if (!ConfirmDuplicateIcoDic()) {
            FocusControl(EditOf("ICO"));
            return;
        }
        written = WriteNew();
    } else if (ChangeMode(Mode)) {
        operation = 1;
        Repaint();
        const std::string newCode = geKodNEW->Text();
        // AddressValues was collected from edKod, which held the old code at that time, so the
        // code to write under is put in here.
        AddressValues[0] = RenamedKey();
        const bool rename = Renames();
        // Renaming "A1" to "A2" while the invoicing code still reads "A1" would leave the address
        // pointing to a code that the rename removes. The dialog stays open so that the user can
        // correct it.
        if (!newCode.empty() && geADFA->Text() == Key && !InvoiceAddressStep) {
            Inform(Filled("Při přejmenování kódu adresy na \"%s\" nemůže mít fakturační adresa\n\rstejný kód "
                          "\"%s\" jako je původní kód adresy \"%s\".",
                          {newCode, geADFA->Text(), Key}));
            return;
        }
        written = WriteChange(rename);
    } else {
        SetModalResult(mrCancel);
        throw EKel(21205);
    }
    // The dialog stays open with its texts, and no notice is sent for a row that was not written.
    if (!written)
        return;
    SetModalResult(mrOk);
    // The operation follows NoticeOperation: 0 for a new entry, 1 for a change. An address made in
    // mode 7 is not announced.
    if (Mode != 7)
        NotifyCodeListChange(pchAD, operation, edKod->Text());
}
