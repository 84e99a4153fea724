// List boxes and combo boxes.

#include "StdCtrls.h"

#include "SysStrings.h"
#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {


struct Entry {
    std::string Text;
    TObject* Object = nullptr;
};

// Items of a list kept by the control, told to its widget on every change.
class TItemList : public TStrings {
public:
    // Items live in FItems whether or not the control has a widget. A change ends in Changed,
    // which calls the subclass's Notify at once, or leaves it to the end of an update block.
    int Count() const override { return static_cast<int>(FItems.size()); }
    std::string Get(int i) const override { return At(i).Text; }
    void Put(int i, const std::string& s) override {
        // In a sorted list a new text may belong elsewhere, so the entry is removed and added
        // again with its object. The item's index can therefore change.
        if (FSorted) {
            TObject* o = At(i).Object;
            Delete(i);
            AddObject(s, o);
            return;
        }
        At(i).Text = s;
        Changed();
    }
    TObject* GetObject(int i) const override { return At(i).Object; }
    // Objects are not shown by the widget, so no notice is sent.
    void PutObject(int i, TObject* o) override { At(i).Object = o; }
    void Insert(int i, const std::string& s) override {
        // i equal to Count() is allowed and appends.
        if (i < 0 || i > Count())
            Error("List index out of bounds", i);
        FItems.insert(FItems.begin() + i, Entry{s, nullptr});
        Changed();
    }
    int Add(const std::string& s) override {
        if (!FSorted)
            return TStrings::Add(s);
        // upper_bound places a text after those that compare equal, so equal items keep the order
        // they were added in. Adding "b" to a, b, c returns index 2.
        auto it = std::upper_bound(FItems.begin(), FItems.end(), s,
                                   [](const std::string& a, const Entry& b) { return CompareText(a, b.Text) < 0; });
        int index = static_cast<int>(it - FItems.begin());
        FItems.insert(it, Entry{s, nullptr});
        Changed();
        return index;
    }
    void Delete(int i) override {
        // Called just for its range check, before erase is given the iterator.
        At(i);
        FItems.erase(FItems.begin() + i);
        Changed();
    }
    void Clear() override {
        FItems.clear();
        Changed();
    }
    void SetSorted(bool on) {
        FSorted = on;
        if (on) {
            // The stable sort leaves equal texts in their present order. Turning sorting off keeps
            // the order as it is, so that case needs no notice.
            std::stable_sort(FItems.begin(), FItems.end(),
                             [](const Entry& a, const Entry& b) { return CompareText(a.Text, b.Text) < 0; });
            Changed();
        }
    }
    bool Sorted() const { return FSorted; }

protected:
    virtual void Notify() = 0;
    void SetUpdateState(bool updating) override {
        // The end of an update block sends one notice for the changes that Changed held back
        // during it.
        if (!updating)
            Notify();
    }
    void Changed() {
        if (UpdateCount() == 0)
            Notify();
    }
    // Reports an index outside 0 to Count() - 1 through Error. The const_cast lets the const
    // getters and the setters share this one check.
    Entry& At(int i) const {
        if (i < 0 || i >= Count())
            Error("List index out of bounds", i);
        return const_cast<Entry&>(FItems[static_cast<std::size_t>(i)]);
    }

private:
    std::vector<Entry> FItems;
    bool FSorted = false;
};

}  // namespace

class TListItems : public TItemList {
public:
    explicit TListItems(TCustomListBox* list) : FList(list) {}

protected:
    void Notify() override { FList->ItemsChanged(); }

private:
    TCustomListBox* FList;
};

class TComboItems : public TItemList {
public:
    explicit TComboItems(TCustomComboBox* combo) : FCombo(combo) {}

protected:
    void Notify() override { FCombo->ItemsChanged(); }

private:
    TCustomComboBox* FCombo;
};

