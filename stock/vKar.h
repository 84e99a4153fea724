#pragma once
// TvKar, the card frame: every shown field of one stock card, read-only;
// suitable as the list frame's row-change receiver.

#include "ExtCtrls.h"
#include "uKarEdits.h"

#include <memory>
#include <string>

class TForm;
class TqrWrk;

class TvKar : public TPanel {
public:
    explicit TvKar(TComponent* AOwner);
    ~TvKar() override;

    // The series into its edit; all edits read-only in the frame's colour.
    void Init();
    // Empties the edits and shows the card when IDKA > 0.
    void CardChanged(const std::string& RS, int IDKA);
    void ShowCard(int IDKA);

    TCardEdits Edits;
    std::string RS;
    TForm* HostForm = nullptr;

private:
    std::unique_ptr<TqrWrk> FWork;
};
