/*
 * Declares visual controls whose properties are plain fields behind setters that trigger the
 * repaint or layout. Most derive from TGraphicControl and draw on a canvas in Paint; panels, pages
 * and notebooks derive from TCustomControl and can hold children. Objects handed out by pointer,
 * such as pens, pictures and item lists, stay owned by their control and must not be deleted by
 * the caller. The radio group and the notebook each keep an index beside a vector, with -1 for no
 * selection.
 */
#pragma once
// Panels, bevels, shapes, images, paint boxes, splitters, radio groups and
// notebooks; the timer, which needs no window, is in Timers.h.

#include "Controls.h"
#include "StdCtrls.h"
#include "Timers.h"

#include <memory>
#include <vector>

// These enumerators are unscoped, so a new name must not clash with other names visible here, such
// as the bs names of border and brush styles.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };
enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// Space is taken from the outside in: the border lies outside the client area, while the bevels
// lie inside it and narrow the room for aligned children.
class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* AOwner);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut cut);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut cut);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int width);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    TRect NonClientInsets() const override;

protected:
    void Paint() override;
    void PaintNonClient(TCanvas* canvas) override;
    void AdjustClientRect(TRect& r) const override;
    // The caption is drawn by Paint, so a new text needs a repaint.
    void TextChanged() override { Invalidate(); }

private:
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    TBorderStyle FBorderStyle = bsNone;
    TAlignment FAlignment = taCenter;
};

class TPanel : public TCustomPanel {
public:
    using TCustomPanel::TCustomPanel;
};

class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* AOwner);
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle style);

protected:
    void Paint() override;

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

// Pen and brush are edited in place through their pointers; there are no setters for them.
class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* AOwner);
    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType shape);
    TPen* Pen() const { return FPen.get(); }
    TBrush* Brush() const { return FBrush.get(); }

protected:
    void Paint() override;

private:
    TShapeType FShape = stRectangle;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    TPicture* Picture() const { return FPicture.get(); }
    // Copies into the control's own picture; the caller keeps the one passed in.
    void SetPicture(const TPicture* picture) { FPicture->Assign(picture); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool on);
    bool Center() const { return FCenter; }
    void SetCenter(bool on);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool on);

protected:
    void Paint() override;
    // Acts just with AutoSize on and a picture that is not empty.
    void AdjustSize() override;

private:
    void PictureChanged();
    std::unique_ptr<TPicture> FPicture;
    bool FStretch = false;
    bool FCenter = false;
    bool FTransparent = false;
};

class TPaintBox : public TGraphicControl {
public:
    explicit TPaintBox(TComponent* AOwner);
    // Does all the drawing; the box paints nothing of its own.
    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};

// Sizes the control it touches on the side of its alignment.
class TSplitter : public TGraphicControl {
public:
    explicit TSplitter(TComponent* AOwner);
    int MinSize() const { return FMinSize; }
    // Takes effect at the next mouse move of a drag; the neighbour is not resized at once.
    void SetMinSize(int size) { FMinSize = size; }
    bool Beveled() const { return FBeveled; }
    void SetBeveled(bool on);
    // Fires once when the button is released, not during the drag, and just when a neighbour was
    // found.
    TNotifyEvent OnMoved;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void WndProc(TMessage& message) override;

private:
    TControl* FindSizedControl() const;
    int FMinSize = 30;
    bool FBeveled = false;
    // The neighbour being sized; null outside a drag, which is what MouseMove and MouseUp test.
    TControl* FControl = nullptr;
    TPoint FDownPos;
    // The neighbour's width or height when the button went down, by the splitter's alignment.
    int FStartSize = 0;
};


class TCustomRadioGroup : public TCustomGroupBox {
public:
    explicit TCustomRadioGroup(TComponent* AOwner);
    ~TCustomRadioGroup() override;
    TStrings* Items() const { return FItems.get(); }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    int Columns() const { return FColumns; }
    void SetColumns(int columns);
    // An index out of range throws std::out_of_range; a negative one does too, as the cast makes
    // it huge.
    TRadioButton* Buttons(int index) const { return FButtons.at(static_cast<std::size_t>(index)); }

protected:
    void Resize() override;
    void FontChanged() override;

private:
    void UpdateButtons();
    void ArrangeButtons();
    std::unique_ptr<TStringList> FItems;
    // One button for each item, in item order; freed by the group, as they are made without an
    // owner.
    std::vector<TRadioButton*> FButtons;
    int FItemIndex = -1;
    int FColumns = 1;
    // Set while code changes the check marks, so that they do not count as the user's clicks.
    bool FUpdating = false;
};

class TRadioGroup : public TCustomRadioGroup {
public:
    using TCustomRadioGroup::TCustomRadioGroup;
};

// One page of a notebook, named by its caption.
class TPage : public TCustomControl {
public:
    explicit TPage(TComponent* AOwner);

protected:
    void Paint() override {}
};

// Pages on top of each other, one shown at a time; each fills the notebook.
class TNotebook : public TCustomControl {
public:
    explicit TNotebook(TComponent* AOwner);
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TPage* Pages(int index) const;
    // A new page named name, last in the order.
    TPage* AddPage(const std::string& name);
    int PageIndex() const { return FPageIndex; }
    // An index out of range changes nothing.
    void SetPageIndex(int index);
    // The shown page's name; a name no page has changes nothing.
    std::string ActivePage() const;
    void SetActivePage(const std::string& name);
    TNotifyEvent OnPageChanged;

protected:
    // Drops a page from the list when it is destroyed, so that FPages holds no dead pointers.
    void Notification(TComponent* component, TOperation operation) override;

private:
    void ShowPages();
    std::vector<TPage*> FPages;
    // -1 just while there are no pages; AddPage and Notification keep it within the list
    // otherwise.
    int FPageIndex = -1;
};
