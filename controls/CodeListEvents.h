#pragma once
// The events that the code-list edits and the grid's columns raise around
// their code lists, the configuration they ask for it, and the record they
// send the application's main form when a list is empty.

#include "CodeListResult.h"
#include "uCfgDef.h"

#include <functional>
#include <string>

class TObject;

using TEventValidate = std::function<void(TObject* Sender, const std::string& sTest, bool Validating, bool& Res)>;
using TEventValidateOk = std::function<void(const std::string& Text, bool Validating)>;
using TEventBeforeShowCiselnik = std::function<void(TObject* Sender, std::string& strCaption)>;
using TEventSetBeforeCiselnik = std::function<void(TObject* Sender, bool& BreakCiselnik, bool IsValidating)>;
using TEventInitADorIDKA = std::function<void(TObject* Sender, std::string& Value)>;
using TEventCloseCiselnik = std::function<void(TObject* Sender, TCiselnikResult Res)>;
using TEventGetCfgParams = std::function<void(TObject* Sender, PIDG& IDG, int& IDM, std::string& DRE, int& ROK,
                                              std::string& RADA, std::string& KOP)>;

// Sent by address with WM_CODELISTREQUEST.
struct UdrzbaCiselnikuParam {
    std::string TableCode;
    int Year = 0;
    std::string AddressSeries;
    std::string StockSeries;
};

// The configuration a code list is set up by: the control's event, or
// without one the placeholders of a list kept for no module.
struct TCodeListConfig {
    PIDG IDG = nullptr;
    int IDM = 0;
    std::string DRE = "XXX";
    int ROK = 70;
    std::string RADA = "XX";
    std::string KOP;
};

inline TCodeListConfig AskCodeListConfig(const TEventGetCfgParams& Event, TObject* Sender) {
    TCodeListConfig Config;
    if (Event) {
        Config.DRE.clear();
        Config.ROK = 0;
        Config.RADA.clear();
        Event(Sender, Config.IDG, Config.IDM, Config.DRE, Config.ROK, Config.RADA, Config.KOP);
    }
    return Config;
}
