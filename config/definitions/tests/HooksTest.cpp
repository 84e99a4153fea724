/*
 * Checks that the hook variables hold null while nothing has assigned them. The test gathers them
 * in one array and compares every entry with null, so it holds only if no code run earlier in the
 * same test program has filled one.
 */
#include "uCfgHooks.h"

#include <gtest/gtest.h>

namespace {

// Until the store fills them, callers find every variable empty.
TEST(CfgHooks, AllStartEmpty) {
    // The casts bring the variables to one pointer type, whatever their own types, so that a
    // single loop can check them.
    const void* hooks[] = {
        reinterpret_cast<const void*>(PhysicalTableNameHook),
        reinterpret_cast<const void*>(CompanyIdHook),
        reinterpret_cast<const void*>(CfgGetIntegerHook),
        reinterpret_cast<const void*>(CfgGetBooleanHook),
        reinterpret_cast<const void*>(CfgGetStringHook),
        reinterpret_cast<const void*>(CfgGetLongTextHook),
        reinterpret_cast<const void*>(CfgGetDateHook),
        reinterpret_cast<const void*>(CfgSetIntegerHook),
        reinterpret_cast<const void*>(CfgSetBooleanHook),
        reinterpret_cast<const void*>(CfgSetStringHook),
        reinterpret_cast<const void*>(CfgSetLongTextHook),
        reinterpret_cast<const void*>(CfgSetDateHook),
        reinterpret_cast<const void*>(CfgGetIntegerForHook),
        reinterpret_cast<const void*>(CfgGetBooleanForHook),
        reinterpret_cast<const void*>(CfgGetStringForHook),
        reinterpret_cast<const void*>(CfgGetLongTextForHook),
        reinterpret_cast<const void*>(CfgSetIntegerForHook),
        reinterpret_cast<const void*>(CfgSetBooleanForHook),
        reinterpret_cast<const void*>(CfgSetStringForHook),
        reinterpret_cast<const void*>(CfgSetLongTextForHook),
        reinterpret_cast<const void*>(WorkDateHook),
        reinterpret_cast<const void*>(AccountingYearHook),
        reinterpret_cast<const void*>(HasTimeConstantValueHook),
        reinterpret_cast<const void*>(NotifyChangeHook),
        reinterpret_cast<const void*>(TimeConstantHook),
        reinterpret_cast<const void*>(ToggleTableLockHook),
        reinterpret_cast<const void*>(CurrentUserHook),
        reinterpret_cast<const void*>(InstallationCodeHook),
        reinterpret_cast<const void*>(SbDateDMMZPOHook),
        reinterpret_cast<const void*>(SbDateDMMZUZHook),
        reinterpret_cast<const void*>(SbDateDMMZZAHook),
        reinterpret_cast<const void*>(WorkstationIdHook),
        reinterpret_cast<const void*>(UserIdHook),
    };
    // A new hook needs a row above and a higher number here. The loop below takes its bound from
    // the array itself, so it still checks every row when this count is wrong.
    EXPECT_EQ(std::size(hooks), 33u);
    // The message gives the zero-based row, as a null pointer says nothing of its origin:
    // "variable 20" is WorkDateHook, the 21st row.
    for (std::size_t i = 0; i < std::size(hooks); ++i)
        EXPECT_EQ(hooks[i], nullptr) << "variable " << i;
}

}  // namespace
