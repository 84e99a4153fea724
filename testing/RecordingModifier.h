#pragma once
// A stand-in for the code-list entry editors behind the lookup front and the
// browser's commands, while the editors are not there: every call of the
// modifier is recorded and answered by what the test says the editor did
// (a script may write rows through the work context meanwhile).
//
//   testkit::RecordingModifiers editors;
//   editors.OnModify = [](const auto& call) { WorkExec("insert ..."); return Saved{true, "NEW;name"}; };

#include "DateTime.h"
#include "uNewCis.h"

#include <functional>
#include <string>
#include <vector>

namespace testkit {

class RecordingModifiers {
public:
    struct Call {
        std::string TableCode;
        std::string Key;
        int Mode = 0;
        int Year = 0;
        bool ConfirmDelete = false;
        int CardId = 0;
        // The descriptor's validity date while the editor ran.
        TDateTime ValidDate = 0;
    };
    struct Saved {
        bool Written = false;
        // ";"-joined values of the saved entry, key first, and their columns.
        std::string Values;
        std::string Columns;
        // The card id the editor leaves in the modifier (a new card's IDKA).
        int CardId = -1;  // -1: unchanged
    };

    // Installs the entry-editor hook for the object's life.
    RecordingModifiers();
    ~RecordingModifiers();
    RecordingModifiers(const RecordingModifiers&) = delete;
    RecordingModifiers& operator=(const RecordingModifiers&) = delete;

    // What the editor does for a call; unassigned: nothing saved. It may throw.
    std::function<Saved(const Call&)> OnModify;
    const std::vector<Call>& Calls() const { return FCalls; }
    // Modifiers made and freed so far.
    int Made() const { return FMade; }
    int Freed() const { return FFreed; }

private:
    friend class TRecordingModifier;
    std::vector<Call> FCalls;
    int FMade = 0;
    int FFreed = 0;
    TCallModifyCiselnikHook FPrevious;
};

}  // namespace testkit
