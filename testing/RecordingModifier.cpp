/*
 * Puts a hook in place that hands out recording modifiers instead of real entry editors. Each
 * Modify call is added to the recorder's list and then answered by the test's OnModify; the answer
 * is kept in the modifier for GetResultValues and GetResultColumns. The hook and the modifiers
 * refer to the recorder itself, so it must outlive every modifier made.
 */
#include "RecordingModifier.h"

#include "uTCiseln.h"

namespace testkit {

class TRecordingModifier final : public TCallModifyCiselnik {
public:
    TRecordingModifier(RecordingModifiers& Recorder, TCiselnik* Descriptor) : R(Recorder), FDescriptor(Descriptor) {
        ++R.FMade;
    }
    ~TRecordingModifier() override { ++R.FFreed; }

    void GetResultValues(std::string& Text) override { Text = FSaved.Values; }
    void GetResultColumns(std::string& Text) override { Text = FSaved.Columns; }
    bool Modify(const std::string& Key, int Mode, int Year, bool ConfirmDelete) override {
        RecordingModifiers::Call call{FDescriptor ? FDescriptor->TableCode() : std::string(),
                                      Key,
                                      Mode,
                                      Year,
                                      ConfirmDelete,
                                      CardId,
                                      FDescriptor ? FDescriptor->ValidDate() : 0};
        // Listed before the script runs, so a call whose script throws is still recorded.
        R.FCalls.push_back(call);
        // Emptied first, so that without a script, or when it throws, no values of an earlier call
        // remain.
        FSaved = {};
        if (R.OnModify)
            FSaved = R.OnModify(call);
        if (FSaved.CardId != -1)
            CardId = FSaved.CardId;
        return FSaved.Written;
    }

private:
    RecordingModifiers& R;
    TCiselnik* FDescriptor;
    RecordingModifiers::Saved FSaved;
};

RecordingModifiers::RecordingModifiers() : FPrevious(CallModifyCiselnikHook) {
    CallModifyCiselnikHook = [this](std::unique_ptr<TCallModifyCiselnik>& Modifier, TCiselnik* Descriptor) {
        Modifier = std::make_unique<TRecordingModifier>(*this, Descriptor);
    };
}

// Recorders that overlap must end in reverse order, or a hook of a dead one comes back.
RecordingModifiers::~RecordingModifiers() { CallModifyCiselnikHook = FPrevious; }

}  // namespace testkit
