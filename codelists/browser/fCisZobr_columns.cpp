// The browser's columns and row display: captions, alignments, formats,
// widths and hidden columns from the descriptor, the widths the user left,
// the computed columns, the archive and year colours and the row types of
// the document-kind list.
#include "fCisZobr.h"

#include "CGDataS.h"
#include "CGDbGrid.h"
#include "Graphics.h"
#include "Grids__gcolumn.h"
#include "KelErrors.h"
#include "KelFiles.h"
#include "KelLook.h"
#include "Menus.h"
#include "SysStrings.h"
#include "SysUtils.h"
#include "Conversions.h"
#include "Timers.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

namespace {

// Returns the item at a zero-based Index. In "80;120;60" index 1 moves start to 3, finds the next
// separator at 6 and returns "120". An index past the last item gives an empty string.
std::string ItemOf(const std::string& Text, int Index) {
    int item = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = Text.find(';', start);
        if (item == Index)
            return Text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos)
            return {};
        start = end + 1;
        ++item;
    }
}

// Counts separators plus one, so a trailing separator adds an empty item: "80;120;" has three.
// Empty text is tested first, as it would otherwise count as one.
int ItemCount(const std::string& Text) {
    if (Text.empty())
        return 0;
    return static_cast<int>(std::count(Text.begin(), Text.end(), ';')) + 1;
}

}  // namespace

// Rebuilds the grid's columns from the query and so drops captions, widths and hiding; callers
// apply the layout again afterwards.
void TfZobrazeniCiselnikuA::BuildColumns() {
    if (!FListBound)
        return;
    grCiselnik->ClearColumns();
    grCiselnik->SetDataSource(dsCiselnik);
    grCiselnik->CreateColumnsFromQuery();
    // The address list gets an extra column name that its query doesn't supply.
    // FillCompressedAddresses later writes its texts to column 1, which is why that one is
    // widened.
    if (FCode == "AD") {
        FColumnNames->Assign(grCiselnik->ListColumn());
        FColumnNames->Add("ADCOMPRESS");
        grCiselnik->SetListColumn(FColumnNames.get());
        if (TGridGColumn* column = grCiselnik->GetColumn(1))
            column->SetDisplayWidth(410);
    }
    // New columns hold no computed texts yet. The flag is dropped before Populate, so that rows
    // fetched from here on don't make AfterFetch blank the column.
    FComputedFilled = false;
    if (FBrowseAllowed) {
        grCiselnik->Populate();
    } else {
        // Without the browse right the columns are built but no rows are loaded.
        for (TMenuItem* item : {miNOVA, miOPRAVA, miSMAZ, miDETAIL})
            item->SetEnabled(false);
    }
}

// Widths the user left win over the descriptor's. LoadSavedWidths hides the listed columns itself
// when it succeeds, so hiding is repeated here only on the other path. The commands are updated
// even when no list is bound.
void TfZobrazeniCiselnikuA::ApplyLayout() {
    if (FListBound) {
        ApplyColumnCaptions();
        ApplyColumnAlignments();
        ApplyColumnFormats();
        if (!LoadSavedWidths()) {
            ApplyColumnWidths();
            HideListedColumns();
        }
    }
    UpdateCommands();
}

void TfZobrazeniCiselnikuA::UpdateCommands() {
    // Mend: without the browse right the entry commands stay off; the
    // descriptor's options would otherwise open what the user may not see.
    if (!FBrowseAllowed) {
        for (TMenuItem* item : {miNOVA, miOPRAVA, miSMAZ, miDETAIL})
            item->SetEnabled(false);
        return;
    }
    // A new entry needs both conditions: NewDisabled switches the command off even where AllowNew
    // permits it.
    miNOVA->SetEnabled(FCiselnik->AllowNew() != 0 && FCiselnik->NewDisabled() == 0);
    miOPRAVA->SetEnabled(FCiselnik->AllowModify() != 0);
    miSMAZ->SetEnabled(FCiselnik->AllowDelete() != 0);
    miDETAIL->SetEnabled(FCiselnik->AllowDetail() != 0);
}

namespace {

// The descriptor's list against the grid's columns: EKel Error when it has more entries.
void CheckEntryCount(const TStringList& List, const TGDbGrid& Grid, int Error) {
    // The lists are matched to columns by position, so an extra entry would address a column that
    // doesn't exist. A shorter list is accepted, and the remaining columns keep what they have.
    if (List.Count() > Grid.ColumnCount())
        throw EKel(Error);
}

}  // namespace

