// The browser's address pages: the full address and bank account of the
// current address with its properties, and the address of a supplier or of
// the row, each read by a query of its own and shown through data-bound
// labels.
#include "fCisZobr.h"

#include "ActionCode.h"
#include "BtnActionCode.h"
#include "CGDataS.h"
#include "CGDbGrid.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "Grids__gcolumn.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cGuptaLa.h"
#include "cGuptaTx.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

namespace {

// These are positions in nbDetail, so they must follow its page order. The page at 4 is shared:
// ShowSupplierAddress and ShowRowAddress both fill it through qADDOPage.
constexpr int kAddressPage = 0;
constexpr int kPropertiesPage = 1;
constexpr int kSupplierPage = 4;

// T must offer SetActionCode and SetDataSource. A null Source leaves the control unbound, as for
// glBAUC, whose caption is then set by hand. The fixed height of 13 fits the callers' row step of
// 14 and leaves one pixel between rows.
template <class T>
T* ValueControl(TComponent* Owner, TWinControl* Parent, const char* Name, TActionCode Kind, TGuptaDataSource* Source,
                int Left, int Top, int Width) {
    T* control = PlaceControl<T>(Owner, Parent, Name, Left, Top, Width, 13);
    control->SetActionCode(Kind);
    control->SetDataSource(Source);
    return control;
}

// A title at 262 with this width of 60 ends at 322, four pixels before the value column at 326.
void TitleLabel(TComponent* Owner, TWinControl* Parent, const char* Name, const char* Caption, int Left, int Top) {
    PlaceControl<TLabel>(Owner, Parent, Name, Left, Top, 60, 13)->SetCaption(Caption);
}

}  // namespace

