// Applying a layout: a record per column, stored or compiled in, resolved
// against the column and its kind, then the visible columns put in order.

#include "cCfgGrd.h"

#include "cConfig.h"

#include <algorithm>

namespace {

constexpr std::size_t TitleLength = 32;
constexpr std::size_t FormatLength = 20;
constexpr std::string_view DefaultMark = "Default";

std::string Cut(std::string_view text, std::size_t length) { return std::string(text.substr(0, length)); }

// A format without a dot comes back whole, because substr reads npos as "up to the end".
std::string MoneyIntegerPart() { return AmountDisplayFormat.substr(0, AmountDisplayFormat.find('.')); }

// Text without a dot is returned unchanged, so MoneyFormatFromStored takes both forms: with the
// integer part "0", a stored "00" and a stored "0.00" both give "0.00".
std::string AfterFirstDot(const std::string& text) {
    const std::size_t dot = text.find('.');
    return dot == std::string::npos ? text : text.substr(dot + 1);
}

// Releases the paint lock taken for the layout, also when an error passes.
class TLayoutPaintLock {
public:
    TLayoutPaintLock(TLayoutGrid& Grid, const std::function<void(bool)>& Notify) : FGrid(Grid), FNotify(Notify) {
        // When the lock is already held, FTaken stays false and this object neither notifies nor
        // releases. That covers the nested ApplyColumns of the fallback: the outer call keeps the
        // lock until it ends.
        if (FGrid.LayoutPaintLock())
            return;
        FGrid.SetLayoutPaintLock(true);
        FTaken = true;
        if (FNotify)
            FNotify(true);
    }
    ~TLayoutPaintLock() {
        if (!FTaken)
            return;
        try {
            FGrid.SetLayoutPaintLock(false);
            if (FNotify)
                FNotify(false);
        } catch (const std::exception&) {
            // A failed repaint must not hide the error that may be passing.
        }
    }
    TLayoutPaintLock(const TLayoutPaintLock&) = delete;
    TLayoutPaintLock& operator=(const TLayoutPaintLock&) = delete;

private:
    TLayoutGrid& FGrid;
    const std::function<void(bool)>& FNotify;
    bool FTaken = false;
};

}  // namespace

std::string MoneyFormatToStored(const std::string& Format) { return AfterFirstDot(Format); }

std::string MoneyFormatFromStored(const std::string& Stored) { return MoneyIntegerPart() + "." + AfterFirstDot(Stored); }

bool MoneyFormatRuleApplies(TActionCode Kind, const TCfgColumnRec& Rec) {
    const std::string format(Rec.DisplayFormat.Get());
    if (format == DefaultMark || format.empty() || format == MoneyIntegerPart())
        return false;
    TActionCodeInfo info;
    if (!GetActionCodeInfo(Kind, info))
        return false;
    // The kind's own format must equal the amount format; a numeric kind with another format keeps
    // its text as it is.
    return (info.DataType == dtFloat || info.DataType == dtDecimal) && info.DisplayFormat == AmountDisplayFormat;
}

std::string LayoutColumnName(TLayoutColumn* Column) { return Cut(Column->GetListColumnName(), TitleLength); }

// Works in three steps: a record for each column, a check that something stays visible, then
// visibility and final order. On a false answer the widths, titles and places of the records are
// already applied, and FallBack still answers false after applying the default.
bool TNewCfgGrid::ApplyColumns(int LayoutNo, bool FallBack, TRecordGetter Getter, bool IsDefault) {
    TLayoutGrid* grid = Grid();
    if (!grid)
        throw EKel(23004);
    TLayoutPaintLock lock(*grid, OnPaintLockChange);

    const int count = grid->LayoutColumnCount();
    // The first column stands for all: -1 there means no layout was applied yet. The starting
    // places have to be noted before ApplyRecord moves anything, since ResolveRecord falls back on
    // them.
    if (count > 0 && grid->LayoutColumn(0) && grid->LayoutColumn(0)->InitialOrder() == -1)
        for (int place = 0; place < grid->LayoutOrderCount(); ++place)
            grid->LayoutOrderAt(place)->SetInitialOrder(place);

    for (int i = 0; i < count; ++i) {
        TLayoutColumn* column = grid->LayoutColumn(i);
        if (!column)
            throw EKel(23006);
        TCfgColumnRec rec = (this->*Getter)(column, LayoutNo);
        ResolveRecord(column, rec);
        ApplyRecord(column, rec);
    }
    VisibleColumns.clear();

    // Taken after the loop above, because ApplyRecord has changed the display order.
    std::vector<TLayoutColumn*> order;
    for (int place = 0; place < grid->LayoutOrderCount(); ++place)
        order.push_back(grid->LayoutOrderAt(place));
    // Defaults and layout 0 skip the check, which also keeps the fallback call from falling back
    // again.
    if (!IsDefault && LayoutNo != 0) {
        const bool anyShown = std::ranges::any_of(
            order, [](TLayoutColumn* c) { return c->Configure() && c->LayoutRec().Visible == 1; });
        if (!anyShown) {
            // A layout that hides every column would leave an empty grid.
            if (FallBack)
                ApplyDefaultLayout(0);
            return false;
        }
    }
    for (TLayoutColumn* column : order) {
        if (!column->Configure())
            continue;
        column->SetVisible(column->LayoutRec().Visible == 1);
        // The column itself is asked, not its record, since MoveToIndex raises an error for a
        // hidden column.
        if (column->Visible())
            VisibleColumns.push_back(column);
    }
    OrderVisibleColumns();
    return true;
}

