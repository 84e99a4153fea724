#pragma once
// A read-only view of a log: lines appended at the end by the hundred
// thousand, kept as bytes in chunks that never move, painted only where they
// are seen. An editor's document pays for every line it holds; this view
// pays for the lines on screen. Whole lines are selected with the mouse or
// Shift and the arrow keys, and Ctrl+C copies them (Ctrl+A selects all).

#include "Controls.h"
#include "StdCtrls.h"

#include <memory>

class TLogLines;

class TCustomLogView : public TCustomControl {
public:
    explicit TCustomLogView(TComponent* AOwner);
    ~TCustomLogView() override;

    // Add takes a text of several lines at once: each line break (CR LF,
    // LF CR, LF or CR) starts a line.
    TStrings* Lines() const;

    // The view never changes its lines and never wraps them.
    bool ReadOnly() const { return true; }
    bool WordWrap() const { return false; }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle style);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);

    // The first line in view, from 0, and how many lines the client area holds whole.
    int TopLine() const { return FTopLine; }
    void SetTopLine(int line);
    int VisibleLineCount() const;
    // The first column of pixels in view.
    int LeftPixel() const { return FLeftPixel; }
    // Scrolls so that the last line is in view at the bottom.
    void ShowEnd();

    // The selected lines, first to last; both -1 when none is.
    int SelFirst() const;
    int SelLast() const;
    void SelectLines(int anchor, int current);
    void SelectAll();
    // The selected lines, each followed by CR LF, on the clipboard.
    void CopyToClipboard();
    // The line at a client point's height; -1 below the last line.
    int LineAt(int y) const;
    int LineHeight() const;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    TRect NonClientInsets() const override;
    void PaintNonClient(TCanvas* canvas) override;
    void Paint() override;
    void Resize() override;
    void FontChanged() override;
    void WndProc(TMessage& message) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    bool DoMouseWheel(TShiftState shift, int delta, TPoint pos) override;
    LRESULT DialogCode() const override;

private:
    friend class TLogLines;
    // After lines were added, changed or taken away.
    void LinesChanged(int firstChanged);
    void UpdateScrollRanges();
    int LongestLinePixels() const;
    int LastTopLine() const;
    void SetLeftPixel(int pixel);
    void Scroll(int bar, int code);
    // Moves the selection's moving end and keeps it in view.
    void MoveSelection(int line, bool extend);

    std::unique_ptr<TLogLines> FLines;
    TScrollStyle FScrollBars = ssBoth;
    TBorderStyle FBorderStyle = bsSingle;
    int FTopLine = 0;
    int FLeftPixel = 0;
    int FAnchor = -1;   // where the selection started
    int FCurrent = -1;  // its moving end
    mutable int FLineHeight = 0;  // 0 until measured with the font
    mutable int FCharWidth = 0;
};

class TLogView : public TCustomLogView {
public:
    using TCustomLogView::TCustomLogView;
};
