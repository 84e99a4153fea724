/*
 * Installs itself as the dialog service and puts the previous one back at the end, so nested
 * recorders must end in reverse order.
 */
#include "DialogRecorder.h"

namespace testkit {

DialogRecorder::DialogRecorder() : previous_(&DialogService()) { SetDialogService(this); }

DialogRecorder::~DialogRecorder() { SetDialogService(previous_); }

int DialogRecorder::ShowMessageBox(const TMessageBoxRequest& request) {
    boxes_.push_back(request);
    // Clear empties only the recorded boxes, so queued answers survive it.
    if (answers_.empty())
        return ModalResultOf(request.DefaultButton);
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace testkit