void TNewCfgGrid::OrderVisibleColumns() {
    const int count = Grid()->LayoutColumnCount();
    // Each pass sends the column with Position k to the end, so the list ends up in rising order.
    // With A at 2, B at 0 and C at 1, the passes give A C B, A B C, B C A. A column whose Position
    // is outside the range, or the second of two with the same one, stays in front.
    for (int k = 0; k < count; ++k) {
        const auto at = std::ranges::find_if(VisibleColumns,
                                             [k](TLayoutColumn* c) { return c->LayoutRec().Position == k; });
        if (at == VisibleColumns.end())
            continue;
        TLayoutColumn* column = *at;
        VisibleColumns.erase(at);
        VisibleColumns.push_back(column);
    }
    for (std::size_t i = 0; i < VisibleColumns.size(); ++i)
        VisibleColumns[i]->MoveToIndex(static_cast<int>(i), false);
}

TCfgColumnRec TNewCfgGrid::StoredRecord(TLayoutColumn* Column, int LayoutNo) {
    const std::string name = Column->GetListColumnName();
    TCfgColumnRec rec = SelectValue(InitRecord().IDG, "").GetColumnRecord(name, LayoutNo);
    if (MoneyFormatRuleApplies(Column->ActionCode(), rec))
        rec.DisplayFormat.Set(MoneyFormatFromStored(std::string(rec.DisplayFormat.Get())));
    return rec;
}

// The layout number is ignored: the default depends on the descriptor and the column name alone.
TCfgColumnRec TNewCfgGrid::DefaultRecord(TLayoutColumn* Column, int) {
    const std::string name = Column->GetListColumnName();
    return SelectValue(InitRecord().IDG, "").GetDefaultColumn(InitRecord().IDG, name);
}

void TNewCfgGrid::ResolveRecord(TLayoutColumn* Column, TCfgColumnRec& Rec) {
    const std::string name = LayoutColumnName(Column);
    bool fromKind = false;
    // A record named "Default" belongs to no particular column yet: it takes this column's name
    // and starting place, and its title and format from the kind.
    if (Rec.ColumnName.Get() == DefaultMark) {
        Rec.ColumnName.Set(name);
        if (Column->InitialOrder() == -1)
            throw EKel(23005);
        Rec.Position = Column->InitialOrder();
        fromKind = true;
    } else {
        // Both names are at most 32 characters here, so a longer field name still matches its
        // record.
        if (Rec.ColumnName.Get() != name)
            throw EKel(23007);
        // Only the title and format are replaced in this case; the place changes just when it is
        // -1, and width and visibility stay as recorded.
        if (Rec.DisplayFormat.Get() == DefaultMark) {
            if (Rec.Position == -1)
                Rec.Position = Column->InitialOrder();
            fromKind = true;
        }
    }
    if (!fromKind)
        return;
    TActionCodeInfo info;
    GetActionCodeInfo(Column->ActionCode(), info);
    Rec.Title.Set(Cut(info.Title, TitleLength));
    Rec.DisplayFormat.Set(Cut(info.DisplayFormat, FormatLength));
}

void TNewCfgGrid::ApplyRecord(TLayoutColumn* Column, const TCfgColumnRec& Rec) {
    Column->LayoutRec() = Rec;
    // A place outside the grid leaves the column where it is. Later columns can still shift this
    // one, so OrderVisibleColumns settles the visible order afterwards.
    if (Rec.Position >= 0 && Rec.Position < Grid()->LayoutOrderCount())
        Grid()->MoveInLayoutOrder(Column, Rec.Position);
    if (!Column->Configure())
        return;
    Column->SetDisplayWidth(static_cast<int>(Rec.Width));
    Column->SetTitle(std::string(Rec.Title.Get()));
    if (EditGrid) {
        // The skipped mode counts only with Skip on; otherwise such a column is merely not
        // read-only.
        if (Skip) {
            Column->SetReadOnlyByConfig(Rec.EditMode == cfgEditReadOnly);
            Column->SetSkip(Rec.EditMode == cfgEditSkipped);
        } else {
            Column->SetReadOnlyByConfig(Rec.EditMode == cfgEditReadOnly);
        }
    }
    if (Column->DataKind() == dtFloat || Column->DataKind() == dtDecimal)
        Column->SetDisplayFormat(std::string(Rec.DisplayFormat.Get()));
}
