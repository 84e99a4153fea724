#pragma once
// Kinds of change notices; the name of a kind is what the change file stores.

#include <cstdint>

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
