#pragma once
// TfrmCfg10, the configuration screen of the other receivables: the rounding-difference warning and its limit;
// all of it is in its rows of the document modules' member tables.

#include "fCfgScDm.h"

class TfrmCfg10 : public TfrmCfgDocMember {
public:
    template <class... TArgs>
    explicit TfrmCfg10(TArgs&&... Args) : TfrmCfgDocMember("TfrmCfg10", std::forward<TArgs>(Args)...) {}
};