// Must run before the Show methods, which use the queries and labels without testing them for
// null. The queries get no SQL here; it is set and prepared when an address is first shown.
void TfZobrazeniCiselnikuA::BuildAddressPages() {
    qADPage = Create<TGuptaQuery>(this);
    qADDOPage = Create<TGuptaQuery>(this);
    qADVlastnosti = Create<TGuptaQuery>(this);
    dsADPage = Create<TGuptaDataSource>(this);
    dsADDOPage = Create<TGuptaDataSource>(this);
    dsADVlastnosti = Create<TGuptaDataSource>(this);
    // StreetAfterFetch reaches the row through Source->Query(), so without these links the street
    // would be shown without its CSULICE part.
    dsADPage->SetQuery(qADPage);
    dsADDOPage->SetQuery(qADDOPage);
    dsADVlastnosti->SetQuery(qADVlastnosti);

    TPage* address = nbDetail->Pages(kAddressPage);
    // The panel's height of 26 holds the two note lines of 13 at tops 0 and 13, with the switch
    // button to the right of them.
    TPanel* bottom = PlaceControl<TPanel>(this, address, "pDetailAdresDole", 0, 116, 513, 26);
    bottom->SetAlign(alBottom);
    bottom->SetBevelOuter(bvNone);
    bottom->SetCaption("");
    gtInstituce = ValueControl<TGuptaText>(this, address, "gtInstituce", TActionCode::acINSTITUCE, dsADPage, 4, 4, 250);
    gtOddeleni = ValueControl<TGuptaText>(this, address, "gtOddeleni", TActionCode::acODDELENI, dsADPage, 4, 18, 250);
    gtPracovnik = ValueControl<TGuptaText>(this, address, "gtPracovnik", TActionCode::acPRACOVNIK, dsADPage, 4, 32, 250);
    gtUlice = ValueControl<TGuptaText>(this, address, "gtUlice", TActionCode::acULICE, dsADPage, 4, 46, 250);
    // The two share a row and keep the right edge of the fields above: 4 + 50 = 54, then 58 + 196
    // = 254, the same as 4 + 250.
    gtPSC = ValueControl<TGuptaText>(this, address, "gtPSC", TActionCode::acPSC, dsADPage, 4, 60, 50);
    gtMesto = ValueControl<TGuptaText>(this, address, "gtMesto", TActionCode::acMESTO, dsADPage, 58, 60, 196);
    // The right column ends inside the browser's default client width (492).
    TitleLabel(this, address, "lICO", "IČO", 262, 4);
    gtICO = ValueControl<TGuptaText>(this, address, "gtICO", TActionCode::acICO, dsADPage, 326, 4, 160);
    TitleLabel(this, address, "lDIC", "DIČ", 262, 18);
    gtDIC = ValueControl<TGuptaText>(this, address, "gtDIC", TActionCode::acDIC, dsADPage, 326, 18, 160);
    TitleLabel(this, address, "lBA", "Banka", 262, 32);
    glBA = ValueControl<TGuptaLabel>(this, address, "glBA", TActionCode::acBA, dsADPage, 326, 32, 160);
    TitleLabel(this, address, "lBAUC", "Číslo účtu", 262, 46);
    // The account joins two columns: filled by ShowAddressDetail.
    glBAUC = ValueControl<TGuptaLabel>(this, address, "glBAUC", TActionCode::acBAUC, nullptr, 326, 46, 160);
    // These two split the width of one value: 326 + 60 = 386, then 390 + 96 = 486, which is also
    // 326 + 160.
    glNSK = ValueControl<TGuptaLabel>(this, address, "glNSK", TActionCode::acNSK, dsADPage, 326, 60, 60);
    glSPECIF = ValueControl<TGuptaLabel>(this, address, "glSPECIF", TActionCode::acSPECIF, dsADPage, 390, 60, 96);
    TitleLabel(this, address, "lTelefon", "Telefon", 262, 74);
    gtTelefon = ValueControl<TGuptaText>(this, address, "gtTelefon", TActionCode::acTELEFON, dsADPage, 326, 74, 160);
    TitleLabel(this, address, "lFAX", "Fax", 262, 88);
    gtFAX = ValueControl<TGuptaText>(this, address, "gtFAX", TActionCode::acFAX, dsADPage, 326, 88, 160);
    glPNAD1 = ValueControl<TGuptaLabel>(this, bottom, "glPNAD1", TActionCode::acPNAD1, dsADPage, 4, 0, 440);
    glPNAD2 = ValueControl<TGuptaLabel>(this, bottom, "glPNAD2", TActionCode::acPNAD2, dsADPage, 4, 13, 440);
    // The switch buttons wide enough for their kind's caption "Přepni".
    bPrepniDA = PlaceControl<TKelSpeedButton>(this, bottom, "bPrepniDA", 465, 0, 40, 25);
    bPrepniDA->SetActionCode(TBtnActionCode::bacPrepni);
    // Anchored to the right, the button keeps its distance from the panel's right edge when the
    // browser is resized.
    bPrepniDA->SetAnchors({akTop, akRight});
    bPrepniDA->OnClick = [this](TObject* Sender) { bPrepniDAClick(Sender); };

    TPage* properties = nbDetail->Pages(kPropertiesPage);
    // The side panel takes the right edge, and the grid below, aligned to the client area, gets
    // the rest of the page. The button therefore doesn't cover the grid.
    TPanel* side = PlaceControl<TPanel>(this, properties, "pVlastnostiBok", 465, 0, 48, 142);
    side->SetAlign(alRight);
    side->SetBevelOuter(bvNone);
    side->SetCaption("");
    bPrepniVL = PlaceControl<TKelSpeedButton>(this, side, "bPrepniVL", 4, 4, 40, 25);
    bPrepniVL->SetActionCode(TBtnActionCode::bacPrepni);
    // Both switch buttons run the same handler, so a change in bPrepniDAClick acts on the address
    // and the properties page alike.
    bPrepniVL->OnClick = [this](TObject* Sender) { bPrepniDAClick(Sender); };
    grHOVLAD = PlaceControl<TGDbGrid>(this, properties, "grHOVLAD", 0, 0, 480, 142);
    grHOVLAD->SetAlign(alClient);
    grHOVLAD->SetColor(clSilver);
    grHOVLAD->SetScrollBars(ssVertical);
    grHOVLAD->SetFixedCols(0);
    grHOVLAD->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect});
    // The VCL calls Loaded itself after reading a component from a form resource. This grid is
    // built in code, so the call is made by hand, before the columns are set up.
    grHOVLAD->Loaded();
    // The order must match the select in ShowAddressDetail: VLAD is column 0 and HOVL column 1, in
    // the grid as in the query.
    TStringList fields;
    fields.Add("VLAD");
    fields.Add("HOVL");
    grHOVLAD->SetListColumn(&fields);
    const struct {
        TActionCode Kind;
        int Width;
    } columns[] = {{TActionCode::acVLAD, 216}, {TActionCode::acHOVL, 269}};
    // The bound of 2 equals the number of entries in both fields and columns. A further property
    // column needs an entry in each, a larger bound and a column in the select.
    for (int i = 0; i < 2; ++i) {
        TGridGColumn* column = grHOVLAD->GetColumn(i);
        column->SetActionCode(columns[i].Kind);
        column->SetTitleColor(clNavy);
        column->SetDisplayWidth(columns[i].Width);
        column->ReadOnly = true;
        column->QueryColumnIndex = i;
    }
    // This is the grid's own method; the form's method of the same name works on grCiselnik with
    // the descriptor's widths.
    grHOVLAD->ApplyColumnWidths();
    grHOVLAD->WriteTitles();
    grHOVLAD->SetDataSource(dsADVlastnosti);

    TPage* supplier = nbDetail->Pages(kSupplierPage);
    // This page mirrors the address page but is bound to dsADDOPage. The select in ShowAddressOf
    // has no bank columns, so there are no bank labels here; a label added to this page needs its
    // column there too.
    glINSTITUCE_ADDO =
        ValueControl<TGuptaLabel>(this, supplier, "glINSTITUCE_ADDO", TActionCode::acINSTITUCE, dsADDOPage, 4, 4, 250);
    glODDELENI_ADDO =
        ValueControl<TGuptaLabel>(this, supplier, "glODDELENI_ADDO", TActionCode::acODDELENI, dsADDOPage, 4, 18, 250);
    glPRACOVNIK_ADDO =
        ValueControl<TGuptaLabel>(this, supplier, "glPRACOVNIK_ADDO", TActionCode::acPRACOVNIK, dsADDOPage, 4, 32, 250);
    glULICE_ADOD = ValueControl<TGuptaLabel>(this, supplier, "glULICE_ADOD", TActionCode::acULICE, dsADDOPage, 4, 46, 250);
    glPSC_ADOD = ValueControl<TGuptaLabel>(this, supplier, "glPSC_ADOD", TActionCode::acPSC, dsADDOPage, 4, 60, 50);
    glMESTO_ADOD = ValueControl<TGuptaLabel>(this, supplier, "glMESTO_ADOD", TActionCode::acMESTO, dsADDOPage, 58, 60, 196);
    TitleLabel(this, supplier, "lICO_ADDO", "IČO", 262, 4);
    glICO_ADDO = ValueControl<TGuptaLabel>(this, supplier, "glICO_ADDO", TActionCode::acICO, dsADDOPage, 326, 4, 160);
    TitleLabel(this, supplier, "lDIC_ADDO", "DIČ", 262, 18);
    glDIC_ADDO = ValueControl<TGuptaLabel>(this, supplier, "glDIC_ADDO", TActionCode::acDIC, dsADDOPage, 326, 18, 160);
    TitleLabel(this, supplier, "lTELEFON_ADOD", "Telefon", 262, 32);
    glTELEFON_ADOD =
        ValueControl<TGuptaLabel>(this, supplier, "glTELEFON_ADOD", TActionCode::acTELEFON, dsADDOPage, 326, 32, 160);
    TitleLabel(this, supplier, "lFAX_ADOD", "Fax", 262, 46);
    glFAX_ADOD = ValueControl<TGuptaLabel>(this, supplier, "glFAX_ADOD", TActionCode::acFAX, dsADDOPage, 326, 46, 160);
    // Here the notes stand side by side, not one above the other: 4 to 254 and 262 to 486.
    glPAND1_ADDO = ValueControl<TGuptaLabel>(this, supplier, "glPAND1_ADDO", TActionCode::acPNAD1, dsADDOPage, 4, 74, 250);
    glPNAD2_ADDO = ValueControl<TGuptaLabel>(this, supplier, "glPNAD2_ADDO", TActionCode::acPNAD2, dsADDOPage, 262, 74, 224);

    // Both note kinds name the notes' common field; the labels show the
    // address's own two columns.
    for (TGuptaLabel* label : {glPNAD1, glPAND1_ADDO})
        label->FieldName = "PNAD1";
    for (TGuptaLabel* label : {glPNAD2, glPNAD2_ADDO})
        label->FieldName = "PNAD2";
    // The hook passes the data source of its own control, because the two pages show rows of
    // different queries. With the wrong source the street would come from the other page's
    // address.
    gtUlice->OnAfterFetch = [this](const std::string& FieldName, std::string& Value) {
        StreetAfterFetch(dsADPage, FieldName, Value);
    };
    glULICE_ADOD->OnAfterFetch = [this](const std::string& FieldName, std::string& Value) {
        StreetAfterFetch(dsADDOPage, FieldName, Value);
    };
}

