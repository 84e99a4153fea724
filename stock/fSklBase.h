#pragma once
// TSklBase, the common ancestor of the warehouse windows.

#include "FFrmBase.h"

class TSklBase : public TFrmBase {
public:
    using TFrmBase::TFrmBase;
};
