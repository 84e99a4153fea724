// The screen and the application objects of the class library.
#include "Forms.h"

#include "Cp1250.h"
#include "Forms_p.h"
#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"
#include "WinActivate.h"
#include "WinSound.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <memory>
#include <unistd.h>

namespace {

TApplication& TheApplication() {
    static TApplication app(nullptr);
    return app;
}
TScreen& TheScreen() {
    static TScreen screen(nullptr);
    return screen;
}
// Holds the QApplication only when Initialize created it. If one existed already this stays empty,
// and Finalize then leaves that one alone.
std::unique_ptr<QApplication>& QtApp() {
    static std::unique_ptr<QApplication> app;
    return app;
}

}  // namespace

TApplication* Application = &TheApplication();
TScreen* Screen = &TheScreen();

// ---- TScreen ----

TWinControl* TScreen::ActiveControl() const { return FActiveForm ? FActiveForm->ActiveControl() : nullptr; }

int TScreen::Width() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

int TScreen::Height() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

TRect TScreen::WorkAreaRect() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? FromQRect(s->availableGeometry()) : Bounds(0, 0, 1024, 768);
}

void TScreen::SetCursor(TCursor cursor) {
    if (cursor == FCursor)
        return;
    FCursor = cursor;
    if (!QGuiApplication::instance())
        return;
    // Qt stacks override cursors, so the old ones are popped until none is left. At most one
    // remains after this call, and crDefault leaves none, which lets each widget show its own
    // cursor again.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (cursor != crDefault)
        QGuiApplication::setOverrideCursor(VclQtCursor(cursor));
}

void TScreen::AddForm(TCustomForm* form) {
    if (std::find(FForms.begin(), FForms.end(), form) == FForms.end())
        FForms.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
    if (FActiveForm == form)
        FActiveForm = nullptr;
}

// Moves the form to the front, so FForms runs from the last activated form back to those never
// activated. A form that was not added, or was already removed, is ignored and can't become
// active.
void TScreen::FormActivated(TCustomForm* form) {
    auto it = std::find(FForms.begin(), FForms.end(), form);
    if (it == FForms.end())
        return;
    FForms.erase(it);
    FForms.insert(FForms.begin(), form);
    FActiveForm = form;
}

void TScreen::FormDeactivated(TCustomForm* form) {
    if (FActiveForm == form)
        FActiveForm = nullptr;
}

// ---- TApplication ----

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
    // The title starts as the program's file name without folder and last extension:
    // /opt/app/edit.v2.bin gives edit.v2. If the path can't be read, it is empty.
    std::string exe = ExeName();
    std::size_t slash = exe.find_last_of("/\\");
    std::string name = slash == std::string::npos ? exe : exe.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    FTitle = dot == std::string::npos ? name : name.substr(0, dot);
}

TApplication::~TApplication() = default;

void TApplication::Initialize(int& argc, char** argv) {
    if (QtApp())
        return;
    if (!QApplication::instance())
        QtApp().reset(CreateVclQtApplication(argc, argv));
    InstallVclServices();
    InstallApplicationServices();
}

bool TApplication::Initialized() const { return QApplication::instance() != nullptr; }

void TApplication::Finalize() {
    // The order matters: components go while Qt still runs, since widgets can't outlive the
    // QApplication; then the services and the cached fonts, and the application object last.
    DestroyComponents();
    RemoveApplicationServices();
    RemoveVclServices();
    VclForgetFonts();
    QtApp().reset();
}

void TApplication::Run() {
    if (FMainForm && !FMainForm->Visible())
        FMainForm->Show();
    // exec can return without Terminate, for instance when Qt quits after the last window closes.
    // It is then entered again; only FTerminated, or the loss of the application object, ends Run.
    while (!FTerminated && QApplication::instance())
        QApplication::exec();
}

void TApplication::Terminate() {
    // The flag is set first so that Run doesn't start exec again once it returns; then the
    // registered modal loops are told to quit, and the main loop last.
    FTerminated = true;
    for (QEventLoop* loop : FModalLoops)
        loop->quit();
    if (QApplication::instance())
        QApplication::quit();
}

