#pragma once
// An office of workstations on one database: what the test that starts them
// and each workstation agree on.

#include <string>

namespace office {

// The workstation's number (1 ..), its rounds and the share of its rounds, in
// percent, that it rolls back instead of committing.
inline constexpr const char* kWorkstationVariable = "KEL_OFFICE_WORKSTATION";
inline constexpr const char* kRoundsVariable = "KEL_OFFICE_ROUNDS";
inline constexpr const char* kRollbackVariable = "KEL_OFFICE_ROLLBACK";

// The table every workstation writes its rounds into.
inline constexpr const char* kRoundTable = "OFFICELOAD";
// The lock row the writers of a round take, as the stock writers do.
inline constexpr const char* kLockTable = "SKLLOCK";
// Each workstation renames a document series of its own to another code and
// back; the document kinds that refer to it move with it.
inline constexpr const char* kSeriesTable = "RD00124";
inline constexpr const char* kKindTable = "DRDK00124";
inline constexpr const char* kRegister = "VFA";
inline constexpr int kKindsPerSeries = 4;

inline std::string HomeSeries(int Workstation) { return std::string(1, char('A' + Workstation - 1)) + "1"; }
inline std::string AwaySeries(int Workstation) { return std::string(1, char('A' + Workstation - 1)) + "2"; }
inline std::string KindCode(int Workstation, int Index) {
    const int n = (Workstation - 1) * kKindsPerSeries + Index;
    return "W" + std::string(1, char('0' + n / 10)) + std::string(1, char('0' + n % 10));
}

// Whether a round is rolled back: the same for a workstation and round in
// every run, spread evenly over the rounds.
inline bool RolledBack(int Workstation, int Round, int Percent) {
    unsigned x = static_cast<unsigned>(Workstation) * 2654435761u ^ static_cast<unsigned>(Round) * 40503u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return static_cast<int>(x % 100u) < Percent;
}

// What a notice carries in its payload record: the workstation, its notice's
// sequence number and what the notice tells (a round written, a rename).
inline constexpr int kNoticeWorkstationAt = 12;
inline constexpr int kNoticeSequenceAt = 16;
inline constexpr int kNoticeWhatAt = 20;

}  // namespace office
