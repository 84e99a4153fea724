/*
 * Holds the code-list definitions as one constant table and finds them by column kind. The include
 * file's KEL_CLS entries expand into rows, and FixedRowsOf brings the ways of writing fixed rows
 * to one struct. FindCodeListSetup uses an index by ordinal built on first use, while
 * CodeListSetupRows gives pointers in table order. These pointers stay valid for the whole run,
 * because the table is static.
 */
#include "CodeListSetup.h"

#include <array>

namespace {

#define KEEP nullptr
#define OPTIONS_OF(Param, Count) TSetupFixedRows{"", Param, Count}

// KEEP arrives as nullptr and gives null Items, which leaves the fixed rows as they are; a text
// fills Items, and OPTIONS_OF passes its parameter and count through.
constexpr TSetupFixedRows FixedRowsOf(std::nullptr_t) { return {nullptr, 0, 0}; }
constexpr TSetupFixedRows FixedRowsOf(const char* Items) { return {Items, 0, 0}; }
constexpr TSetupFixedRows FixedRowsOf(TSetupFixedRows Rows) { return Rows; }

constexpr TSetupSelect stLiteral = TSetupSelect::Literal;
constexpr TSetupSelect stWithFlor = TSetupSelect::WithFlor;
constexpr TSetupSelect stAddressSearch = TSetupSelect::AddressSearch;
constexpr TSetupSelect stCardSearch = TSetupSelect::CardSearch;
constexpr TSetupSelect stDerd = TSetupSelect::Derd;
constexpr TSetupSelect stOpjduPspd = TSetupSelect::OpjduPspd;
constexpr TSetupSelect stSkopPspd = TSetupSelect::SkopPspd;

#define KEL_CLS(Kind, Marks, Options, ListName, KeyColumn, TableCode, Width, Height, Captions, Hidden, Widths, \
                Alignments, Formats, FixedRows, Select, SelectColumns, Template, Where, OrderBy, OrderDirection) \
    TCodeListSetupRow{TActionCode::ac##Kind, static_cast<std::uint8_t>(Marks), static_cast<std::uint16_t>(Options),  \
                      ListName, KeyColumn, TableCode, Width, Height, Captions, Hidden, Widths, Alignments, Formats,   \
                      FixedRowsOf(FixedRows), Select, SelectColumns, Template, Where, OrderBy, OrderDirection},

constexpr TCodeListSetupRow Rows[] = {
#include "CodeListSetup.inc"
};

#undef KEL_CLS
#undef OPTIONS_OF
#undef KEEP

}  // namespace

const std::vector<const TCodeListSetupRow*>& CodeListSetupRows() {
    static const std::vector<const TCodeListSetupRow*> All = [] {
        std::vector<const TCodeListSetupRow*> rows;
        rows.reserve(std::size(Rows));
        for (const TCodeListSetupRow& row : Rows) rows.push_back(&row);
        return rows;
    }();
    return All;
}

const TCodeListSetupRow* FindCodeListSetup(TActionCode Kind) {
    // Kinds are looked up whenever a form or a grid column sets one: a table by
    // ordinal, made on first use.
    static const std::array<std::int16_t, ActionCodeCount> ByKind = [] {
        std::array<std::int16_t, ActionCodeCount> index{};
        index.fill(-1);
        // Row numbers must fit 16 bits. If two rows named one kind, the later would win.
        for (std::size_t i = 0; i < std::size(Rows); ++i)
            index[static_cast<std::size_t>(Rows[i].Kind)] = static_cast<std::int16_t>(i);
        return index;
    }();
    const auto ordinal = static_cast<std::size_t>(Kind);
    if (ordinal >= ByKind.size() || ByKind[ordinal] < 0) return nullptr;
    return &Rows[static_cast<std::size_t>(ByKind[ordinal])];
}

std::vector<std::string> CodeListSetupItems(const char* List) {
    std::vector<std::string> items;
    if (List == nullptr) return items;
    std::string_view rest(List);
    // Only text ended by a bar is an item: "A|B|" gives A and B, "A||" gives A and an empty item,
    // and "A|B" gives A alone.
    for (auto end = rest.find('|'); end != std::string_view::npos; end = rest.find('|')) {
        items.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    return items;
}

std::string ActionCodeListFile() { return KEL_DICTIONARIES_DIR "/ActionCodeList.inc"; }

std::string CodeListSetupFile() { return KEL_DICTIONARIES_DIR "/CodeListSetup.inc"; }
