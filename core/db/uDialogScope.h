#pragma once

class TForm;

// Frees the filter or sort dialog that a query took over from its owner's
// event, and clears the reference to it.
class TDialogScope {
public:
    explicit TDialogScope(TForm*& ADialog) : FDialog(ADialog) {}
    ~TDialogScope();
    TDialogScope(const TDialogScope&) = delete;
    TDialogScope& operator=(const TDialogScope&) = delete;

private:
    TForm*& FDialog;
};