// An empty entry keeps the title the column was built with, so a descriptor can rename the third
// column alone by leaving the first two entries empty.
void TfZobrazeniCiselnikuA::ApplyColumnCaptions() {
    CheckEntryCount(FCiselnik->Captions, *grCiselnik, 21121);
    for (int i = 0; i < FCiselnik->Captions.Count(); ++i)
        if (!FCiselnik->Captions[i].empty()) {
            // The column keeps it, so that a repaint of the titles shows it too.
            grCiselnik->GetColumn(i)->SetTitle(FCiselnik->Captions[i]);
            grCiselnik->SetColumnTitle(i, FCiselnik->Captions[i]);
        }
}

// Case doesn't matter, but the text must otherwise match exactly; an empty or unknown word leaves
// the column's alignment as it was.
void TfZobrazeniCiselnikuA::ApplyColumnAlignments() {
    CheckEntryCount(FCiselnik->Alignments, *grCiselnik, 21122);
    for (int i = 0; i < FCiselnik->Alignments.Count(); ++i) {
        const std::string alignment = UpperCase(FCiselnik->Alignments[i]);
        TGridGColumn* column = grCiselnik->GetColumn(i);
        if (alignment == "LEFT")
            column->SetAlignment(taLeftJustify);
        else if (alignment == "CENTER")
            column->SetAlignment(taCenter);
        else if (alignment == "RIGHT")
            column->SetAlignment(taRightJustify);
    }
}

void TfZobrazeniCiselnikuA::ApplyColumnFormats() {
    CheckEntryCount(FCiselnik->DisplayFormats, *grCiselnik, 21123);
    for (int i = 0; i < FCiselnik->DisplayFormats.Count(); ++i)
        if (!FCiselnik->DisplayFormats[i].empty())
            grCiselnik->GetColumn(i)->SetDisplayFormat(FCiselnik->DisplayFormats[i]);
}

// StrToInt raises an exception on text that isn't a number. ResetColumns catches it, while
// ApplyLayout lets it pass to its caller.
void TfZobrazeniCiselnikuA::ApplyColumnWidths() {
    CheckEntryCount(FCiselnik->ColumnWidths, *grCiselnik, 21124);
    for (int i = 0; i < FCiselnik->ColumnWidths.Count(); ++i)
        if (!FCiselnik->ColumnWidths[i].empty())
            grCiselnik->GetColumn(i)->SetDisplayWidth(ScalePixels(StrToInt(FCiselnik->ColumnWidths[i])));
}

// Columns are matched by field name, trimmed and in upper case, not by position. Going down from
// the last one, hiding a column can't shift an index still to be visited.
void TfZobrazeniCiselnikuA::HideListedColumns() {
    for (int i = grCiselnik->ColumnCount() - 1; i >= 0; --i) {
        TGridGColumn* column = grCiselnik->GetColumn(i);
        const std::string name = UpperCase(Trim(column->FieldName));
        // A column without a field name is skipped, as it would otherwise match a blank entry in
        // the hidden list.
        if (name.empty())
            continue;
        for (int h = 0; h < FCiselnik->HiddenColumns.Count(); ++h)
            if (UpperCase(Trim(FCiselnik->HiddenColumns[h])) == name)
                column->SetVisible(false);
    }
}

// True means that saved widths are in place and the listed columns hidden; false leaves both to
// the caller, whether saving is switched off, nothing was saved or the value was unreadable.
bool TfZobrazeniCiselnikuA::LoadSavedWidths() {
    if (FCiselnik->NoSavedLayout())
        return false;
    const TBrowserLayoutKey key = BrowserLayoutKey(FCode);
    const std::string value =
        Config()->ParamEx(&IDG580, 657, key.DE, key.RR, key.RD, key.OP, key.RA, key.RS, key.TPDK, key.UN)
            .GetAsString();
    if (value.empty())
        return false;
    HideListedColumns();
    const int items = ItemCount(value);
    // Stops at the shorter of the two: with five saved widths and four columns the fifth is
    // ignored, and with fewer widths the last columns stay as built.
    for (int i = 0; i < items && i < grCiselnik->ColumnCount(); ++i) {
        int width = 0;
        if (!TryStrToInt(Trim(ItemOf(value, i)), width)) {
            // One bad item rejects the whole value. With "80;x;60" column 0 already has its 80
            // when item 1 fails, so the columns are rebuilt before ApplyLayout turns to the
            // descriptor.
            ResetColumns();
            return false;
        }
        // Saved widths are set unscaled, because SaveWidths stored them as the grid showed them;
        // the descriptor's widths go through ScalePixels instead.
        grCiselnik->GetColumn(i)->SetDisplayWidth(width);
    }
    return true;
}

