// TConfig: change notices to the open module windows and to the other
// programs (the change file or table PCH), the configuration screens of the
// module windows, and the lock row of a company table.

#include "cConfig.h"

#include "KelErrors.h"
#include "cFPch.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uBridge.h"
#include "uDbKind.h"

#include <algorithm>
#include <vector>

TConfigChangedProc ConfigChangedHook = nullptr;
TBarcodeReadProc BarcodeReadHook = nullptr;
TChangeNoticeWatch ChangeNoticeWatch;
TShowConfigScreenProc ShowConfigScreenProc = nullptr;

namespace {

std::vector<TConfigChangedProc>& ChangeListeners() {
    static std::vector<TConfigChangedProc> listeners;
    return listeners;
}

const TDateTime kTableRetention = EncodeTime(0, 10, 0, 0);

std::string PayloadBytes(TParamChanged Kind) {
    const auto payload = PchPayload(Kind);
    return std::string(reinterpret_cast<const char*>(payload.data()), payload.size());
}

}  // namespace

void AddChangeListener(TConfigChangedProc Listener) {
    auto& listeners = ChangeListeners();
    if (Listener && std::find(listeners.begin(), listeners.end(), Listener) == listeners.end())
        listeners.push_back(Listener);
}

void RemoveChangeListener(TConfigChangedProc Listener) { std::erase(ChangeListeners(), Listener); }

void TConfig::NotifyChange(TParamChanged Kind) {
    if (ConfigChangedHook)
        ConfigChangedHook(Kind);
    // A copy: a listener may remove itself.
    const std::vector<TConfigChangedProc> listeners = ChangeListeners();
    for (TConfigChangedProc listener : listeners)
        listener(Kind);
    TFPch& file = GetChangeFile();
    if (file.Active())
        file.Record(Kind);
    else
        RecordChangeInTable(Kind);
    if (ChangeNoticeWatch)
        ChangeNoticeWatch(Kind, PayloadBytes(Kind));
    ResetPchPayload(Kind);
}

TFPch& TConfig::GetChangeFile() {
    if (!FChangeFile)
        FChangeFile = std::make_unique<TFPch>();
    return *FChangeFile;
}

void TConfig::RecordChangeInTable(TParamChanged Kind) {
    if (!RecordChangesInTable || GetACTIVE_TRANSACTION())
        return;
    if (Kind >= kPchKindCount)
        throw EKel(24314);
    if (!PchHasPayload(Kind))
        return;
    StampPchWorkstation(Kind, GetWorkstationId());
    if (!FChangeQuery) {
        auto query = std::make_unique<TGuptaQuery>(nullptr);
        query->SetDatabase(&ConfigDatabase());
        query->CursorPreservation = false;
        query->SetActive(true);
        if (query->GetIsolationLevel() != 2)
            query->SetIsolationLevel(2);
        FChangeQuery = std::move(query);
    }
    TGuptaQuery& query = *FChangeQuery;
    const TDbKind kind = GetDbKind();
    const bool oracle = kind == dbkOracle;

    // The lock row keeps the other writers out until the commit below.
    query.SetSQL(oracle ? "UPDATE PCHLOCK SET FLock = @IF(FLock,0,1)" : "UPDATE PCHLOCK SET Lock = @IF(Lock,0,1)");
    query.Execute();
    if (query.NumberOfRow() <= 0) {
        query.SetSQL("INSERT INTO PCHLOCK VALUES (0)");
        query.Execute();
    }

    if (oracle) {
        query.SetSQL("DELETE FROM PCH WHERE DMAK < current_timestamp - NUMTODSINTERVAL(10,'minute')");
        query.Execute();
    } else if (kind == dbkFirebird) {
        // Date and time compared as one value: rows of a minute ago stay
        // also when midnight lies between.
        query.SetSQL("DELETE FROM PCH WHERE DMAK < :1");
        query.Prepare();
        query.ParamByNumber(1).SetAsDateTime(GetServerDateTime() - kTableRetention);
        query.Execute();
    } else {
        query.SetSQL("DELETE FROM PCH WHERE DMAK + 00:10:00 < CURRENT DATETIME");
        query.Execute();
    }

    const std::string now = oracle ? "CURRENT_TIMESTAMP" : "CURRENT DATETIME";
    const std::string name = PchKindName(Kind);
    const std::string payload = PayloadBytes(Kind);
    const auto bind = [&] {
        query.Prepare();
        query.ParamByNumber(1).SetAsString(name);
        query.ParamByNumber(2).BindBinary(payload.data(), static_cast<int>(payload.size()));
        query.ParamByNumber(3).SetAsInteger(static_cast<int>(PchSenderId()));
    };
    try {
        query.SetSQL("INSERT INTO PCH(PCH,RPCH,CSAP,DMAK) VALUES(:1,:2,:3," + now + ")");
        bind();
        query.Execute();
        query.Commit();
    } catch (const ESql805&) {
        // The same notice of this program within the retention: its time moves.
        query.SetSQL("UPDATE PCH SET DMAK = " + now + " WHERE PCH=:1 AND RPCH=:2 AND CSAP=:3");
        bind();
        query.Execute();
        query.Commit();
    }
}

void TConfig::ShowConfigScreen(int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP,
                               const std::string& RA, const std::string& RS, const std::string& TPDK,
                               const std::string& UN, const TConfigScreenChanged& OnValueStored) {
    if (ShowConfigScreenProc)
        ShowConfigScreenProc(IDM, DE, RR, RD, OP, RA, RS, TPDK, UN, OnValueStored);
}

void TConfig::DispatchBarcode(const std::string& Text) {
    if (BarcodeReadHook)
        BarcodeReadHook(Text);
}

void TConfig::DefaultReaderScope(int& /*IDM*/, std::string& /*DE*/, int& /*RR*/, std::string& /*RD*/,
                                 std::string& /*OP*/, std::string& /*RA*/, std::string& /*RS*/, std::string& /*TPDK*/,
                                 std::string& /*UN*/) {
    // The reader reads its settings with its own starting values.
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
