#pragma once
// Replaces the dialog service for the life of the object: records every box
// and answers with the queued results, or with the box's default button.

#include "Dialogs.h"

#include <deque>
#include <vector>

namespace testkit {

class DialogRecorder final : public IDialogService {
public:
    DialogRecorder();
    ~DialogRecorder() override;
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    // Queues the answer to the next box.
    void Answer(int modalResult) { answers_.push_back(modalResult); }
    const std::vector<TMessageBoxRequest>& Boxes() const { return boxes_; }
    void Clear() { boxes_.clear(); }

    int ShowMessageBox(const TMessageBoxRequest& request) override;

private:
    IDialogService* previous_;
    std::deque<int> answers_;
    std::vector<TMessageBoxRequest> boxes_;
};

}  // namespace testkit
