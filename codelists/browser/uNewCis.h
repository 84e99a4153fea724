#pragma once
// The two shared fronts of the code-list engine that every code-list edit
// and grid column forwards to: a front owns the browser window while it is
// open, sizes and places it, runs it modally and hands back the pick; it
// passes list operations to the environment and runs the entry editors
// through the hook that their subsystem fills at the program's start.

#include "Classes.h"
#include "Messages.h"
#include "uCfgDef.h"

#include <functional>
#include <memory>
#include <string>

class TCiselnik;
class TCiselnikEnvironment;
class TWinControl;
class TfZobrazeniCiselnikuA;

// Runs the entry editor of one code list.
class TCallModifyCiselnik : public TObject {
public:
    ~TCallModifyCiselnik() override = default;
    // ";"-joined values of the entry saved last, key first, and their columns.
    virtual void GetResultValues(std::string& Text) = 0;
    virtual void GetResultColumns(std::string& Text) = 0;
    // Mode 0 new, 1 change, 2 delete, 3 detail, 4 new entry for a typed
    // code; true when something was saved.
    virtual bool Modify(const std::string& Key, int Mode, int Year, bool ConfirmDelete) = 0;

    // The stock card to open; after a new card is saved, the new card's IDKA.
    int CardId = 0;
};

// Filled by the entry editors' start; empty: no list has an editor.
using TCallModifyCiselnikHook =
    std::function<void(std::unique_ptr<TCallModifyCiselnik>& Modifier, TCiselnik* Descriptor)>;
extern TCallModifyCiselnikHook CallModifyCiselnikHook;
// The modifier the hook makes, or none when the hook is empty.
std::unique_ptr<TCallModifyCiselnik> CreateModifyCiselnik(TCiselnik* Descriptor);

class TKelNewCiselnik : public TObject {
public:
    TKelNewCiselnik() = default;
    // Clears its flags; the browser belongs to its owner form.
    ~TKelNewCiselnik() override;
    TKelNewCiselnik(const TKelNewCiselnik&) = delete;
    TKelNewCiselnik& operator=(const TKelNewCiselnik&) = delete;

    // EKel 21011 with the cause chained when the window cannot be made.
    bool CreateBrowser(TCiselnik* ADescriptor);
    // EKel 21131 when no browser was created; nothing while it is shown.
    void Execute(HWND CallerHandle, Byte& NotFound, Byte& ResultKind, std::string& Code);
    bool CloseBrowser();
    void SizeBrowser(HWND CallerHandle);
    void SetCaption(const std::string& Text);
    bool LocateCode(const std::string& Value, bool Prefix, TCiselnik* ADescriptor, bool UseKeyColumn);
    bool IsBrowserShown() const { return Shown != 0; }
    bool ModifyEntry(const std::string& Key, int Mode, TCiselnik* ADescriptor, int Year, Byte ConfirmDelete);
    // EKel 21021 with the cause chained.
    void LookupValue(TCiselnik* ADescriptor, const std::string& Value, const std::string& Column,
                     bool FirstRowWhenMissing, std::string& Result);
    void GetSelectedAtmd(std::string& Atmd);
    int GetSelectedCardId();
    void SetCurrentCode(const std::string& Code);
    void SetCallerEdit(TWinControl* Edit);
    void SetLocateText(const std::string& Text);

    // Forwards to the environment: 21140, 21206, 21207 without one.
    void SetYear(int Year);
    void SetCompany(int Company);
    void SetAddressSeries(const std::string& RA);
    void SetStockSeries(const std::string& RS);
    void GetAddressSeries(std::string& RA);
    void GetStockSeries(std::string& RS);
    int GetYear();
    void InvalidateList(TCiselnik* ADescriptor);
    void CloseAllLists();
    void OpenList(TCiselnik* ADescriptor);
    int GetRecordCount(TCiselnik* ADescriptor);
    void GetCardSearchExpression(TCiselnik* ADescriptor, std::string& Text);
    void SetConfigContext(PIDG CfgParam, int Module, const std::string& DE, int RR, const std::string& RD,
                          const std::string& OP);
    bool IsArchivedCode(const std::string& Value);
    // EKel 21283 with the cause chained when the value cannot be read.
    void ApplyConfiguredOptions(PIDG CfgParam, int Module, const std::string& DE, int RR, const std::string& RD,
                                const std::string& OP, TCiselnik* ADescriptor);

    TfZobrazeniCiselnikuA* Browser() const { return FBrowser.Get(); }

    TCiselnik* Descriptor = nullptr;
    std::string ResultValues;
    std::string ResultColumns;
    Byte Shown = 0;
    Byte Created = 0;
    std::string CurrentCode;

private:
    // The window belongs to the form that was active at its making, which
    // may free it first: the handle reads null then.
    TComponentRef<TfZobrazeniCiselnikuA> FBrowser;
};

// The two shared fronts, each made on first use.
TKelNewCiselnik* GetKelNewCiselnik();
TKelNewCiselnik* GetKelNewCiselnikSecondary();
// The program's end frees both.
void FreeKelNewCiselnikFronts();
