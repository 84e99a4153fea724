#pragma once
// Kinds of change notices and their payload records. The announcing code
// fills the process-wide record of a kind, announces the kind, and finds
// the record reset afterwards; the name of a kind and the record's bytes
// are what the change file and table store.

#include <cstdint>
#include <span>
#include <string>

enum TParamChanged : std::uint8_t {
    pchAD, pchAK, pchCIN, pchCKA, pchCN, pchCNSK,
    pchCNSKCN, pchCSl, pchDP, pchDRDK, pchEMUC, pchHoVlAD,
    pchHBVY, pchHDOD, pchHEPU, pchHOBD, pchHOBV, pchHOPO,
    pchHOZA, pchHPDU, pchHPDUPR, pchHPFA, pchHPKL, pchHPRE,
    pchHPRI, pchHVFA, pchHVYD, pchII, pchKACN, pchKARS,
    pchKDIN, pchKDKONO, pchKDME, pchKDMJ, pchKDSK, pchKDZE,
    pchKS, pchMESL, pchMU, pchMXPU, pchMZDInit, pchNEM,
    pchOP, pchPR, pchPravo, pchRA, pchRD, pchRR,
    pchRS, pchSB, pchSelDate, pchSelModul, pchSelMesMzd, pchSelRA,
    pchSelSB, pchSelUCO, pchSelUZ, pchSESK, pchSEUZ, pchSEWS,
    pchSKOP, pchSKUC, pchSL, pchSPKA, pchST, pchTPDK,
    pchTPPL, pchUD, pchUR, pchVO, pchVybKarClose, pchZA,
    pchZAM, pchZO, pchZV,
};

inline constexpr int kPchKindCount = 75;
// The largest payload record of any kind.
inline constexpr int kPchPayloadMax = 44;

// The kind's name ("pchAD"); empty for a value above pchZV.
std::string PchKindName(TParamChanged Kind);
// Kinds without a payload are told to the open windows and never recorded.
bool PchHasPayload(TParamChanged Kind);
// The kind's payload record, empty for a kind without one.
std::span<std::uint8_t> PchPayload(TParamChanged Kind);
// Byte offset of the workstation id in the kind's record; -1 without one.
int PchWorkstationAt(TParamChanged Kind);
// Writes the workstation id into the kind's record.
void StampPchWorkstation(TParamChanged Kind, std::int32_t WorkstationId);
// The resets after a notice; pchHoVlAD resets the record of pchAD.
void ResetPchPayload(TParamChanged Kind);

// Little-endian fields of a payload record, for the announcing code;
// std::out_of_range when the field does not fit the record.
void PutPchWord(std::span<std::uint8_t> Record, int At, std::int32_t Value);
std::int32_t GetPchWord(std::span<const std::uint8_t> Record, int At);
// A length byte, then at most Capacity - 1 characters (a longer text is cut).
void PutPchText(std::span<std::uint8_t> Record, int At, int Capacity, const std::string& Text);

// ---- the writers of the change records of code lists and stock cards ----
// Each fills the kind's record (which is all zero between notices) with the
// operation (0 insert, 1 update, 2 delete) and the fields of its family, the
// key cut to the kind's room and the closing cursor-name text; the
// workstation id is the recording's. std::invalid_argument when the kind's
// record has not the family's fields.
struct TPchLayout {
    int CompanyAt = -1;
    int YearAt = -1;
    int KeyAt = -1;
    int KeyLength = 0;
    int StockSeriesAt = -1;
    int PriceListAt = -1;
    int CardAt = -1;
    int CursorAt = -1;
};
// The layout of a kind; nullptr for a kind that is no code list's.
const TPchLayout* PchLayout(TParamChanged Kind);
// The key alone (pchKDME, pchKDMJ, pchKS, pchII, pchEMUC).
void WritePchKey(TParamChanged Kind, std::uint8_t Operation, const std::string& Key);
// Company and key (pchAD, pchCNSK, pchRA, pchSPKA, ...).
void WritePchCompanyKey(TParamChanged Kind, std::uint8_t Operation, std::int32_t Company, const std::string& Key);
// Company, four-digit year and key, the key at 16 or at 20 (pchRD, pchTPDK).
void WritePchCompanyYearKey(TParamChanged Kind, std::uint8_t Operation, std::int32_t Company, std::int32_t Year,
                            const std::string& Key);
// pchCN: company, workstation, warehouse series, price-list number and the
// cursor name of the list that shows it.
void WritePchPriceList(std::uint8_t Operation, std::int32_t Company, std::int32_t Workstation,
                       const std::string& StockSeries, std::int32_t PriceList, const std::string& Cursor = "");
// pchKARS: a stock card; pchKACN: a stock card's prices in a price list.
void WritePchCard(std::uint8_t Operation, std::int32_t Company, const std::string& StockSeries, std::int32_t Card,
                  const std::string& Cursor);
void WritePchCardPrice(std::uint8_t Operation, std::int32_t Company, const std::string& StockSeries,
                       std::int32_t PriceList, std::int32_t Card, const std::string& Cursor);
// pchZAM: the employees of a company changed; Employee 0 for all of them.
void WritePchEmployees(std::int32_t Company, std::int32_t Employee);