namespace {

// Lets the list box measure and paint the rows of its Qt widget: Qt's item states are turned into
// an owner-draw state and passed to DrawItemFor, and heights come from MeasureItemFor.
class ListDelegate final : public QStyledItemDelegate {
public:
    explicit ListDelegate(TCustomListBox* list) : FList(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        TOwnerDrawState state;
        if (option.state & QStyle::State_Selected)
            state.Include(odSelected);
        if (option.state & QStyle::State_HasFocus)
            state.Include(odFocused);
        if (!(option.state & QStyle::State_Enabled))
            state.Include(odDisabled);
        VclGuarded([&] { FList->DrawItemFor(VclKey, painter, index.row(), FromQRect(option.rect), state); });
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Stays the height if MeasureItemFor does not get to return one.
        int h = 16;
        VclGuarded([&] { h = FList->MeasureItemFor(index.row()); });
        return QSize(option.rect.width(), h);
    }

private:
    TCustomListBox* FList;
};

class ListWidget final : public QListWidget {
public:
    explicit ListWidget(TCustomListBox* list) : FList(list) {
        setItemDelegate(new ListDelegate(list));
        // With uniform sizes Qt measures one row and uses it for the rest, which would be wrong
        // for rows of differing height.
        setUniformItemSizes(list->Style() != lbOwnerDrawVariable);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(this, &QListWidget::itemSelectionChanged, [this] { VclGuarded([&] { FList->UserSelectionChanged(); }); });
        // With multiple selection the current row can move while the selected set stays the same,
        // and ItemIndex must follow it. UserSelectionChanged compares old and new state, so a
        // signal that altered neither raises no Click.
        connect(this, &QListWidget::currentRowChanged, [this](int) {
            if (FList->MultiSelect())
                VclGuarded([&] { FList->UserSelectionChanged(); });
        });
        // A double click on an item, as the list box's own notice tells it.
        connect(this, &QAbstractItemView::doubleClicked,
                [this](const QModelIndex&) { VclGuarded([&] { FList->WidgetDoubleClicked(VclKey); }); });
    }

private:
    TCustomListBox* FList;
};

}  // namespace

// ---- TCustomListBox ----

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TListItems>(this)), FCanvas(std::make_unique<TCanvas>()) {
    // Clicks come from a changed selection, not from the mouse.
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csOpaque};
    FWidth = 121;
    FHeight = 97;
    SetTabStop(true);
    SetColor(clWindow);
}

// Defined here, where TListItems is a complete type that unique_ptr can delete.
TCustomListBox::~TCustomListBox() = default;

TStrings* TCustomListBox::Items() const { return FItems.get(); }

void TCustomListBox::SetItems(const TStrings* items) { FItems->Assign(items); }

int TCustomListBox::Count() const { return FItems->Count(); }

QWidget* TCustomListBox::CreateWidget(const TVclKey&) { return new ListWidget(this); }

