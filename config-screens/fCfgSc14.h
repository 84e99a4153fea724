#pragma once
// TfrmCfg14, the configuration screen of the delivery notes: the series and supplier address per document type,
// the stock-card offer on a new row and one blocking panel; all of it is in its rows of the document modules'
// member tables.

#include "fCfgScDm.h"

class TfrmCfg14 : public TfrmCfgDocMember {
public:
    template <class... TArgs>
    explicit TfrmCfg14(TArgs&&... Args) : TfrmCfgDocMember("TfrmCfg14", std::forward<TArgs>(Args)...) {}
};
