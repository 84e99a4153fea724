#pragma once
// TfrmCfg16, the configuration screen of the transfer notes and, for group
// 885, of the stock moves: the internal and the external transfers on their
// tabs (for the moves hidden, still loaded and stored).

#include "fCfgScDm.h"

class TfrmCfg16 : public TfrmCfgDocMember {
public:
    template <class... TArgs>
    explicit TfrmCfg16(TArgs&&... Args) : TfrmCfgDocMember("TfrmCfg16", std::forward<TArgs>(Args)...) {}

    void FormShow(TObject* Sender) override;
};