void TCustomListBox::InitWidget(const TVclKey&) {
    TWinControl::InitWidget(VclKey);
    auto* w = static_cast<QListWidget*>(Widget(VclKey));
    w->setFrameShape(FBorderStyle == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    ApplySelectionMode();
    // Brings in items and selection set before the widget existed; until then they live only in
    // FItems, FSelected and FItemIndex.
    SyncWidget();
}

// Widths of the frame on the left, top, right and bottom, taken from the viewport's place inside
// the widget.
TRect TCustomListBox::NonClientInsets() const {
    if (auto* w = dynamic_cast<QListWidget*>(Widget(VclKey))) {
        QRect v = w->viewport()->geometry();
        // QRect::right() is left + width - 1, hence the extra 1. A widget 121 wide with a viewport
        // at 1 and 119 wide has right() 119, leaving 121 - 119 - 1 = 1.
        return {v.left(), v.top(), w->width() - v.right() - 1, w->height() - v.bottom() - 1};
    }
    int b = FBorderStyle == bsNone ? 0 : 2;
    return {b, b, b, b};
}

// ExtendedSelect counts only together with MultiSelect: extended selection works with Ctrl and
// Shift, the plain multiple one toggles an item at each click. Without a widget nothing is done,
// as InitWidget calls this again.
void TCustomListBox::ApplySelectionMode() {
    auto* w = dynamic_cast<QListWidget*>(Widget(VclKey));
    if (!w)
        return;
    w->setSelectionMode(!FMultiSelect    ? QAbstractItemView::SingleSelection
                        : FExtendedSelect ? QAbstractItemView::ExtendedSelection
                                          : QAbstractItemView::MultiSelection);
}

void TCustomListBox::ItemsChanged() {
    // FSelected must hold one entry per item, since Selected checks its index against Count()
    // alone. The marks are reset because positions may have shifted.
    FSelected.assign(static_cast<std::size_t>(Count()), false);
    if (FItemIndex >= Count())
        FItemIndex = -1;
    SyncWidget();
}

// Rebuilds the widget's rows from the control's own state, which is the master copy.
void TCustomListBox::SyncWidget() {
    auto* w = dynamic_cast<QListWidget*>(Widget(VclKey));
    if (!w)
        return;
    // Clearing and filling the widget emits selection signals. While FSyncing is set
    // UserSelectionChanged ignores them; otherwise it would overwrite FSelected with the
    // half-built state and raise Click.
    TVclFlagScope syncing(FSyncing);
    w->clear();
    for (int i = 0; i < Count(); ++i)
        w->addItem(ToQ(FItems->Get(i)));
    for (int i = 0; i < Count() && i < static_cast<int>(FSelected.size()); ++i)
        if (FSelected[static_cast<std::size_t>(i)])
            w->item(i)->setSelected(true);
    // With multiple selection the current row is moved by NoUpdate, so that the marks just
    // restored survive.
    if (FItemIndex >= 0)
        w->setCurrentRow(FItemIndex, FMultiSelect ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
}

void TCustomListBox::WidgetDoubleClicked(const TVclKey&) { DblClick(); }

// Copies the widget's selection into FSelected and FItemIndex after a change by the user, and
// raises Click only if one of them differs. Both are updated first, so a Click handler reads the
// new state.
void TCustomListBox::UserSelectionChanged() {
    auto* w = dynamic_cast<QListWidget*>(Widget(VclKey));
    if (FSyncing || !w)
        return;
    int oldIndex = FItemIndex;
    std::vector<bool> oldSel = FSelected;
    FSelected.assign(static_cast<std::size_t>(Count()), false);
    for (QListWidgetItem* item : w->selectedItems())
        FSelected[static_cast<std::size_t>(w->row(item))] = true;
    if (FMultiSelect) {
        FItemIndex = w->currentRow();
    } else {
        // With single selection the index comes from the selected row and not from the current
        // one, because Qt can have a current row that is not selected. No selection gives -1.
        auto it = std::find(FSelected.begin(), FSelected.end(), true);
        FItemIndex = it == FSelected.end() ? -1 : static_cast<int>(it - FSelected.begin());
    }
    if (oldIndex != FItemIndex || oldSel != FSelected)
        Click();
}

int TCustomListBox::ItemIndex() const { return FItemIndex; }

// An index out of range means no item and becomes -1. Setting it from code raises no Click,
// because FSyncing is held while the widget follows.
void TCustomListBox::SetItemIndex(int index) {
    if (index < -1 || index >= Count())
        index = -1;
    FItemIndex = index;
    // With multiple selection the index is only the current row, so the marks are left alone.
    if (!FMultiSelect) {
        FSelected.assign(static_cast<std::size_t>(Count()), false);
        if (index >= 0)
            FSelected[static_cast<std::size_t>(index)] = true;
    }
    auto* w = dynamic_cast<QListWidget*>(Widget(VclKey));
    if (!w)
        return;
    TVclFlagScope syncing(FSyncing);
    if (index < 0) {
        if (!FMultiSelect)
            w->clearSelection();
        w->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    } else {
        w->setCurrentRow(index, FMultiSelect ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
    }
}

void TCustomListBox::SetMultiSelect(bool on) {
    FMultiSelect = on;
    ApplySelectionMode();
}

void TCustomListBox::SetExtendedSelect(bool on) {
    FExtendedSelect = on;
    ApplySelectionMode();
}

bool TCustomListBox::Selected(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FSelected[static_cast<std::size_t>(index)];
}

void TCustomListBox::SetSelected(int index, bool on) {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    if (!FMultiSelect) {
        // With single selection this becomes a move of ItemIndex. If it is 2, switching 4 on gives
        // 4, switching 2 off gives -1, and switching 4 off leaves 2.
        SetItemIndex(on ? index : (FItemIndex == index ? -1 : FItemIndex));
        return;
    }
    FSelected[static_cast<std::size_t>(index)] = on;
    if (auto* w = dynamic_cast<QListWidget*>(Widget(VclKey))) {
        TVclFlagScope syncing(FSyncing);
        w->item(index)->setSelected(on);
    }
}

int TCustomListBox::SelCount() const {
    // -1 tells that the count has no meaning with single selection.
    if (!FMultiSelect)
        return -1;
    return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), true));
}

void TCustomListBox::ClearSelection() {
    for (int i = 0; i < Count(); ++i)
        if (Selected(i))
            SetSelected(i, false);
    // ItemsChanged can keep ItemIndex while it resets the marks, so the loop alone might find
    // nothing to clear.
    if (!FMultiSelect)
        SetItemIndex(-1);
}

