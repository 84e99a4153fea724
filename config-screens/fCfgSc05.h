#pragma once
// TfrmCfg05, the configuration screen of the received invoices: the rounding-difference warning and its limit;
// all of it is in its rows of the document modules' member tables.

#include "fCfgScDm.h"

class TfrmCfg05 : public TfrmCfgDocMember {
public:
    template <class... TArgs>
    explicit TfrmCfg05(TArgs&&... Args) : TfrmCfgDocMember("TfrmCfg05", std::forward<TArgs>(Args)...) {}
};
