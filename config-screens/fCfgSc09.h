#pragma once
// TfrmCfg09, the configuration screen of the received orders and the reservations (group 829): the stock-card
// offer on a new row; all of it is in its rows of the document modules' member tables.

#include "fCfgScDm.h"

class TfrmCfg09 : public TfrmCfgDocMember {
public:
    template <class... TArgs>
    explicit TfrmCfg09(TArgs&&... Args) : TfrmCfgDocMember("TfrmCfg09", std::forward<TArgs>(Args)...) {}
};