// Replaces the street with ULICE and CSULICE joined by AppendWithBlank. Both are read from the
// query's current row and the incoming Value is dropped, so a select behind such a control must
// contain both columns.
void TfZobrazeniCiselnikuA::StreetAfterFetch(TGuptaDataSource* Source, const std::string& FieldName,
                                             std::string& Value) {
    // Another field, or a source without a query, keeps its Value unchanged.
    if (FieldName != "ULICE" || !Source->Query())
        return;
    TGuptaQueryZakl* query = Source->Query();
    Value = AppendWithBlank(query->FieldByName("ULICE").GetAsString(), query->FieldByName("CSULICE").GetAsString());
}

// Takes the address code from the current grid row and runs two queries with the same key, first
// the address, then its properties. If the second fails, the account caption has already been
// changed to the new address.
void TfZobrazeniCiselnikuA::ShowAddressDetail() {
    if (grCiselnik->ColumnCount() == 0)
        return;
    TCiselnikEnvironment& environment = Environment();
    // Declared outside the try blocks because both queries need it.
    std::string code;
    try {
        code = CellOfCurrentRow("AD");
        // The table name is settled when the query is first compiled; later calls only bind new
        // parameters. The current list is set first, since the template is then asked of the
        // environment without naming a list.
        if (!qADPage->IsCompiled()) {
            environment.SetCurrentCiselnik(FCiselnik);
            std::string table;
            environment.GetExpandedTemplate(table);
            qADPage->SetSQL("select MESTO, ULICE, ODDELENI, INSTITUCE, PRACOVNIK, ICO, DIC, TELEFON, FAX, PSC, BA, "
                            "BAUC, NSK, SPECIF, PRBAUC, PNAD1, PNAD2, CSULICE from " +
                            table + " where RA = :1 AND AD = :2 order by RA, AD");
            qADPage->Prepare();
        }
        // The series is read again on each call, so a changed AddressSeries takes effect without
        // preparing the query anew.
        qADPage->ParamByNumber(1).SetAsString(environment.AddressSeries);
        qADPage->ParamByNumber(2).SetAsString(code);
        if (qADPage->Execute() == fsRow) {
            const std::string prefix = qADPage->FieldByName("PRBAUC").GetAsString();
            const std::string account = qADPage->FieldByName("BAUC").GetAsString();
            // A prefix of 19 and an account of 123456 give "19-123456"; without a prefix the
            // account stands alone, with no leading hyphen.
            glBAUC->SetCaption(prefix.empty() ? account : prefix + "-" + account);
        } else {
            // The label has no data source to clear it, so without this the account of the
            // previous address would stay beside an address that wasn't found.
            glBAUC->SetCaption("");
        }
    } catch (const std::exception& e) {
        throw EKel(21198, e);
    }
    // A try block of its own gives the properties their own error number, so the message tells
    // which of the two queries failed.
    try {
        if (!qADVlastnosti->IsCompiled()) {
            std::string table;
            environment.GetTableName("HOVLAD", nullptr, table);
            qADVlastnosti->SetSQL("select VLAD, HOVL from " + table + " where RA = :1 AND AD = :2 order by RA, AD");
            qADVlastnosti->Prepare();
        }
        qADVlastnosti->ParamByNumber(1).SetAsString(environment.AddressSeries);
        qADVlastnosti->ParamByNumber(2).SetAsString(code);
        qADVlastnosti->Execute();
        // The result of Execute isn't tested, so the grid is refilled for an address without
        // properties too.
        grHOVLAD->Populate();
    } catch (const std::exception& e) {
        throw EKel(21209, e);
    }
}

