// One workstation of an office: rounds of work on the shared database, each
// announced to the others through the shared change file. It runs only as a
// child of the office test and tells that test what it did, a line a fact:
//   pid P                          its process id (the notices' sender)
//   commit R / rollback R          round R's row written and committed, or rolled back
//   error R STEP N1,N2,...         the numbered errors that ended a step of round R
//   renamed R CODE                 the series renamed to CODE, committed
//   notice SEQ TIME                notice SEQ announced at the server's TIME
//   final CODE                     the series' code when the workstation ends
//   span FROM TO                   the steady clock's nanoseconds at the first round and the end

#include "OfficeLoad.h"

#include "WorkContext.h"

#include "CodeListWindowsAnswer.h"
#include "DialogRecorder.h"
#include "KelErrors.h"
#include "WinProcess.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "uCfgDef_changes.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace office;

int Variable(const char* name) {
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : 0;
}

std::string Numbers(const EKel& e) {
    std::string text;
    for (const TErrData& entry : e.Entries)
        text += (text.empty() ? "" : ",") + std::to_string(entry.Code);
    return text.empty() ? std::to_string(e.Code) : text;
}

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

class Workstation {
public:
    Workstation(int number)
        : FNumber(number), FSeries(HomeSeries(number)), FServerFrom(Config()->GetServerDateTime()),
          FClockFrom(std::chrono::steady_clock::now()) {
        FList->SetTableCode("RD");
    }

    // Round R: the round's row under the lock row, committed or rolled back;
    // after a commit the series goes away and comes home again.
    void Round(int R, bool rollBack) {
        if (!WriteRow(R, rollBack))
            return;
        // A series that a refused rename left away comes home first.
        if (FSeries == HomeSeries(FNumber) && !Rename(R, AwaySeries(FNumber)))
            return;
        Rename(R, HomeSeries(FNumber));
    }

    // A series left away by a refused rename comes home before the end.
    void GoHome() {
        for (int attempt = 0; attempt < 100 && FSeries != HomeSeries(FNumber); ++attempt) {
            if (!Rename(0, HomeSeries(FNumber)))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Say("final " + FSeries);
    }

private:
    bool WriteRow(int R, bool rollBack) {
        TGuptaQuery& query = *FWrite.Query;
        try {
            Config()->ToggleTableLock(kLockTable, 2024);
            query.SetSQL(std::string("INSERT INTO ") + kRoundTable + " (WS, RND, NAME) VALUES (:1, :2, :3)");
            query.Prepare();
            query.ParamByNumber(1).SetAsInteger(FNumber);
            query.ParamByNumber(2).SetAsInteger(R);
            query.ParamByNumber(3).SetAsString("Pracoviště " + std::to_string(FNumber) + ", kolo " + std::to_string(R));
            query.Execute();
            if (rollBack) {
                query.Rollback();
                Say("rollback " + std::to_string(R));
                return false;
            }
            query.Commit();
        } catch (const EKel& e) {
            RollBack();
            Say("error " + std::to_string(R) + " write " + Numbers(e));
            return false;
        }
        Say("commit " + std::to_string(R));
        Announce('W');
        return true;
    }

    bool Rename(int R, const std::string& to) {
        TCiselnikEnvironment& env = RequireCiselnikEnvironment();
        try {
            const bool done = env.UpdateRow(nullptr, FList.get(), {"RD", "DE", "NZRD", "II"},
                                            {to, kRegister, "Řada pracoviště " + std::to_string(FNumber), "001"},
                                            true, FSeries, true, false);
            if (!done) {
                // The engine showed the reason in a box: a recognised refusal.
                Say("error " + std::to_string(R) + " rename refused");
                return false;
            }
        } catch (const EKel& e) {
            RollBack();
            Say("error " + std::to_string(R) + " rename " + Numbers(e));
            return false;
        }
        FSeries = to;
        Say("renamed " + std::to_string(R) + " " + to);
        Announce('R');
        return true;
    }

    void RollBack() {
        try {
            FWrite.Query->Rollback();
        } catch (const EKel& e) {
            Say("error 0 rollback " + Numbers(e));
        }
    }

    // The server's time now: its clock read once at the start, and the
    // steady clock since, so that the report adds no statement to a round.
    TDateTime ServerTime() const {
        const std::chrono::duration<double> since = std::chrono::steady_clock::now() - FClockFrom;
        return FServerFrom + since.count() / 86400.0;
    }

    void Announce(char what) {
        const TDateTime at = ServerTime();
        auto record = PchPayload(pchAK);
        PutPchWord(record, kNoticeWorkstationAt, FNumber);
        PutPchWord(record, kNoticeSequenceAt, ++FNotices);
        record[kNoticeWhatAt] = static_cast<std::uint8_t>(what);
        Config()->NotifyChange(pchAK);
        char line[64];
        std::snprintf(line, sizeof line, "notice %d %.9f", FNotices, static_cast<double>(at));
        Say(line);
    }

    int FNumber;
    std::string FSeries;
    int FNotices = 0;
    TDateTime FServerFrom;
    std::chrono::steady_clock::time_point FClockFrom;
    std::unique_ptr<TCiselnik> FList = std::make_unique<TCiselnik>();
    TqrWrk FWrite;
};

TEST(OfficeWorkstation, DISABLED_Rounds) {
    const int number = Variable(kWorkstationVariable);
    const int rounds = Variable(kRoundsVariable);
    const int rollBack = Variable(kRollbackVariable);
    ASSERT_GT(number, 0);
    // Above level 7 notices go to the change file of parameter 426.
    testkit::ScopedWorkContext context({.Level = 8});
    testkit::DialogRecorder boxes;
    testkit::RenameWindows windows;
    Say("pid " + std::to_string(GetCurrentProcessId()));
    Workstation station(number);
    const auto from = std::chrono::steady_clock::now();
    for (int round = 1; round <= rounds; ++round)
        station.Round(round, RolledBack(number, round, rollBack));
    station.GoHome();
    const auto to = std::chrono::steady_clock::now();
    Say("span " + std::to_string(from.time_since_epoch().count()) + " " +
        std::to_string(to.time_since_epoch().count()));
}

}  // namespace
