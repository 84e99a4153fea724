#pragma once
// TfrmCfg11, the configuration screen of the other payables: the rounding-difference warning and its limit; all
// of it is in its rows of the document modules' member tables.

#include "fCfgScDm.h"

class TfrmCfg11 : public TfrmCfgDocMember {
public:
    template <class... TArgs>
    explicit TfrmCfg11(TArgs&&... Args) : TfrmCfgDocMember("TfrmCfg11", std::forward<TArgs>(Args)...) {}
};
