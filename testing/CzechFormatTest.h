#pragma once
// A fixture whose tests run with the Czech format settings; whatever was set
// before comes back after each test.

#include "FormatSettings.h"

#include <gtest/gtest.h>

namespace testkit {

class CzechFormatTest : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings = CzechFormatSettings(); }

private:
    TFormatSettingsSaver saver_;
};

}  // namespace testkit
