#pragma once
// A stand-in for the code-list browser and the entry editors behind the
// edits' lookup component, while those windows are not there: the list
// operations go to the code-list environment of the work context (the real
// lists of the work database), each browser run and each request for a new
// entry is recorded and answered by what the test queued.
//
//   testkit::RecordingLookups lookups;   // edits made from now get one
//   lookups.QueuePick({crENTER, "CZK"});  // the next browser run picks CZK
//   lookups.OnNewEntry = [](const auto& r) { WorkExec("insert ..."); return true; };

#include "CodeListLookup.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace testkit {

class RecordingLookups {
public:
    struct Pick {
        TCiselnikResult Result = crESC;
        std::string Code;
        Byte NotFound = 0;
        int CardId = 0;
    };
    struct BrowserRun {
        std::string TableCode;
        std::string Caption;
        std::string InitialValue;
        Word ActionCode = 0;
        TWinControl* Edit = nullptr;
    };
    struct EntryRequest {
        std::string TableCode;
        std::string Key;
        int Mode = 0;
        int Year = 0;
        Byte Flag = 0;
    };

    // Installs the maker of recording lookups for the object's life.
    RecordingLookups();
    ~RecordingLookups();
    RecordingLookups(const RecordingLookups&) = delete;
    RecordingLookups& operator=(const RecordingLookups&) = delete;

    // The answer of the next browser run; none queued: Esc.
    void QueuePick(Pick Answer) { FPicks.push_back(std::move(Answer)); }
    // Runs while a browser is shown (Escape ends it when no pick is queued).
    std::function<void(const BrowserRun&)> WhileShown;
    // What the entry editor does for a request: true when it wrote the entry.
    // Unassigned: nothing is written.
    std::function<bool(const EntryRequest&)> OnNewEntry;

    const std::vector<BrowserRun>& Runs() const { return FRuns; }
    const std::vector<EntryRequest>& EntryRequests() const { return FEntries; }
    // Lookups made, secondary or not, in order.
    const std::vector<bool>& Made() const { return FMade; }
    bool BrowserShown() const { return FShown; }

private:
    friend class TRecordingLookup;
    std::deque<Pick> FPicks;
    std::vector<BrowserRun> FRuns;
    std::vector<EntryRequest> FEntries;
    std::vector<bool> FMade;
    bool FShown = false;
    bool FCreated = false;
    TCodeListLookupMaker FPrevious;
};

}  // namespace testkit