void TCustomListBox::SelectAll() {
    if (!FMultiSelect)
        return;
    for (int i = 0; i < Count(); ++i)
        SetSelected(i, true);
}

void TCustomListBox::SetStyle(TListBoxStyle style) {
    FStyle = style;
    if (auto* w = dynamic_cast<QListWidget*>(Widget(VclKey))) {
        // Has to be set before the new layout, which measures the rows again.
        w->setUniformItemSizes(style != lbOwnerDrawVariable);
        w->doItemsLayout();
    }
}

void TCustomListBox::SetItemHeight(int height) {
    // The height is at least 1. It is the row height of the owner-drawn styles; lbStandard
    // measures the font instead.
    FItemHeight = std::max(1, height);
    if (auto* w = dynamic_cast<QListWidget*>(Widget(VclKey)))
        w->doItemsLayout();
}

bool TCustomListBox::Sorted() const { return FItems->Sorted(); }
void TCustomListBox::SetSorted(bool on) { FItems->SetSorted(on); }

int TCustomListBox::TopIndex() const {
    auto* w = dynamic_cast<QListWidget*>(Widget(VclKey));
    if (!w || Count() == 0)
        return 0;
    // The row under a point just inside the viewport's corner is the top one; 0 stands in when no
    // row is there.
    QModelIndex i = w->indexAt(QPoint(1, 1));
    return i.isValid() ? i.row() : 0;
}

void TCustomListBox::SetTopIndex(int index) {
    // The scroll position is kept by the widget alone, so one is created if needed.
    WidgetNeeded(VclKey);
    auto* w = static_cast<QListWidget*>(Widget(VclKey));
    if (index >= 0 && index < Count())
        w->scrollToItem(w->item(index), QAbstractItemView::PositionAtTop);
}

// The height of a row: from the font for lbStandard, otherwise FItemHeight. For
// lbOwnerDrawVariable OnMeasureItem receives h already set to FItemHeight, which holds if the
// handler leaves it.
int TCustomListBox::MeasureItemFor(int index) {
    int h = FItemHeight;
    if (FStyle == lbStandard) {
        FCanvas->Font()->Assign(Font());
        // The sample has a tall capital and a letter with a descender.
        h = FCanvas->TextHeight("Wg");
    } else if (FStyle == lbOwnerDrawVariable && OnMeasureItem) {
        OnMeasureItem(this, index, h);
    }
    return h;
}

int TCustomListBox::ItemAtPos(TPoint pos, bool existing) const {
    const_cast<TCustomListBox*>(this)->WidgetNeeded(VclKey);
    auto* w = static_cast<QListWidget*>(Widget(VclKey));
    // Qt puts layout off until it is needed, so after a change of items the positions could be
    // stale without this call.
    w->doItemsLayout();
    QModelIndex i = w->indexAt(QPoint(pos.X, pos.Y));
    if (i.isValid())
        return i.row();
    // Below the last item the caller chooses between -1 and Count(), the latter usable as a place
    // to insert at the end.
    return existing ? -1 : Count();
}

TRect TCustomListBox::ItemRect(int index) const {
    const_cast<TCustomListBox*>(this)->WidgetNeeded(VclKey);
    auto* w = static_cast<QListWidget*>(Widget(VclKey));
    if (index < 0 || index >= Count())
        return {};
    w->doItemsLayout();
    return FromQRect(w->visualItemRect(w->item(index)));
}

void TCustomListBox::Clear() { FItems->Clear(); }

