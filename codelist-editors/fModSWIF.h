#pragma once
// The entry editor of the banks (SWIFT, NSK): the domestic bank code and the
// SWIFT code together are the key; at least one of them is filled, and
// neither may be in the list already when an entry is made.

#include "fModCodeName.h"

class TFrmModifySWIFT : public TFrmModifyCodeName {
public:
    // Opened from a field that holds a SWIFT code (the descriptor's
    // SwiftFlag), the key is no bank code: the editor starts without one,
    // the SWIFT code typed there in edSWIFT.
    TFrmModifySWIFT(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    void FormShow(TObject* Sender) override;

    TLabel* Label3 = nullptr;
    TGuptaEdit* edSWIFT = nullptr;
    // The SWIFT part of the key of the entry opened.
    std::string OpenedSwift;

protected:
    void BuildRow(std::vector<std::string>& Columns, std::vector<std::string>& Values) override;
    bool InputAccepted() override;
    bool InsertAccepted() override;
    bool InsertEntry(const std::vector<std::string>& Columns, const std::vector<std::string>& Values) override;
    void LoadRow(const std::string& Table) override;

private:
    // True when a row of the column holds the text: told, focused.
    bool Taken(const std::string& Column, TGuptaEdit* Edit, const std::string& Message);
};