// Shared by the two methods below. It lets exceptions through, and each caller wraps them in its
// own error number.
void TfZobrazeniCiselnikuA::ShowAddressOf(const std::string& Series, const std::string& Code) {
    // The table is asked for by name, not through the current list's template, because the row may
    // belong to a list other than the addresses. CSULICE is selected for StreetAfterFetch, though
    // no label shows it by itself.
    if (!qADDOPage->IsCompiled()) {
        std::string table;
        Environment().GetTableName("AD", nullptr, table);
        qADDOPage->SetSQL("select MESTO, ULICE, CSULICE, ODDELENI, INSTITUCE, PRACOVNIK, ICO, DIC, TELEFON, FAX, PSC, "
                          "PNAD1, PNAD2 from " +
                          table + " where RA = :1 AND AD = :2 order by RA, AD");
        qADDOPage->Prepare();
    }
    qADDOPage->ParamByNumber(1).SetAsString(Series);
    qADDOPage->ParamByNumber(2).SetAsString(Code);
    qADDOPage->Execute();
}

void TfZobrazeniCiselnikuA::ShowSupplierAddress() {
    if (grCiselnik->ColumnCount() == 0)
        return;
    try {
        // The row gives only the code, in ADDO; the series comes from the environment.
        ShowAddressOf(Environment().AddressSeries, CellOfCurrentRow("ADDO"));
    } catch (const std::exception& e) {
        throw EKel(21518, e);
    }
}

void TfZobrazeniCiselnikuA::ShowRowAddress() {
    if (grCiselnik->ColumnCount() == 0)
        return;
    try {
        // Here the row carries the full key, so its own RA is used and the environment's series
        // plays no part.
        ShowAddressOf(CellOfCurrentRow("RA"), CellOfCurrentRow("AD"));
    } catch (const std::exception& e) {
        throw EKel(21579, e);
    }
}
