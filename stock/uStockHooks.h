#pragma once
// The routines the stock cards publish for other modules, filled by the
// warehouse's start (InitializeStock); empty until then.

#include <functional>
#include <string>

// The values of a new stock card, in the order other modules hand them.
struct TNewCardValues {
    std::string RS, KDSK, TIKA1, TIKA0, CNSK, NZKA, PNKA, KDMJ, CK;
    double MISAMJ = 0, MXSAMJ = 0;
    std::string UC;
    int SZDP = 0;
    std::string ST, ZA, AK;
    double NAKA1 = 0, NAKA2 = 0, NAKA3 = 0;
    std::string FLSPKA, FLKASL, FLSPPV, KDZE, KDKONO, STZN, KDKR;
    double HMBR = 0, HMOB = 0, RODE = 0, ROSI = 0, ROVY = 0;
    std::string INOD, INPN;
    double KFMJIS = 0;
    std::string SKREPO, FLMUKA, FLMUKAPV;
};

using TNewStockCardProc = std::function<bool(const TNewCardValues& Values, const std::string& TargetRS,
                                             const std::string& TargetKDSK, bool ShowEditor, bool AddToPriceLists,
                                             std::string& NewRS, int& NewIDKA)>;
using TCopyStockCardProc = std::function<bool(const std::string& SourceRS, int SourceIDKA, const std::string& TargetRS,
                                              const std::string& TargetKDSK, bool ShowEditor, bool AddToPriceLists,
                                              std::string& NewRS, int& NewIDKA)>;

extern TNewStockCardProc NewStockCardProc;
extern TCopyStockCardProc CopyStockCardProc;