void TCustomListBox::SetBorderStyle(TBorderStyle style) {
    FBorderStyle = style;
    if (auto* w = dynamic_cast<QListWidget*>(Widget(VclKey)))
        w->setFrameShape(style == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

// Paints one row on the delegate's painter through FCanvas. Font and colours are set before the
// choice of drawer, so an OnDrawItem handler starts from the same state as DrawItem.
void TCustomListBox::DrawItemFor(const TVclKey&, QPainter* painter, int index, const TRect& rect,
                                 TOwnerDrawState state) {
    TVclPaintScope scope(FCanvas.get(), painter, rect);
    FCanvas->Font()->Assign(Font());
    if (state.Contains(odSelected)) {
        FCanvas->Brush()->SetColor(clHighlight);
        FCanvas->Font()->SetColor(clHighlightText);
    } else {
        FCanvas->Brush()->SetColor(Color());
    }
    if (FStyle != lbStandard && OnDrawItem)
        OnDrawItem(this, index, rect, state);
    else
        DrawItem(index, rect, state);
    // Drawn last, so that the background fill does not cover it.
    if (state.Contains(odFocused))
        FCanvas->DrawFocusRect(rect);
}

void TCustomListBox::DrawItem(int index, TRect rect, TOwnerDrawState) {
    FCanvas->FillRect(rect);
    // During an update block the widget still has its old rows, so a repaint may ask for an index
    // the list no longer holds; such a row gets only its background.
    if (index < Count())
        FCanvas->TextOut(rect.Left + 2, rect.Top, FItems->Get(index));
}

// ---- TCustomComboBox ----

namespace {

// Passes the user's actions on the Qt combo box to the control. The activated signal comes from a
// choice by the user and not from setCurrentIndex, so changes made by code do not return through
// it.
class ComboWidget final : public QComboBox {
public:
    explicit ComboWidget(TCustomComboBox* combo) : FCombo(combo) {
        connect(this, qOverload<int>(&QComboBox::activated),
                [this](int i) { VclGuarded([&] { FCombo->WidgetSelected(VclKey, i); }); });
    }
    void showPopup() override {
        // Told before the popup opens, so that an OnDropDown handler can still fill the items.
        VclGuarded([&] { FCombo->WidgetDropDown(VclKey); });
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        VclGuarded([&] { FCombo->WidgetCloseUp(VclKey); });
    }

private:
    TCustomComboBox* FCombo;
};

}  // namespace

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner), FItems(std::make_unique<TComboItems>(this)) {
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    FWidth = 145;
    FHeight = 21;
    SetTabStop(true);
    SetColor(clWindow);
}

TCustomComboBox::~TCustomComboBox() = default;

TStrings* TCustomComboBox::Items() const { return FItems.get(); }
void TCustomComboBox::SetItems(const TStrings* items) { FItems->Assign(items); }

QWidget* TCustomComboBox::CreateWidget(const TVclKey&) { return new ComboWidget(this); }

void TCustomComboBox::InitWidget(const TVclKey&) {
    TWinControl::InitWidget(VclKey);
    auto* w = static_cast<QComboBox*>(Widget(VclKey));
    bool editable = FStyle == csDropDown || FStyle == csSimple;
    w->setEditable(editable);
    // Without this, Enter in the edit field would add the typed text to the widget's rows but not
    // to FItems.
    w->setInsertPolicy(QComboBox::NoInsert);
    w->setMaxVisibleItems(std::max(1, FDropDownCount));
    if (editable) {
        // textEdited is emitted for typing only, not when SyncWidget sets the text.
        QObject::connect(w->lineEdit(), &QLineEdit::textEdited,
                         [this](const QString& t) { VclGuarded([&] { WidgetTextEdited(VclKey, FromQ(t)); }); });
        if (FMaxLength > 0)
            w->lineEdit()->setMaxLength(FMaxLength);
    }
    SyncWidget();
}

// Says which keys the combo box keeps from dialog navigation: arrows always, characters when it
// has an edit field, and with the list open all keys, so that Enter and Escape reach it.
LRESULT TCustomComboBox::DialogCode() const {
    LRESULT code = DLGC_WANTARROWS;
    if (FStyle == csDropDown || FStyle == csSimple)
        code |= DLGC_WANTCHARS;
    if (DroppedDown())
        code |= DLGC_WANTALLKEYS;
    return code;
}

void TCustomComboBox::SyncWidget() {
    auto* w = dynamic_cast<QComboBox*>(Widget(VclKey));
    if (!w)
        return;
    // While FSyncing is set, WidgetSelected and WidgetTextEdited do nothing.
    TVclFlagScope syncing(FSyncing);
    w->clear();
    for (int i = 0; i < FItems->Count(); ++i)
        w->addItem(ToQ(FItems->Get(i)));
    // Needed for -1 as well, because Qt makes the first row added to an empty combo box current by
    // itself.
    w->setCurrentIndex(FItemIndex);
    // Must follow setCurrentIndex, which puts the item's text into the edit field; FText may be a
    // text that matches no item.
    if (w->isEditable())
        w->setEditText(ToQ(FText));
}

void TCustomComboBox::ItemsChanged() {
    if (FItemIndex >= FItems->Count())
        FItemIndex = -1;
    SyncWidget();
}

void TCustomComboBox::SetItemIndex(int index) {
    if (index < -1 || index >= FItems->Count())
        index = -1;
    FItemIndex = index;
    // The text follows the index: the item's text, or empty for -1, whichever the style.
    FText = index >= 0 ? FItems->Get(index) : (FStyle == csDropDownList ? std::string() : FText);
    if (index < 0 && FStyle != csDropDownList)
        FText.clear();
    SyncWidget();
}

void TCustomComboBox::SetStyle(TComboBoxStyle style) {
    FStyle = style;
    if (Widget(VclKey))
        InitWidget(VclKey);
}

std::string TCustomComboBox::GetText() const { return FText; }

void TCustomComboBox::SetText(const std::string& text) {
    // Without an edit field only a text from the list can be shown, so an unknown one changes
    // nothing.
    if (FStyle == csDropDownList) {
        int i = FItems->IndexOf(text);
        if (i >= 0)
            SetItemIndex(i);
        return;
    }
    FText = text;
    // An editable combo box keeps a text that is not in the list, with index -1. The comparison is
    // exact, and the search runs to the end, so among duplicates the last gives the index.
    FItemIndex = -1;
    for (int i = 0; i < FItems->Count(); ++i)
        if (FItems->Get(i) == text)
            FItemIndex = i;
    SyncWidget();
}

void TCustomComboBox::SetDropDownCount(int n) {
    FDropDownCount = n;
    if (auto* w = dynamic_cast<QComboBox*>(Widget(VclKey)))
        w->setMaxVisibleItems(std::max(1, n));
}

void TCustomComboBox::SetMaxLength(int n) {
    FMaxLength = n;
    // Zero or less means no limit, which is Qt's default of 32767 for a line edit. A combo box
    // that is not editable has no line edit to set.
    if (auto* w = dynamic_cast<QComboBox*>(Widget(VclKey)); w && w->lineEdit())
        w->lineEdit()->setMaxLength(n > 0 ? n : 32767);
}

bool TCustomComboBox::Sorted() const { return FItems->Sorted(); }
void TCustomComboBox::SetSorted(bool on) { FItems->SetSorted(on); }

bool TCustomComboBox::DroppedDown() const {
    auto* w = dynamic_cast<QComboBox*>(Widget(VclKey));
    return w && w->view() && w->view()->isVisible();
}

void TCustomComboBox::SetDroppedDown(bool on) {
    WidgetNeeded(VclKey);
    auto* w = static_cast<QComboBox*>(Widget(VclKey));
    // These are the overrides in ComboWidget, so opening and closing by code raise OnDropDown and
    // OnCloseUp too.
    if (on)
        w->showPopup();
    else
        w->hidePopup();
}

void TCustomComboBox::Clear() {
    // Comes first because clearing the items leads to SyncWidget, which writes FText back into the
    // edit field.
    FText.clear();
    FItems->Clear();
}

void TCustomComboBox::SelectAll() {
    if (auto* w = dynamic_cast<QComboBox*>(Widget(VclKey)); w && w->lineEdit())
        w->lineEdit()->selectAll();
}

void TCustomComboBox::WidgetSelected(const TVclKey&, int index) {
    if (FSyncing)
        return;
    // Index and text are stored before the events, so that handlers read the new choice. Click
    // comes first, then Select.
    FItemIndex = index;
    FText = index >= 0 && index < FItems->Count() ? FItems->Get(index) : std::string();
    Click();
    Select();
}

void TCustomComboBox::WidgetTextEdited(const TVclKey&, const std::string& text) {
    if (FSyncing)
        return;
    FText = text;
    // Typed text belongs to no item, even if it equals one. The widget already shows it, so there
    // is no SyncWidget, which would refill the field and move the cursor while the user types.
    FItemIndex = -1;
    Change();
}

void TCustomComboBox::WidgetDropDown(const TVclKey&) {
    if (OnDropDown)
        OnDropDown(this);
}

void TCustomComboBox::WidgetCloseUp(const TVclKey&) {
    if (OnCloseUp)
        OnCloseUp(this);
}

void TCustomComboBox::Change() {
    if (OnChange)
        OnChange(this);
}

// OnChange stands in when OnSelect has no handler, so a choice from the list raises one or the
// other and not both.
void TCustomComboBox::Select() {
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}