void TApplication::ProcessMessages() {
    if (QApplication::instance())
        QApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::HandleMessage() {
    if (!QApplication::instance())
        return;
    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (OnIdle) {
        bool done = true;
        OnIdle(this, done);
    }
}

void TApplication::HandleException(TObject* sender) {
    try {
        // Throws the exception being handled once more to learn its type, so this must be called
        // from inside a catch block; with none in flight the program ends in std::terminate.
        throw;
    } catch (const std::exception& e) {
        if (OnException)
            OnException(sender, e);
        else
            ShowException(e);
    } catch (...) {
        Exception unknown("Unknown exception");
        if (OnException)
            OnException(sender, unknown);
        else
            ShowException(unknown);
    }
}

void TApplication::ShowException(const std::exception& e) {
    std::string msg = e.what();
    // Adds a full stop when the last character sorts after '.', which letters and digits do and
    // '!' or ')' do not. The cast keeps bytes from 0x80 up, such as accented letters, from
    // counting as negative.
    if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.')
        msg += '.';
    TMessageBoxRequest request;
    request.Caption = FTitle;
    request.Text = msg;
    request.Kind = TMsgDlgType::mtError;
    request.Buttons = {TMsgDlgBtn::mbOK};
    request.DefaultButton = TMsgDlgBtn::mbOK;
    DialogService().ShowMessageBox(request);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
    TMessageBoxRequest request;
    request.Caption = caption;
    request.Text = text;
    // The low byte of the flags holds two fields: bits 4 to 7 choose the icon and bits 0 to 3 the
    // button set. Values not listed become mtCustom and a lone OK.
    switch (flags & 0xF0) {
    case MB_ICONERROR: request.Kind = TMsgDlgType::mtError; break;
    case MB_ICONQUESTION: request.Kind = TMsgDlgType::mtConfirmation; break;
    case MB_ICONWARNING: request.Kind = TMsgDlgType::mtWarning; break;
    case MB_ICONINFORMATION: request.Kind = TMsgDlgType::mtInformation; break;
    default: request.Kind = TMsgDlgType::mtCustom; break;
    }
    using B = TMsgDlgBtn;
    switch (flags & 0x0F) {
    case MB_OKCANCEL: request.Buttons = {B::mbOK, B::mbCancel}; break;
    case MB_ABORTRETRYIGNORE: request.Buttons = {B::mbAbort, B::mbRetry, B::mbIgnore}; break;
    case MB_YESNOCANCEL: request.Buttons = {B::mbYes, B::mbNo, B::mbCancel}; break;
    case MB_YESNO: request.Buttons = {B::mbYes, B::mbNo}; break;
    case MB_RETRYCANCEL: request.Buttons = {B::mbRetry, B::mbCancel}; break;
    default: request.Buttons = {B::mbOK}; break;
    }
    // The index is cut to the last button: MB_YESNO with MB_DEFBUTTON3 gives 2, min(2, 1) is 1,
    // and No is the default.
    std::size_t def = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    request.DefaultButton = request.Buttons[std::min(def, request.Buttons.size() - 1)];
    return DialogService().ShowMessageBox(request);
}

// The title stays the layer's own: given to Qt as the display name, it would
// be appended to every window's caption.
void TApplication::SetTitle(const std::string& title) { FTitle = title; }

namespace {

void ReapplyHints() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        Screen->Forms(i)->Perform(CM_PARENTSHOWHINTCHANGED);
}

}  // namespace

void TApplication::SetShowHint(bool on) {
    FShowHint = on;
    ReapplyHints();
}

void TApplication::SetHintHidePause(int ms) {
    FHintHidePause = ms;
    ReapplyHints();
}

std::string TApplication::ExeName() const {
    char buf[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    // Failure gives an empty path, and anything beyond 4095 bytes is cut off.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return text::Utf8ToCp1250Lossy(std::string(buf, static_cast<std::size_t>(n)));
}

void TApplication::Minimize() {
    if (FMainForm && FMainForm->Widget(VclKey))
        FMainForm->Widget(VclKey)->showMinimized();
}

void TApplication::Restore() {
    if (FMainForm && FMainForm->Widget(VclKey))
        FMainForm->Widget(VclKey)->showNormal();
}

void TApplication::BringToFront() {
    if (FMainForm && FMainForm->Widget(VclKey)) {
        RaiseWindow(FMainForm->Widget(VclKey));
        RequestActivation(FMainForm->Widget(VclKey));
    }
}

// Terminate calls every loop in this list, so a loop has to be unregistered before it is
// destroyed.
void TApplication::RegisterModalLoop(QEventLoop* loop) { FModalLoops.push_back(loop); }

void TApplication::UnregisterModalLoop(QEventLoop* loop) {
    FModalLoops.erase(std::remove(FModalLoops.begin(), FModalLoops.end(), loop), FModalLoops.end());
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // The main form may be destroyed before the application; clearing the pointer keeps Run,
    // Minimize and the rest from using it afterwards.
    if (operation == opRemove && component == FMainForm)
        FMainForm = nullptr;
}

void MessageBeep(UINT type) {
    if (!HearMessageBeep(type))
        QApplication::beep();
}
