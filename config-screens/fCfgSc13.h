#pragma once
// TfrmCfg13, the configuration screen of the receipts: the stock-card offer on a new row; all of it is in its
// rows of the document modules' member tables.

#include "fCfgScDm.h"

class TfrmCfg13 : public TfrmCfgDocMember {
public:
    template <class... TArgs>
    explicit TfrmCfg13(TArgs&&... Args) : TfrmCfgDocMember("TfrmCfg13", std::forward<TArgs>(Args)...) {}
};
