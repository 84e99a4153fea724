#pragma once
// The read-only edits that show the columns of one stock card, each with
// its caption above it, placed from a table and filled from the card's row
// of SKLKARS (each column into the edit of its name).

#include "Graphics.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

class TComponent;
class TEdit;
class TGuptaQuery;
class TLabel;
class TWinControl;

struct TCardEditSpec {
    const char* Column;
    const char* Name;  // the edit is "ed" + Name + the suffix
    const char* Caption;
    int Left;
    int Top;  // of the caption; the edit stands below it
    int Width;
};

class TCardEdits {
public:
    void Place(TComponent* Owner, TWinControl* Parent, std::span<const TCardEditSpec> Specs,
               const std::string& Suffix = std::string());
    // The edit of a column, null when none shows it.
    TEdit* Edit(const std::string& Column) const;
    void MakeReadOnly(TColor Color);
    void SetColor(TColor Color);
    void Clear();
    // Reads the card (RS and IDKA bound) into the edits; false and the
    // edits emptied when the card does not exist.
    bool Load(TGuptaQuery& Query, const std::string& RS, int IDKA);

    std::vector<std::pair<std::string, TEdit*>> Edits;
    std::vector<TLabel*> Labels;
};

// The statement that reads all columns of a card, with :bRS and :bIDKA.
std::string CardRowSql();
