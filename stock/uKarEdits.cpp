/*
 * Builds a caption and an edit for each entry of a table and fills the edits from one card's row.
 * Place has to come first: it appends to Labels and Edits, and the other methods walk Edits. The
 * column name stored with each edit serves both as its search key and as the field that Load
 * reads.
 */
#include "uKarEdits.h"

#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "uQueryDf.h"

namespace {

constexpr int kCaptionHeight = 14;
constexpr int kEditHeight = 21;

}  // namespace

std::string CardRowSql() {
    std::string table;
    Config()->PhysicalTableName("SKLKARS", -1, table);
    return "SELECT * FROM " + table + " WHERE RS=:bRS AND IDKA=:bIDKA";
}

void TCardEdits::Place(TComponent* Owner, TWinControl* Parent, std::span<const TCardEditSpec> Specs,
                       const std::string& Suffix) {
    for (const TCardEditSpec& field : Specs) {
        const std::string name = std::string(field.Name) + Suffix;
        // With Top 40 the caption stands at 40 and the edit at 54, ending at 75.
        auto* label = PlaceControl<TLabel>(Owner, Parent, ("lb" + name).c_str(), field.Left, field.Top,
                                           field.Width, kCaptionHeight);
        label->SetCaption(field.Caption);
        Labels.push_back(label);
        auto* edit = PlaceControl<TEdit>(Owner, Parent, ("ed" + name).c_str(), field.Left,
                                         field.Top + kCaptionHeight, field.Width, kEditHeight);
        edit->SetText("");
        Edits.emplace_back(field.Column, edit);
    }
}

TEdit* TCardEdits::Edit(const std::string& Column) const {
    for (const auto& [column, edit] : Edits)
        if (column == Column)
            return edit;
    return nullptr;
}

void TCardEdits::MakeReadOnly(TColor Color) {
    for (const auto& entry : Edits) {
        entry.second->SetReadOnly(true);
        entry.second->SetTabStop(false);
        entry.second->SetColor(Color);
    }
}

void TCardEdits::SetColor(TColor Color) {
    for (const auto& entry : Edits)
        entry.second->SetColor(Color);
}

void TCardEdits::Clear() {
    for (const auto& entry : Edits)
        entry.second->SetText("");
}

bool TCardEdits::Load(TGuptaQuery& Query, const std::string& RS, int IDKA) {
    // Emptied before the query, so a card that is not found leaves no values of the previous one.
    Clear();
    Query.SetSQL(CardRowSql());
    Query.Prepare();
    Query.ParamByName("bRS").SetAsString(RS);
    Query.ParamByName("bIDKA").SetAsInteger(IDKA);
    const std::uint8_t status = Query.Execute();
    const bool found = status == fsRow || status == fsRowStatus2;
    // Every column placed must be a field of the card table, since each is asked for by name.
    if (found)
        for (const auto& [column, edit] : Edits)
            edit->SetText(Query.FieldByName(column).GetAsString());
    Query.SetOpen(false);
    return found;
}
