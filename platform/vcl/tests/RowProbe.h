#pragma once
// A control of many rows that scrolls as the system's grid does: a one-row
// move shifts the pixels by one row and paints only the row uncovered.

#include "Controls.h"

#include <vector>

class TRowProbe : public TCustomControl {
public:
    TRowProbe(TComponent* AOwner, int rowCount);

    int RowCount() const { return FRowCount; }
    void SetRowCount(int count);
    int TopRow() const { return FTopRow; }
    int VisibleRows() const { return ClientHeight() / RowHeight; }
    // Scrolls by rows as the scroll bar's commands do, and paints at once.
    void ScrollRows(int rows);
    // The colour every pixel of a row is painted with.
    static TColor RowColor(int row);

    static constexpr int RowHeight = 16;
    // Pixels left of it show only the row's colour.
    static constexpr int TextLeft = 20;
    // Rows drawn by the paints since the last clear, in drawing order.
    std::vector<int> PaintedRows;
    std::vector<TRect> PaintClips;
    // The scroll messages as they came: code and position.
    std::vector<std::pair<int, int>> ScrollMessages;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Paint() override;
    void WndProc(TMessage& message) override;
    void Resize() override;

private:
    void UpdateScrollRange();
    int FRowCount;
    int FTopRow = 0;
};
