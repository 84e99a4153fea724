#pragma once
// Forms, the screen and the application.

#include "Controls.h"
#include "Dialogs.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

class TMainMenu;
class TMenuItem;
class QEventLoop;
class QMdiSubWindow;
struct TMdiClient;

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
    poMainFormCenter, poOwnerFormCenter
};
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TTileMode { tbHorizontal, tbVertical };
enum TFormStateItem { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateItem>;

// What WM_GETMINMAXINFO asks of a window, its LParam: the sizes it may be
// tracked to, outer sizes in pixels.
struct TMinMaxInfo {
    TPoint ptReserved;
    TPoint ptMaxSize;
    TPoint ptMaxPosition;
    TPoint ptMinTrackSize;
    TPoint ptMaxTrackSize;
};
using MINMAXINFO = TMinMaxInfo;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TShortCutEvent = std::function<void(TMessage& Msg, bool& Handled)>;

// Height of a caption bar and widths of window frames, as the layer counts a
// form's outer size.
inline constexpr int CaptionHeight = 20;
inline constexpr int ToolCaptionHeight = 16;
inline constexpr int FixedFrameWidth = 3;
inline constexpr int SizeFrameWidth = 4;
inline constexpr int MenuBarHeight = 20;

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    void AfterConstruction() override;
    void BeforeDestruction() override;

    void Show();
    void Hide() { SetVisible(false); }
    // Shows the form modally and returns its modal result.
    // EInvalidOperation for a visible or disabled form.
    virtual int ShowModal();
    void Close();
    virtual bool CloseQuery();
    // Frees the form once the messages now queued have run.
    void Release();
    void SetVisible(bool visible) override;

    int ModalResult() const { return FModalResult; }
    void SetModalResult(int result);
    TFormState FormState() const { return FFormState; }

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons icons);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle style);
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState state);
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool on) { FKeyPreview = on; }
    bool Scaled() const { return FScaled; }
    void SetScaled(bool on) { FScaled = on; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int ppi) { FPixelsPerInch = ppi; }
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* menu);
    bool Active() const { return FActive; }

    // An MDI form's children, the active one first (the order they were last
    // activated in); a child counts from its FormStyle on, during its
    // creation too.
    int MDIChildCount() const;
    TCustomForm* MDIChildren(int index) const;
    TCustomForm* ActiveMDIChild() const;
    // The top menu item that lists the open children after its own items.
    TMenuItem* WindowMenu() const { return FWindowMenu; }
    void SetWindowMenu(TMenuItem* item);
    TTileMode TileMode() const { return FTileMode; }
    void SetTileMode(TTileMode mode) { FTileMode = mode; }
    void Cascade();
    // tbHorizontal stacks the children, each as wide as the client area;
    // tbVertical sets them side by side.
    void Tile();
    // Minimized children in a row along the bottom of the client area.
    void ArrangeIcons();
    void Next();
    void Previous();
    // The MDI form an MDI child stands in, or null (then it is a window of
    // its own, as a child without an MDI main form is).
    TCustomForm* MDIParent() const { return FMdiParent; }

    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);
    // Makes control the focused control, telling exit and enter on the way.
    bool SetFocusedControl(TWinControl* control);
    void FocusControl(TWinControl* control);
    // Menu shortcuts and OnShortCut; true when the key was taken.
    virtual bool IsShortCut(Word key, TShiftState shift);
    void SetFocus() override;

    TCanvas* Canvas() const { return FCanvas.get(); }
    // The client area as a picture.
    TUniquePtr<TBitmap> GetFormImage();

    // The form's modal loop, for the layer.
    bool InModalLoop() const { return FModalLoop != nullptr; }
    // A control leaves the form: it is no longer active or focused.
    void ControlRemoved(TControl* control);

    void WndProc(TMessage& message) override;
    TRect NonClientInsets() const override;
    TPoint WidgetClientOffset(const TVclKey&) const override;
    void UpdateWidgetGeometry(const TVclKey&) override;
    // A window sized by code keeps within the tracking sizes that it answers
    // to WM_GETMINMAXINFO, as the window system holds it there (a dialog
    // frame excepted).
    void SetBounds(int left, int top, int width, int height) override;
    // The window was moved or sized from outside (the window manager).
    void WidgetMovedOrSized(const TVclKey&, int left, int top, int clientWidth, int clientHeight);
    void DoActivate(bool active);

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TShortCutEvent OnShortCut;

protected:
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& action);
    virtual void Activate();
    virtual void Deactivate();
    virtual void Paint();
    QWidget* CreateWidget(const TVclKey&) override;
    void InitWidget(const TVclKey&) override;
    void PaintHandler(const TVclKey&, QPainter* painter, const TRect& clip) override;
    void TextChanged() override;
    void VisibleChanged() override;
    void Notification(TComponent* component, TOperation operation) override;
    void AlignControls(TControl* control, TRect& rect) override;
    void ApplyWindowFlags(const TVclKey&);