// Writes a width for hidden columns too, so that an item's position stays the column's index when
// LoadSavedWidths reads it back.
void TfZobrazeniCiselnikuA::SaveWidths() {
    std::string value;
    for (int i = 0; i < grCiselnik->ColumnCount(); ++i) {
        if (i > 0)
            value += ";";
        value += IntToStr(grCiselnik->GetColumn(i)->DisplayWidth());
    }
    // The key and the parameter must stay the same as in LoadSavedWidths, or the saved widths
    // won't be found again.
    const TBrowserLayoutKey key = BrowserLayoutKey(FCode);
    Config()
        ->ParamEx(&IDG580, 657, key.DE, key.RR, key.RD, key.OP, key.RA, key.RS, key.TPDK, key.UN)
        .SetAsString(value);
}

// Returns to the descriptor's layout without touching the saved value. If the list can't be bound
// again, the columns stay as they are.
void TfZobrazeniCiselnikuA::ResetColumns() {
    if (!RebindList())
        return;
    BuildColumns();
    try {
        // Entries before a failing one have already taken effect; those after it aren't reached.
        ApplyColumnWidths();
    } catch (const std::exception&) {
        // A width the descriptor cannot give leaves the column as built.
    }
    ApplyColumnCaptions();
    ApplyColumnAlignments();
    ApplyColumnFormats();
}

// ---- the fetch pause and the computed columns ----

void TfZobrazeniCiselnikuA::AfterFetch(TObject*, int ARow) {
    // Switching the timer off and on restarts its interval, so it fires only once fetching has
    // paused. The computed columns cost a query per row, which would slow down scrolling.
    Timer2->SetEnabled(false);
    Timer2->SetEnabled(true);
    // The first fetch after a fill blanks the computed column, since its texts belong to the rows
    // shown before. Dropping the flag keeps the following fetches from repeating this.
    if (FComputedFilled) {
        FComputedFilled = false;
        TGridGColumn* column = nullptr;
        if (IsCardList()) {
            column = grCiselnik->ColumnByName("KZMJ");
            if (!column)
                throw EKel(24010);
        } else if (FCode == "AD") {
            // Mend: only "AD" refills its second column; the address list
            // of compressed search only keeps what its query gave.
            column = grCiselnik->GetColumn(1);
        }
        if (column)
            for (int row = grCiselnik->FixedRows(); row < grCiselnik->RowCount(); ++row)
                column->SetCellText(row, "");
    }
    // In this list an empty KDCL is shown as "A"; just the row being fetched is touched.
    if (FCode == "TPMX")
        if (TGridGColumn* column = grCiselnik->FindColumn("KDCL"); column && column->GetCellText(ARow).empty())
            column->SetCellText(ARow, "A");
}

// The timer is stopped before filling, so it works as a single shot and doesn't go on ticking if a
// query throws. The flag is set after the fill and tells AfterFetch that there is something to
// blank.
void TfZobrazeniCiselnikuA::Timer2Timer(TObject*) {
    if (FCode == "AD" || FCode == "AD_COMPRESS_ONLY") {
        Timer2->SetEnabled(false);
        FillCompressedAddresses();
        // For AD_COMPRESS_ONLY the fill returns at its first test, so the flag stays false and
        // AfterFetch leaves the query's own texts alone.
        FComputedFilled = FCode == "AD";
    } else if (IsCardList()) {
        Timer2->SetEnabled(false);
        FillCardUnits();
        FComputedFilled = true;
    }
}

// Runs qAD once for each grid row and writes the result to column 1.
void TfZobrazeniCiselnikuA::FillCompressedAddresses() {
    if (FCode != "AD" || grCiselnik->ColumnCount() < 2 || grCiselnik->Empty())
        return;
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    try {
        // Stands outside the compile test because GetKeyColumn below is asked on each run, not
        // just on the first.
        environment.SetCurrentCiselnik(FCiselnik);
        if (!qAD->IsCompiled()) {
            std::string expression;
            std::string table;
            environment.GetAddressSearchExpression(expression);
            environment.GetExpandedTemplate(table);
            qAD->SetSQL("select " + expression + " as adcompress from " + table +
                        " where RA = :1 AND AD = :2 order by RA, AD");
            qAD->Prepare();
        }
        std::string keyColumn;
        environment.GetKeyColumn(false, keyColumn);
        TGridGColumn* key = grCiselnik->FindColumn(keyColumn);
        TGridGColumn* target = grCiselnik->GetColumn(1);
        for (int row = grCiselnik->FixedRows(); row < grCiselnik->RowCount(); ++row) {
            qAD->ParamByNumber(1).SetAsString(environment.AddressSeries);
            qAD->ParamByNumber(2).SetAsString(key ? key->GetCellText(row) : std::string());
            // A row whose address isn't found keeps its cell as it was, which after a fetch is the
            // blank left by AfterFetch.
            if (qAD->Execute() == fsRow)
                target->SetCellText(row, qAD->Columns(0)->GetAsString());
        }
    } catch (const std::exception& e) {
        throw EKel(21197, e);
    }
}

