// The calculator's tape: lines, blocks and their totals, the operator keys.

#include "fKalk.h"

#include "Conversions.h"
#include "FloatDecimal.h"
#include "Grids__columnsgrid.h"
#include "KelRound.h"
#include "SysExceptions.h"

#include <cmath>

namespace {

// Keeps the tape's records and the grid's rows in step and computes the totals. A key press
// reaches FormKeyDown, which leaves result lines where needed and passes operators to OperatorKey;
// that recalculates first and then adds lines. Numbers are read from the grid cells, operators
// from KalkLines, so each insertion or removal has to touch both. A new tape is one entry line
// above one result line, and later lines go in before the last result.
constexpr int KindEntry = -1;
constexpr int KindResult = 4;
constexpr Word KeyCtrl = 17;

// Digits pass with any shift state. Operators are absent because FormKeyDown handles the keypad's
// own codes first.
bool IsEditorKey(Word Key) {
    return (Key >= '0' && Key <= '9') || (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD0 + 9) || Key == VK_DECIMAL ||
           Key == VK_OEM_COMMA || Key == VK_OEM_PERIOD || Key == VK_BACK || Key == VK_DELETE || Key == VK_LEFT ||
           Key == VK_RIGHT;
}

}  // namespace

int TfrmKalk::DataCol() const { return Grid->FixedCols(); }

bool TfrmKalk::IsResultLine(int Row) const {
    const auto& lines = KalkLines();
    return Row >= 0 && Row < static_cast<int>(lines.size()) && lines[static_cast<std::size_t>(Row)].Kind == KindResult;
}

std::string TfrmKalk::LineText(int Row) const { return Grid->GetCells(DataCol(), Row); }

void TfrmKalk::AddLine(int Op, bool Append) {
    auto& lines = KalkLines();
    TInfoRec line;
    // Op is one higher than Kind: 1 to 4 give the operators 0 to 3, 5 gives a result line, and 0
    // an entry.
    line.Kind = Op == 0 ? KindEntry : Op - 1;
    // Has to be asked before the append, which changes the answer.
    const bool firstOfEmptyGrid = Grid->Empty();
    if (Append) {
        lines.push_back(line);
        Grid->AppendRecord(-1, false);
        if (!firstOfEmptyGrid)
            Grid->SetCells(DataCol(), Grid->RowCount() - 1, "");
    } else {
        // Just above the closing result line: with 2 lines the new one goes to index 1 and the
        // result moves to 2. An empty tape gives 0.
        const int at = std::max(0, static_cast<int>(lines.size()) - 1);
        lines.insert(lines.begin() + at, line);
        Grid->InsertRecord(DataCol(), at, true);
        Grid->SetCells(DataCol(), at, "");
        Grid->FocusCell(DataCol(), at, true);
    }
}

// The result line comes first, since the insertion places the entry above the last line.
void TfrmKalk::NewTape() {
    AddLine(5, true);
    AddLine(0, false);
}

void TfrmKalk::SetLineOperator(int Op) {
    auto& lines = KalkLines();
    const int row = Grid->Row();
    if (row >= 0 && row < static_cast<int>(lines.size()))
        lines[static_cast<std::size_t>(row)].Kind = Op - 1;
}

// The block of a row starts after the nearest result line above it that
// closes a block: the tape's last line, or one followed by an entry line. A
// result line followed by an operator line lets the block run on through it.
int TfrmKalk::BlockStart(int Row) const {
    const auto& lines = KalkLines();
    const int count = static_cast<int>(lines.size());
    for (int r = Row - 1; r >= 0; --r)
        if (lines[static_cast<std::size_t>(r)].Kind == KindResult &&
            (r == count - 1 || lines[static_cast<std::size_t>(r + 1)].Kind == KindEntry))
            return r + 1;
    return 0;
}

// Row itself counts, so a result line finds itself. With no result from Row on, the last line is
// returned.
int TfrmKalk::BlockResult(int Row) const {
    const auto& lines = KalkLines();
    for (int r = std::max(Row, 0); r < static_cast<int>(lines.size()); ++r)
        if (lines[static_cast<std::size_t>(r)].Kind == KindResult)
            return r;
    return static_cast<int>(lines.size()) - 1;
}

int TfrmKalk::BlockLast(int Row) const { return BlockResult(Row) - 1; }

// Works strictly from top to bottom without operator precedence: 2, +3, *4 gives 20. Result lines
// inside the block are skipped, as the running total already contains them. On a false return or
// an exception the old total stays.
bool TfrmKalk::RecalcBlock(int Row) {
    // Brings the number still in the editor into its cell, where LineText reads it.
    Grid->UpdateText();
    const auto& lines = KalkLines();
    const int first = BlockStart(Row), last = BlockLast(Row), result = BlockResult(Row);
    double total = 0;
    for (int r = first; r <= last; ++r) {
        const std::string text = LineText(r);
        if (text.empty())
            continue;
        double value = 0;
        if (!TryStrToFloat(text, value)) {
            OwnBox("Neplatná číselná hodnota \"" + text + "\"");
            return false;
        }
        switch (lines[static_cast<std::size_t>(r)].Kind) {
        case KindEntry:
        case 0: total += value; break;
        case 1: total -= value; break;
        case 2: total *= value; break;
        case 3:
            // Floating-point division would yield an infinity here and be reported as an overflow
            // below.
            if (value == 0)
                throw EZeroDivide("Floating point division by zero");
            total /= value;
            break;
        default: break;
        }
        if (!std::isfinite(total))
            throw EOverflow("Floating point overflow");
    }
    total = RoundValue(12, total);
    Grid->SetCells(DataCol(), result, FloatToStr(total));
    return true;
}