private:
    friend struct TMdiClient;
    friend class TMainMenu;
    // MDI: joining and leaving the main form's client area, placing and
    // showing the sub-window, activation among the children.
    void MdiStyleChanged();
    void MdiCreateArea();
    void MdiJoin(TCustomForm* frame);
    void MdiHost();
    void MdiLeave(bool keepShown);
    void MdiDropChildren();
    bool MdiShowChild();
    void MdiPlaceChild();
    void MdiSyncBounds();
    void MdiActivateChild(TCustomForm* child);
    void MdiChildrenChanged();
    void MdiLayOut(const std::vector<QMdiSubWindow*>& subs, bool cascade);
    int MenuBarSpace() const;
    TMinMaxInfo TrackingSizes();
    void ApplyTrackingSizes(QWidget* widget);
    bool Sizeable() const;
    bool KeepsTrackingSizes() const;
    void CloseModal();
    void EndModalClosing();
    void PlaceOnFirstShow();
    std::unique_ptr<TCanvas> FCanvas;
    int FModalResult = 0;
    TFormState FFormState;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TPosition FPosition = poDesigned;
    TFormStyle FFormStyle = fsNormal;
    TWindowState FWindowState = wsNormal;
    bool FKeyPreview = false;
    bool FScaled = true;
    int FPixelsPerInch = 96;
    bool FActive = false;
    bool FPlaced = false;
    TMainMenu* FMenu = nullptr;
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    int FFocusCount = 0;
    QEventLoop* FModalLoop = nullptr;
    bool FModalClosing = false;
    std::unique_ptr<TMdiClient> FMdi;  // an MDI form's client area and children
    TCustomForm* FMdiParent = nullptr;
    QMdiSubWindow* FSubWindow = nullptr;
    TMenuItem* FWindowMenu = nullptr;
    TTileMode FTileMode = tbHorizontal;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}
    int FormCount() const { return static_cast<int>(FForms.size()); }
    // The most recently activated form first.
    TCustomForm* Forms(int index) const { return FForms.at(static_cast<std::size_t>(index)); }
    int CustomFormCount() const { return FormCount(); }
    TCustomForm* CustomForms(int index) const { return Forms(index); }
    TCustomForm* ActiveForm() const { return FActiveForm; }
    TCustomForm* ActiveCustomForm() const { return FActiveForm; }
    TWinControl* ActiveControl() const;
    int Width() const;
    int Height() const;
    // The desktop without the panels of the window system.
    TRect WorkAreaRect() const;
    int WorkAreaWidth() const { return WorkAreaRect().Width(); }
    int WorkAreaHeight() const { return WorkAreaRect().Height(); }
    int PixelsPerInch() const { return 96; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);

    // Layer internals.
    void AddForm(TCustomForm* form);
    void RemoveForm(TCustomForm* form);
    void FormActivated(TCustomForm* form);
    void FormDeactivated(TCustomForm* form);

private:
    std::vector<TCustomForm*> FForms;
    TCustomForm* FActiveForm = nullptr;
    TCursor FCursor = crDefault;
};

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;

// MessageBox flags and answers.
inline constexpr UINT MB_OK = 0x00;
inline constexpr UINT MB_OKCANCEL = 0x01;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x02;
inline constexpr UINT MB_YESNOCANCEL = 0x03;
inline constexpr UINT MB_YESNO = 0x04;
inline constexpr UINT MB_RETRYCANCEL = 0x05;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONSTOP = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Starts the windowing system (once): Qt, the palette of the system
    // colours, the key tracker, the dialog service.
    void Initialize(int& argc, char** argv);
    bool Initialized() const;
    // Frees the forms and stops the windowing system.
    void Finalize();

    template <class T>
    void CreateForm(T*& reference) {
        reference = Create<T>(this);
        if (!FMainForm)
            FMainForm = reference;
    }
    // Shows the main form and runs the message loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // For a later message loop in the same process.
    void ResetTerminated() { FTerminated = false; }
    // Runs every message that waits, then returns.
    void ProcessMessages();
    // Waits for one message and runs it.
    void HandleMessage();

    // The default exception handler: OnException, else a message box. Call
    // inside a catch block.
    void HandleException(TObject* sender);
    void ShowException(const std::exception& e);
    int MessageBox(const std::string& text, const std::string& caption, UINT flags);

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& title);
    TCustomForm* MainForm() const { return FMainForm; }
    void SetMainForm(TCustomForm* form) { FMainForm = form; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool on);
    int HintPause() const { return FHintPause; }
    void SetHintPause(int ms) { FHintPause = ms; }
    int HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(int ms);
    std::string ExeName() const;
    void Minimize();
    void Restore();
    void BringToFront();

    TExceptionEvent OnException;
    TIdleEvent OnIdle;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    // Layer internals: modal loops end with Terminate.
    void RegisterModalLoop(QEventLoop* loop);
    void UnregisterModalLoop(QEventLoop* loop);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::string FTitle;
    TCustomForm* FMainForm = nullptr;
    bool FShowHint = true;
    int FHintPause = 500;
    int FHintHidePause = 2500;
    bool FTerminated = false;
    std::vector<QEventLoop*> FModalLoops;
};

extern TApplication* Application;
extern TScreen* Screen;

// Starts the application for main's lifetime and finalizes it at the end.
class TApplicationHost {
public:
    TApplicationHost(int& argc, char** argv) { Application->Initialize(argc, argv); }
    ~TApplicationHost() { Application->Finalize(); }
    TApplicationHost(const TApplicationHost&) = delete;
    TApplicationHost& operator=(const TApplicationHost&) = delete;
};

// The system's sound for an error or notice.
void MessageBeep(UINT type = 0);
