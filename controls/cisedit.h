#pragma once
// TCisEdit, the one-line masked edit of the data-entry forms whose value is a
// code of a code list: it filters what is typed or pasted by its input kind,
// checks the finished value (required, of its data type, in the list, the
// form's own checks), opens the code-list browser and takes the pick over,
// offers to create a missing code through the entry editors, and answers
// the forms' window messages about its keys, its value and its list.

#include "CodeListEvents.h"
#include "CodeListLookup.h"
#include "FillCiselnik.h"
#include "KelLook.h"
#include "Mask.h"
#include "uDataType.h"

#include <functional>
#include <memory>
#include <string>

class TCiselnik;
class TClipboard;

using TBeforeValidate = std::function<void(TObject* Sender, std::string& sTest)>;

class TCisEdit : public TCustomMaskEdit, public TCodeListOwner, public TLockableEdit {
public:
    explicit TCisEdit(TComponent* AOwner);
    ~TCisEdit() override;

    // The text without leading and trailing blanks.
    virtual std::string NormalizeText(const std::string& Text);
    // The full check of a value the user leaves: it may open the browser,
    // offer a new code, show a bubble or a warning.
    virtual bool IsValid(const std::string& Text);

    void OpenCodeList();
    // The engine's value of the column for the key (the edit's own text
    // with UseOwnText); "Není připojen číselník" and empty without a list.
    std::string LookupValue(const std::string& Key, const std::string& Column, bool UseOwnText, bool Flag);
    // The light check: no browser, no bubble.
    bool IsValidValue(const std::string& Text);
    // The next use reads the list again.
    void PrepareCodeList();
    bool IsCodeListActive();
    void SetDataKind(TDataType Kind);
    void SetDisplayFormat(const std::string& Format);
    void GetCodeListCondition(std::string& Condition);
    void ShowBubble(Byte Kind);
    void SetCodeListEnabled(bool Value);
    void SetReadOnlyLock(bool Value);
    // The column kind's code list: the descriptor filled and the lookup made;
    // a kind without a set-up is told in a message box.
    void SetupCodeList(TActionCode Kind);
    // The browser dialog; the pick becomes the text.
    void ShowCodeList();

    // The code list is there and switched on.
    bool CodeListOn() const { return CiselnikMain != nullptr && CodeListEnabled; }
    TDataType DataKind() const { return FDataKind; }
    const std::string& DisplayFormat() const { return FDisplayFormat; }
    bool ReadOnlyLock() const { return FReadOnlyLock; }
    TCodeListLookup* Lookup() const { return CiselnikMain; }

    // TCodeListOwner
    TCiselnik& Ciselnik() override { return *FCiselnik; }
    bool IsDesigning() const override;
    bool HasLookup() const override { return CiselnikMain != nullptr; }
    void CreateLookup(bool Secondary) override;

    // TLockableEdit
    bool PermanentReadOnly() const override { return FReadOnlyLock; }
    bool DataBound() const override { return false; }

    bool LenientDates = false;
    std::string FocusText;
    std::string EnteredText;
    bool NotFound = false;
    bool CodeListButtonDown = false;
    bool SkipTypingCheck = false;
    bool Required = false;
    bool EnterPressed = false;
    bool Entered = false;
    Word CodeListKind = 0;
    TEventValidate OnValidate;
    TEventValidateOk OnValidateOk;
    TEventBeforeShowCiselnik OnBeforeShowCiselnik;
    TEventSetBeforeCiselnik OnSetBeforeCiselnik;
    TEventInitADorIDKA OnInitADorIDKA;
    TEventCloseCiselnik OnCloseCiselnik;
    TEventGetCfgParams OnGetCfgParams;
    TBeforeValidate OnBeforeValidate;
    bool CodeListEnabled = true;
    bool OpenedByCheck = false;
    std::string CodeListTitle;
    bool TextLock = false;
    TEventValidate OnValidateLocked;
    std::string InitValue;
    bool HasCodeList = false;
    Byte InputKind = 0;
    bool BubbleHints = true;
    TCiselnikResult CodeListResult = crESC;
    bool CheckFutureDate = false;
    int SelectedCardId = 0;
    std::string SelectedKey;
    bool InCodeList = false;
    bool PickGuard = false;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void Change() override;
    void DblClick() override;
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The text differs from the one the user entered the edit with.
    bool TextChanged_() const { return GetText() != EnteredText; }
    void PassFormContext();
    void ApplyCodeListConfig();
    // True: the list is not to be used now.
    bool BeforeCodeList(bool IsValidating);
    bool CheckTypedText();
    bool IsInList(const std::string& Text, bool SkipBreak);
    bool OfferNewCode();

    TCodeListLookup* CiselnikMain = nullptr;

private:
    void KeepKey(TMessage& Message);
    void CodeListEnter();
    void CodeListExit();
    void SetCompanionEnabled(bool Enabled);

    std::unique_ptr<TCiselnik> FCiselnik;
    TDataType FDataKind = dtString;
    std::string FDisplayFormat;
    bool FReadOnlyLock = false;
};
