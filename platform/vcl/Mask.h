#pragma once
// The masked edit: an edit that keeps an edit mask.

#include "StdCtrls.h"

#include <string>

class TCustomMaskEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
    const std::string& EditMask() const { return FEditMask; }
    void SetEditMask(const std::string& mask) { FEditMask = mask; }
    // True when the edit text may change (not read-only).
    virtual bool EditCanModify() { return !ReadOnly(); }

private:
    std::string FEditMask;
};

class TMaskEdit : public TCustomMaskEdit {
public:
    using TCustomMaskEdit::TCustomMaskEdit;
};