// Looks up KZMJ for each card row by the stock series and IDKA, in the same way as the address
// fill above.
void TfZobrazeniCiselnikuA::FillCardUnits() {
    if (!IsCardList() || grCiselnik->Empty())
        return;
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    try {
        if (!qSKLMJ->IsCompiled()) {
            std::string table;
            environment.GetTableName("SKLKARS", nullptr, table);
            qSKLMJ->SetSQL("select KZMJ from " + table + " where RS = :1 and IDKA = :2");
            qSKLMJ->Prepare();
        }
        TGridGColumn* id = grCiselnik->ColumnByName("IDKA");
        TGridGColumn* unit = grCiselnik->ColumnByName("KZMJ");
        // Tested before the loop, so a missing column stops the fill before a cell is written.
        if (!id || !unit)
            throw EKel(24010);
        for (int row = grCiselnik->FixedRows(); row < grCiselnik->RowCount(); ++row) {
            qSKLMJ->ParamByNumber(1).SetAsString(environment.StockSeries);
            qSKLMJ->ParamByNumber(2).SetAsInteger(id->GetCellAsInteger(row));
            if (qSKLMJ->Execute() == fsRow)
                unit->SetCellText(row, qSKLMJ->Columns(0)->GetAsString());
        }
    } catch (const std::exception& e) {
        throw EKel(21376, e);
    }
}

// ---- colours and row types ----

void TfZobrazeniCiselnikuA::BeforeFillRect(TObject*, int ACol, int ARow, TRect, TCanvas* Canvas) {
    // Titles and fixed cells keep their own colours, and an empty grid has no row to read from.
    if (!grCiselnik->HasActiveQuery() || grCiselnik->Empty() || ARow < grCiselnik->FixedRows() ||
        ACol < grCiselnik->FixedCols())
        return;
    if (IsAddressList() || IsCardList()) {
        TGridGColumn* archived = grCiselnik->FindColumn("FLOR");
        // A brush of clHighlight marks the selection, which must stay visible on archived rows
        // too.
        if (archived && archived->GetCellText(ARow) == "A" && Canvas->Brush()->Color() != clHighlight)
            Canvas->Brush()->SetColor(GetDefaultHighlightColor());
    }
    // Rows are shaded by the parity of the year, so that neighbouring years stand apart: 2023 gets
    // clBtnFace, 2024 the lighter shade. The current row is left out to keep its selection colour.
    if (FCiselnik->ActionCode() == TActionCode::acRRRD && ARow != grCiselnik->Row())
        if (TGridGColumn* year = grCiselnik->FindColumn("RRRR")) {
            const bool odd = year->GetCellAsInteger(ARow) % 2 != 0;
            Canvas->Brush()->SetColor(odd ? clBtnFace : LightenColor(clBtnFace, 32, false, clWhite, true));
        }
}

// Changes the text and font for this one painting; the cell's stored text stays. Kind 0 hides
// code, name and parent, kinds 1, 2, 4 and -4 hide the code alone, and other kinds are drawn
// unchanged.
void TfZobrazeniCiselnikuA::BeforeWriteText(TObject*, std::string& DrawText, const TRect&, int ACol, int ARow,
                                            TCanvas* Canvas, TAlignment&) {
    if (FCode != "KDDC" || grCiselnik->Empty() || ARow < grCiselnik->FixedRows())
        return;
    TGridGColumn* type = grCiselnik->FindColumn("TPZNDC");
    if (!type)
        return;
    const TGridGColumn* column = grCiselnik->ColumnAt(ACol);
    if (!column)
        return;
    const std::string name = UpperCase(column->FieldName);
    const std::string kind = Trim(type->GetCellText(ARow));
    const bool isCode = name == "KDDC";
    const bool isName = name == "NZKDDC";
    const bool isParent = name == "RKDADF";
    bool hidden = false;
    if (kind == "0")
        hidden = isCode || isName || isParent;
    else if (kind == "1" || kind == "2" || kind == "4" || kind == "-4")
        hidden = isCode;
    if (hidden) {
        DrawText.clear();
        return;
    }
    // Including fsBold in the existing style keeps the font's other styles.
    if (isName && (kind == "1" || kind == "2")) {
        TFontStyles style = Canvas->Font()->Style();
        style.Include(fsBold);
        Canvas->Font()->SetStyle(style);
        // The current row keeps its font colour, so its text stays readable on the selection. A
        // TColor holds blue, green and red from the high byte down, so 0x000080 is a dark red.
        if (ARow != grCiselnik->Row())
            Canvas->Font()->SetColor(kind == "1" ? clBlue : static_cast<TColor>(0x000080));
    }
}
