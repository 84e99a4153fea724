#pragma once
// TFiltrLabel, the caption label of filter and period fields: a plain label
// with three settings that forms store with it and nothing reads.

#include "StdCtrls.h"

#include <string>

enum TFixedLabelType { fltNone, fltLeft, fltRight };

class TFiltrLabel : public TLabel {
public:
    using TLabel::TLabel;

    TFixedLabelType FixedLabelType = fltNone;
    std::string FixedLabel;
    std::string FieldName;
};
