#pragma once
// TGuptaMemoDavOpr, the memo of a batch correction, coloured as the
// batch-correction edit (cEdDavOp.h); its value is its lines, each ended by
// CR LF.

#include "Classes.h"
#include "StdCtrls.h"

#include <memory>
#include <string>

class TGuptaMemoDavOpr : public TMemo {
public:
    explicit TGuptaMemoDavOpr(TComponent* AOwner);
    ~TGuptaMemoDavOpr() override;

    void SetMode(Byte AMode);
    Byte Mode() const { return FMode; }
    const TStringList& SavedLines() const { return *FSavedLines; }
    void SetValue(const std::string& Value);
    std::string GetValue() const;
    void GetValueAndLength(int& Length, std::string& Value) const;

    bool ClearValue = false;

protected:
    void Change() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    bool LinesDifferFromSaved() const;

    std::unique_ptr<TStringList> FSavedLines;
    Byte FMode = 0;
};
