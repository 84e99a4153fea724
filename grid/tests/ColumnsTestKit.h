#pragma once
// A columns grid on a shown form, for the columns grid's tests: the grid is
// named "gr", its columns are laid out from a list of field names.

#include "GridTestKit.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace gridkit {

struct ColumnsForm {
    explicit ColumnsForm(int Width = 400, int Height = 200);
    // ListColumn assigned from the names.
    void Lay(std::initializer_list<const char*> Names);
    // The names of ListColumn, in order.
    std::vector<std::string> Names() const;
    // Data rows 1 .. Count, each cell "<field><row>", the grid no longer empty.
    void Fill(int Count);
    // The grid editable, its form active and the focus in it.
    void StartEditing();
    GridForm Host;
    TColumnsGrid* Grid;
};

// The cell holds Text and its editor is open with the caret at the end.
void EditCell(TColumnsGrid* Grid, int ACol, int ARow, const std::string& Text);

// Hears the hint bubbles and beeps that refused values give, for its life.
struct RefusalProbes {
    RefusalProbes();
    ~RefusalProbes();
    RefusalProbes(const RefusalProbes&) = delete;
    RefusalProbes& operator=(const RefusalProbes&) = delete;
    std::vector<int> Bubbles;  // the kinds shown
    int BubblesClosed = 0;
    int Beeps = 0;
};

}  // namespace gridkit
