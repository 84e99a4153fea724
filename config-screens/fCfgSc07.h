#pragma once
// TfrmCfg07, the configuration screen of the cash desk: the stock-card offer on a new row, the change to give
// back, the rounding correction, two blocking panels and the payment split; all of it is in its rows of the
// document modules' member tables.

#include "fCfgScDm.h"

class TfrmCfg07 : public TfrmCfgDocMember {
public:
    template <class... TArgs>
    explicit TfrmCfg07(TArgs&&... Args) : TfrmCfgDocMember("TfrmCfg07", std::forward<TArgs>(Args)...) {}
};
