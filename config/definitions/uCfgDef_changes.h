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
