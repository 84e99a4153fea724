#pragma once
// TFrmBase, the base form of every module window: its screen number, the
// keyboard conventions, the main menu of its menu kind, the work context
// (year, company, address and stock series) answered by window messages,
// the hooks for OK, Cancel, help, the configuration screen, change notices,
// bar codes and the first paint, scaling, the minimum size and the memory of
// the window's position.

#include "Forms.h"
#include "cConfigScreen.h"
#include "uCfgDef.h"
#include "uMenuBuilder.h"

#include <array>
#include <functional>
#include <string>

class TGuptaQuery;
class TKelSpeedButton;
class TMainMenu;
class TMenuItem;

class TFrmBase : public TForm {
public:
    // Stores the screen number, then makes the form (OnCreate runs FormCreate).
    TFrmBase(TComponent* AOwner, Word AIdm);
    ~TFrmBase() override;
    // Made as with CreateIdm, but FormCreate does not scale.
    struct NoScaleTag {};
    TFrmBase(TComponent* AOwner, Word AIdm, NoScaleTag);

    // The window's own configuration scope: DE, RR, RD, OP of its values.
    std::string CfgDE;
    std::string CfgRD;
    std::string CfgOP;
    PIDG PosDescriptor = nullptr;
    int CfgRR = 0;

    Word Idm() const { return FIdm; }
    TKelMenuBuilder* MenuBuilder() const { return FMenuBuilder; }
    bool Painted() const { return FPainted; }
    const std::string& RAText() const { return FRAText; }
    const std::string& RSText() const { return FRSText; }
    // Ctrl+K and Ctrl+S do nothing while set.
    bool HotKeysOff = false;
    bool NoScale = false;

    // ---- the virtual operations of module windows ----
    virtual void SetDefaultBounds();
    virtual void RestoreWindowPos();
    virtual void SaveWindowPos();
    virtual void MenuPduVyClick(TObject* Sender);
    virtual void MenuPduUzaverkyClick(TObject* Sender);
    virtual void GetMinSize(int& MinHeight, int& MinWidth);
    virtual bool CanNavigate(Word Key);
    virtual bool SavePendingChanges();
    virtual int GetShortYear();
    virtual int GetSB();
    virtual void GetRA(std::string& S);
    virtual void GetRS(std::string& S);
    virtual bool CheckMdiChildren();
    virtual bool ConfirmChange(TGuptaQuery* Query, Word Mode, const std::string& Text);
    virtual void ConfigChanged(TParamChanged Kind);
    virtual void BarcodeRead(const std::string& Code);
    virtual void BroadcastToControls(TMessage& Message);
    virtual int ShowConfigScreen();
    virtual void ShowHelp();
    virtual void AfterFirstPaint();
    virtual void GetAuxTexts(std::string& Text1, std::string& Text2);
    virtual void GetAuxText(std::string& Text);
    virtual void GetConfigScreenParams(int& GroupId, std::string& DE, int& Year, std::string& Text1,
                                       std::string& Text2, TConfigScreenChanged& OnChanged);
    virtual void GetConfigScreenParamsEx(int& GroupId, std::string& DE, int& Year,
                                         std::array<std::string, 6>& Texts, TConfigScreenChanged& OnChanged);
    virtual void GetHelpIdm(int& HelpIdm);
    virtual void GetPosOptions(bool& Enabled, int& Id);
    virtual void CancelAction();
    virtual void OkAction();
    virtual void GetMenuKind(Byte& Kind);
    virtual void MenuClick(TObject* Sender, TItemType Item);

    // ---- menus and code-list buttons ----
    void BuildMenu();
    // EKel 20218 when the form has no menu builder.
    TMenuItem* MenuItemByType(TItemType Item);
    void AttachFirstCodeListButton();
    void AttachCodeListButton(TKelSpeedButton* Button);
    TKelSpeedButton* CodeListButton() const { return FCodeListButton; }

    // ---- the work context ----
    int GetYear();
    int ShortYear();
    // EKel 20160 / 20161 unless the series has two characters.
    void SetRA(const std::string& S);
    void SetRS(const std::string& S);
    void ReadRA(std::string& S);
    void ReadRS(std::string& S);

    // ---- position and size ----
    PIDG GetPosDescriptor();
    void ApplyDeferredMaximize();
    void ResendSize();
    void KeepNormalBounds();
    bool AnyMdiChildMaximized();
    int NormalLeft() const { return FNormalLeft; }
    int NormalTop() const { return FNormalTop; }
    int NormalWidth() const { return FNormalWidth; }
    int NormalHeight() const { return FNormalHeight; }
    bool DeferredMaximize() const { return FDeferredMaximize; }

    // ---- keys ----
    void SelectTabSheet(int Index);
    void SalePriceHotKey();
    void OpenCalculator();
    static TFrmBase* FindCalculatorForm();

    // The published handlers of the form's resource.
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;

private:
    void WireResource();
    bool ControlKeepsKey(WPARAM WParam);
    void CopySeries(TMessage& Message, const std::string& Series);
    void WheelLines(TMessage& Message);

    Word FIdm = 0;
    std::string FRA;
    int FYear = 0;
    std::string FRS;
    TKelMenuBuilder* FMenuBuilder = nullptr;
    bool FPainted = false;
    std::string FRAText;
    std::string FRSText;
    TMainMenu* FOwnMainMenu = nullptr;
    int FNormalLeft = 0;
    int FNormalTop = 0;
    int FNormalWidth = 0;
    int FNormalHeight = 0;
    bool FDeferredMaximize = false;
    TKelSpeedButton* FCodeListButton = nullptr;
};

// Whether an MDI child of the main form with that screen number is open;
// false without a main form; EConfigError 20149 for an MDI child that is no
// module window.
bool IsIdmWindowOpen(Word Idm);

// Runs the configuration screen of a configuration group with its scope
// (Texts: RD, OP, RA, RS, TPDK, UN); the configuration screens' start points
// it at the configuration object's screen registry. Empty: no group has a
// screen, and nothing runs.
using TConfigScreenProc = std::function<int(int GroupId, const std::string& DE, int Year,
                                            const std::array<std::string, 6>& Texts,
                                            const TConfigScreenChanged& OnChanged)>;
extern TConfigScreenProc ConfigScreenHook;

// What Ctrl+S opens after its gates and the two rights checks: the
// sale-price lookup window, filled by the warehouse at the program's start.
// Empty: Ctrl+S opens nothing.
using TSalePriceLookupProc = std::function<void(TFrmBase* Form)>;
extern TSalePriceLookupProc SalePriceLookupHook;

// The module windows' part of the program's start: change notices and bar
// codes of the configuration store reach the open module windows.
void InitializeModuleWindows();

// A modal dialog over a maximised module window leaves its layout stale: the
// main form's active module window resends its size.
void ResendActiveModuleWindowSize();
