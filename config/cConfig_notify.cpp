// TConfig: change notices to the open module windows, and the lock row of a
// company table.

#include "cConfig.h"

#include "Forms.h"
#include "cQueryG.h"
#include "uDbKind.h"

TFormConfigChangedProc FormConfigChangedHook = nullptr;

void TConfig::NotifyChange(TParamChanged Kind) {
    if (!Screen || !FormConfigChangedHook)
        return;
    // The count is taken once; a form closed meanwhile ends the round early.
    const int count = Screen->FormCount();
    for (int i = 0; i < count && i < Screen->FormCount(); ++i)
        FormConfigChangedHook(Screen->Forms(i), Kind);
}

void TConfig::ToggleTableLock(const std::string& TableName, int Year) {
    std::string physical;
    PhysicalTableName(TableName, Year, physical);
    if (!FLockQuery) {
        auto query = std::make_unique<TGuptaQuery>(nullptr);
        query->SetDatabase(&ConfigDatabase());
        query->CursorPreservation = false;
        FLockQuery = std::move(query);
    }
    const bool oracle = GetDbKind() == dbkOracle;
    // Nothing is committed: the caller's transaction holds the row until it ends.
    FLockQuery->SetSQL("UPDATE " + physical + (oracle ? " SET FLock = @IF(FLock, 0, 1)" : " SET Lock = @IF(Lock, 0, 1)"));
    FLockQuery->Execute();
    if (FLockQuery->NumberOfRow() <= 0) {
        FLockQuery->SetSQL("INSERT INTO " + physical + " VALUES (0)");
        FLockQuery->Execute();
    }
}