// Recalculates the current block and the totals that continue from it. With 5, =, +3, = and the
// first row current, the totals become 5 and then 8; an entry line after a result ends the run.
bool TfrmKalk::RecalcFrom() {
    const auto& lines = KalkLines();
    int row = Grid->Row();
    while (true) {
        if (!RecalcBlock(row))
            return false;
        const int result = BlockResult(row);
        if (result >= static_cast<int>(lines.size()) - 1 ||
            lines[static_cast<std::size_t>(result + 1)].Kind == KindEntry)
            return true;
        row = result + 1;
    }
}

void TfrmKalk::OperatorKey(int Op) {
    const int row = Grid->Row();
    Grid->UpdateText();
    // The only line of its block, still empty: pressing + turns the entry into an operator line,
    // so the block above runs on and its total is carried over.
    if (BlockStart(row) == row && BlockLast(row) == row && LineText(row).empty()) {
        SetLineOperator(Op);
        RecalcFrom();
        Grid->Invalidate();
        return;
    }
    if (!RecalcFrom())
        return;
    const int count = static_cast<int>(KalkLines().size());
    // Only a filled line directly above the last result extends the tape; elsewhere the key just
    // recalculates.
    if (Grid->Row() != count - 2 || LineText(Grid->Row()).empty())
        return;
    // The editor stays open while the lines change: hiding it would hand the
    // focus to the next control of the window for a moment, and the grid
    // closes its editor when it loses the focus.
    Grid->UpdateText();
    // From 5, = the tape becomes 5, =, entry, =. Size 4 minus 3 puts the focus on row 1, the
    // finished total.
    if (Op == 5) {
        AddLine(5, true);
        AddLine(0, false);
        Grid->FocusCell(DataCol(), static_cast<int>(KalkLines().size()) - 3, true);
    } else {
        // From 5, = a + gives 5, +, =, with the focus on row 1, the new line.
        AddLine(Op, false);
        Grid->FocusCell(DataCol(), static_cast<int>(KalkLines().size()) - 2, true);
    }
    Grid->InvalidateEditor();
}

void TfrmKalk::FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    TFrmBase::FormKeyDown(Sender, Key, Shift);
    if (Key == 0 || ComponentState().Contains(csDestroying))
        return;
    const int count = static_cast<int>(KalkLines().size());
    if (IsResultLine(Grid->Row())) {
        if (Key == VK_RETURN) {
            Key = 0;
            return;
        }
        switch (Key) {
        // Ctrl alone must not move the row: the export, whose hint is CTRL+ENTER, reads the
        // current line.
        case KeyCtrl:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_UP:
        case VK_DOWN:
        case VK_F1:
        case VK_F8: break;
        default:
            // Down to the next line, or up from the last one. The key then takes effect on the new
            // row in the switch below.
            Grid->FocusCell(DataCol(), Grid->Row() == count - 1 ? Grid->Row() - 1 : Grid->Row() + 1, true);
            break;
        }
    }
    try {
        switch (Key) {
        case VK_ADD: OperatorKey(1); break;
        case VK_SUBTRACT: OperatorKey(2); break;
        case VK_MULTIPLY: OperatorKey(3); break;
        case VK_DIVIDE: OperatorKey(4); break;
        case VK_RETURN:
            OperatorKey(5);
            // The columns grid would go on to the next cell; the current
            // row is the one the tape chose.
            Key = 0;
            break;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
            // Totals are brought up to date before the row changes; Key is kept so that the grid
            // can still move.
            if (!IsResultLine(Grid->Row()))
                RecalcFrom();
            break;
        case VK_F1: ShowHelp(); break;
        case VK_F8: ClearTape(); break;
        default:
            // Other keys do nothing in the grid. The editor's own keys stay:
            // here the editor types from the key-down itself.
            if (!IsEditorKey(Key))
                Key = 0;
            break;
        }
    } catch (...) {
        // Shown as the application shows any error; the key does nothing more.
        Key = 0;
        ReportOwnError();
    }
}

// The operator has already acted on key-down; its character arrives separately and would land in
// the number. E is dropped because it would start an exponent, as in 1E5.
void TfrmKalk::FormKeyPress(TObject*, char& Key) {
    switch (Key) {
    case '\r':
    case '*':
    case '+':
    case '-':
    case '/':
    case '=':
    case 'E':
    case 'e': Key = 0; break;
    default: break;
    }
}

void TfrmKalk::SaveLines() {
    Grid->UpdateText();
    auto& lines = KalkLines();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        lines[static_cast<std::size_t>(i)].Text = LineText(i);
        lines[static_cast<std::size_t>(i)].Current = i == Grid->Row();
    }
}

// Adds grid rows only, since the records with their kinds are still in KalkLines; AddLine would
// double them.
bool TfrmKalk::RestoreLines() {
    const auto& lines = KalkLines();
    if (lines.empty())
        return false;
    int current = 0;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        Grid->AppendRecord(-1, false);
        Grid->SetCells(DataCol(), i, lines[static_cast<std::size_t>(i)].Text);
        if (lines[static_cast<std::size_t>(i)].Current)
            current = i;
    }
    Grid->FocusCell(DataCol(), current, true);
    return true;
}

// Grid and records are emptied together before NewTape, which would otherwise insert into leftover
// lines.
void TfrmKalk::ClearTape() {
    Grid->ClearRows();
    KalkLines().clear();
    NewTape();
    Grid->FocusCell(DataCol(), 0, true);
    Grid->InvalidateEditor();
}
