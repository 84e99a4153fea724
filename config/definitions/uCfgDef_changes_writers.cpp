/*
 * Fills the shared record of a change kind before a notice is sent, with field positions taken
 * from a layout table built at compile time. The layout-driven writers go one way: Require picks
 * the layout or throws, the fields go in, and Finish adds the operation byte and the cursor.
 * Because Require runs first, a refused kind leaves its record untouched. WritePchEmployees works
 * apart from this, with fixed offsets and no check.
 */
#include "uCfgDef_changes.h"

#include <array>
#include <stdexcept>

namespace {

// Each layout line of the include expands to one assignment indexed by kind, all at compile time.
// A kind without a line keeps the defaults of TPchLayout.
constexpr std::array<TPchLayout, kPchKindCount> kLayouts = [] {
    std::array<TPchLayout, kPchKindCount> table{};
#define KEL_PCH_LAYOUT(kind, companyAt, yearAt, keyAt, keyLength, seriesAt, priceListAt, cardAt, cursorAt) \
    table[kind] = TPchLayout{companyAt, yearAt, keyAt, keyLength, seriesAt, priceListAt, cardAt, cursorAt};
#include "uCfgDef_changes.inc"
#undef KEL_PCH_LAYOUT
    return table;
}();

// The kind's layout with the fields the family needs, else invalid_argument.
const TPchLayout& Require(TParamChanged kind, bool company, bool year, bool key) {
    const TPchLayout* layout = PchLayout(kind);
    // Year and key must match the layout both ways: WritePchCompanyKey on a kind with a year field
    // throws, as the year would go unset. A surplus company field is refused only for keyed
    // writes. Series, price list and card positions are not tested here.
    if (!layout || (company && layout->CompanyAt < 0) || (!company && layout->CompanyAt >= 0 && key) ||
        (year != (layout->YearAt >= 0)) || (key != (layout->KeyAt >= 0)))
        throw std::invalid_argument("change record " + PchKindName(kind) + " has other fields");
    return *layout;
}

// CursorAt cannot be negative here, because PchLayout answers null for such a kind and Require
// then throws.
void Finish(TParamChanged kind, const TPchLayout& layout, std::uint8_t operation, const std::string& cursor) {
    const std::span<std::uint8_t> record = PchPayload(kind);
    record[0] = operation;
    PutPchText(record, layout.CursorAt, 7, cursor);
}

}  // namespace

const TPchLayout* PchLayout(TParamChanged Kind) {
    // The range test comes first because it guards the index into kLayouts. A negative cursor
    // position marks a kind without a usable layout.
    if (Kind >= kPchKindCount || kLayouts[Kind].CursorAt < 0)
        return nullptr;
    return &kLayouts[Kind];
}

void WritePchKey(TParamChanged Kind, std::uint8_t Operation, const std::string& Key) {
    const TPchLayout& layout = Require(Kind, false, false, true);
    // The field is one byte wider than the longest key: a KeyLength of 10 passes a width of 11.
    PutPchText(PchPayload(Kind), layout.KeyAt, layout.KeyLength + 1, Key);
    Finish(Kind, layout, Operation, "");
}

void WritePchCompanyKey(TParamChanged Kind, std::uint8_t Operation, std::int32_t Company, const std::string& Key) {
    const TPchLayout& layout = Require(Kind, true, false, true);
    PutPchWord(PchPayload(Kind), layout.CompanyAt, Company);
    PutPchText(PchPayload(Kind), layout.KeyAt, layout.KeyLength + 1, Key);
    Finish(Kind, layout, Operation, "");
}

void WritePchCompanyYearKey(TParamChanged Kind, std::uint8_t Operation, std::int32_t Company, std::int32_t Year,
                            const std::string& Key) {
    const TPchLayout& layout = Require(Kind, true, true, true);
    PutPchWord(PchPayload(Kind), layout.CompanyAt, Company);
    PutPchWord(PchPayload(Kind), layout.YearAt, Year);
    PutPchText(PchPayload(Kind), layout.KeyAt, layout.KeyLength + 1, Key);
    Finish(Kind, layout, Operation, "");
}

void WritePchPriceList(std::uint8_t Operation, std::int32_t Company, std::int32_t Workstation,
                       const std::string& StockSeries, std::int32_t PriceList, const std::string& Cursor) {
    const TPchLayout& layout = Require(pchCN, true, false, false);
    const std::span<std::uint8_t> record = PchPayload(pchCN);
    PutPchWord(record, layout.CompanyAt, Company);
    // The workstation is the caller's argument and is placed by kind, not through the layout
    // fetched above.
    StampPchWorkstation(pchCN, Workstation);
    PutPchText(record, layout.StockSeriesAt, 3, StockSeries);
    PutPchWord(record, layout.PriceListAt, PriceList);
    Finish(pchCN, layout, Operation, Cursor);
}

void WritePchCard(std::uint8_t Operation, std::int32_t Company, const std::string& StockSeries, std::int32_t Card,
                  const std::string& Cursor) {
    const TPchLayout& layout = Require(pchKARS, true, false, false);
    const std::span<std::uint8_t> record = PchPayload(pchKARS);
    PutPchWord(record, layout.CompanyAt, Company);
    PutPchText(record, layout.StockSeriesAt, 3, StockSeries);
    PutPchWord(record, layout.CardAt, Card);
    Finish(pchKARS, layout, Operation, Cursor);
}

void WritePchCardPrice(std::uint8_t Operation, std::int32_t Company, const std::string& StockSeries,
                       std::int32_t PriceList, std::int32_t Card, const std::string& Cursor) {
    const TPchLayout& layout = Require(pchKACN, true, false, false);
    const std::span<std::uint8_t> record = PchPayload(pchKACN);
    PutPchWord(record, layout.CompanyAt, Company);
    PutPchText(record, layout.StockSeriesAt, 3, StockSeries);
    PutPchWord(record, layout.PriceListAt, PriceList);
    PutPchWord(record, layout.CardAt, Card);
    Finish(pchKACN, layout, Operation, Cursor);
}

// Sets bytes from 4 and 12 on and byte 16; byte 0 and the rest keep what the record held.
void WritePchEmployees(std::int32_t Company, std::int32_t Employee) {
    const std::span<std::uint8_t> record = PchPayload(pchZAM);
    PutPchWord(record, 4, Company);
    PutPchWord(record, 12, Employee);
    record[16] = 0;
}
