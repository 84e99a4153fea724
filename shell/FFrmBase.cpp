/*
 * Gives module windows their shared life cycle, menus, work context and message answers. The
 * constructors set defaults and wire the events; FormCreate then scales the form, composes the
 * menu and, when level 11 is granted, restores the position, links the code-list button and may
 * read the address series. Window messages asking for the year, company or series reach virtual
 * getters through WndProc, so a descendant changes an answer by overriding one method. The year
 * and series are kept per window after the first reading. The global menu factory must be set
 * before a window with a menu is built.
 */
#include "FFrmBase.h"

#include "CGuptaEd.h"
#include "DataEntryMessages.h"
#include "Grids__gcolumn.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "KelScreen.h"
#include "KelSpeedButton.h"
#include "Menus.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "uAppStart.h"
#include "uBridge.h"
#include "uCfgDef_params.h"
#include "uHelp.h"
#include "uModuleWindows.h"
#include "uShellMessages.h"
#include "uTCiseln.h"

#include <algorithm>
#include <cstring>

TMenuBuilderFactory MenuBuilderFactory;
TConfigScreenProc ConfigScreenHook;
TSalePriceLookupProc SalePriceLookupHook;

namespace {

// The level the gated services of module windows need.
bool AtLevel(std::int8_t N) { return AppStart().IsLevel(N); }

// Texts of the confirmation of an unsaved row.
const char* const RowNotSavedText = "Řádek není uložen. Uložit ?";
const char* const DropChangesText = "Stornovat provedené změny ?";

}  // namespace

TFrmBase::TFrmBase(TComponent* AOwner, Word AIdm) : TForm(AOwner), FIdm(AIdm) { WireResource(); }

TFrmBase::TFrmBase(TComponent* AOwner, Word AIdm, NoScaleTag) : TForm(AOwner), FIdm(AIdm) {
    // FormCreate reads this flag, so it is set before the events are wired.
    NoScale = true;
    WireResource();
}

TFrmBase::~TFrmBase() {
    // The builder goes before the form's own components.
    if (FMenuBuilder) {
        TKelMenuBuilder* builder = FMenuBuilder;
        // Cleared before Free, so code that runs during the release finds no builder instead of a
        // dying one.
        FMenuBuilder = nullptr;
        builder->Free();
    }
}

// The defaults of the base form's resource, which descendants inherit.
void TFrmBase::WireResource() {
    SetCaption("FrmBase");
    SetBounds(Left(), Top(), 401, 241);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    SetKeyPreview(true);
    SetPosition(poDefaultPosOnly);
    SetPixelsPerInch(96);
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
    OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
}

void TFrmBase::FormCreate(TObject*) {
    // Only enlarges: a screen of 72 pixels per inch scales the form by 96/72, that is 4/3, and one
    // of 96 or more leaves it alone.
    if (!NoScale && Screen->PixelsPerInch() < 96)
        ScaleBy(96, Screen->PixelsPerInch());
    if (!Menu() && FormStyle() == fsMDIChild) {
        // Remembered apart from Menu(), because BuildMenu may put the composed menu in its place
        // and FormDestroy must still free this one.
        FOwnMainMenu = Create<TMainMenu>(this);
        SetMenu(FOwnMainMenu);
    }
    BuildMenu();
    if (AtLevel(11)) {
        RestoreWindowPos();
        AttachFirstCodeListButton();
        if (!GetQUERY_DISABLED()) {
            std::string ra;
            ReadRA(ra);
        }
    }
}

void TFrmBase::FormShow(TObject*) {}

void TFrmBase::FormClose(TObject*, TCloseAction&) {}

void TFrmBase::FormDestroy(TObject*) {
    SaveWindowPos();
    if (FOwnMainMenu) {
        // The form lets go of its menu first, so that it never points to a freed one.
        SetMenu(nullptr);
        TMainMenu* menu = FOwnMainMenu;
        FOwnMainMenu = nullptr;
        menu->Free();
    }
}

// The first paint while the window is visible or minimized: once.
void TFrmBase::Paint() {
    TForm::Paint();
    if (FPainted || !(Showing() || WindowState() == wsMinimized))
        return;
    // Set before the calls below, so a repaint that they cause does not run the first-paint work
    // again.
    FPainted = true;
    Invalidate();
    AfterFirstPaint();
    ApplyDeferredMaximize();
}

// ---- menus ----

void TFrmBase::BuildMenu() {
    // 98 stands for no menu: it is the default here and in GetMenuKind, and it skips the
    // composition.
    Byte kind = 98;
    GetMenuKind(kind);
    if (kind != 98) {
        // The builder is made once and used again when BuildMenu is called later.
        if (!FMenuBuilder) {
            if (!MenuBuilderFactory)
                throw EKel(20218);
            FMenuBuilder = MenuBuilderFactory(this);
        }
        FMenuBuilder->OnClick = [this](TObject* Sender, TItemType Item) { MenuClick(Sender, Item); };
        SetMenu(FMenuBuilder->ComposeMenu(kind));
        if (kind == 6) {
            MenuItemByType(static_cast<TItemType>(ItemPduVy))->OnClick = [this](TObject* Sender) {
                MenuPduVyClick(Sender);
            };
            MenuItemByType(static_cast<TItemType>(ItemPduUzaverky))->OnClick = [this](TObject* Sender) {
                MenuPduUzaverkyClick(Sender);
            };
        }
    }
    // Only the MDI main form merges child menus, and it needs a builder to find the item they are
    // merged at.
    if (FormStyle() == fsMDIForm && FMenuBuilder)
        MergeChildMenus(this, FMenuBuilder->FindItem(static_cast<TItemType>(ItemOkno)));
}

TMenuItem* TFrmBase::MenuItemByType(TItemType Item) {
    // There is no builder before BuildMenu has run, nor after it when the menu kind was 98.
    if (!FMenuBuilder)
        throw EKel(20218);
    return FMenuBuilder->FindItem(Item);
}

void TFrmBase::AttachFirstCodeListButton() {
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* button = dynamic_cast<TKelSpeedButton*>(Components(i));
        // Only the first button with click mode 1, in component order, is linked; any further ones
        // are left alone.
        if (button && button->ClickMode() == 1) {
            AttachCodeListButton(button);
            return;
        }
    }
}

// The controls of the form whose column kind has a code list get the button
// as their list's linked control: they enable it on entering and disable it
// on leaving, so that it is enabled only in a code-list field.
void TFrmBase::AttachCodeListButton(TKelSpeedButton* Button) {
    FCodeListButton = Button;
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* component = Components(i);
        if (auto* edit = dynamic_cast<TGuptaEdit*>(component)) {
            if (edit->HasCodeList)
                edit->Ciselnik().SetLinkedControl(Button);
        } else if (auto* column = dynamic_cast<TGridGColumn*>(component)) {
            // A column may be marked as having a code list and still carry no list object, hence
            // the second test.
            if (column->HasCodeList && column->Ciselnik())
                column->Ciselnik()->SetLinkedControl(Button);
        }
    }
}

// ---- the work context ----

int TFrmBase::GetYear() {
    // 0 marks a year not read yet; later calls return the stored one without asking the
    // configuration.
    if (FYear == 0)
        FYear = Config()->GetAccountingYear();
    return FYear;
}

int TFrmBase::ShortYear() {
    const std::string text = std::to_string(GetYear());
    // Takes the third and fourth digits: 2007 gives "07" and so 7. A year of fewer than four
    // digits gives 0.
    return text.size() >= 4 ? std::stoi(text.substr(2, 2)) : 0;
}

void TFrmBase::SetRA(const std::string& S) {
    // An empty series is refused as well, so this cannot put the window back to the unread state.
    if (S.size() != 2)
        throw EKel(20160);
    FRA = S;
}

void TFrmBase::SetRS(const std::string& S) {
    if (S.size() != 2)
        throw EKel(20161);
    FRS = S;
}

void TFrmBase::ReadRA(std::string& S) {
    // A series given through SetRA wins, since the configuration is asked only while FRA is empty.
    // The series and its display name are read together.
    if (FRA.empty()) {
        Config()->GetAddressSeries(FRA);
        FRAText = Config()->AddressSeriesName();
    }
    S = FRA;
}

void TFrmBase::ReadRS(std::string& S) {
    if (FRS.empty()) {
        Config()->GetStockSeries(FRS);
        FRSText = Config()->StockSeriesName();
    }
    S = FRS;
}

int TFrmBase::GetShortYear() { return ShortYear(); }
int TFrmBase::GetSB() { return Config()->GetCompanyId(); }
void TFrmBase::GetRA(std::string& S) { ReadRA(S); }
void TFrmBase::GetRS(std::string& S) { ReadRS(S); }

// ---- hooks with defaults ----

void TFrmBase::MenuPduVyClick(TObject*) {}
void TFrmBase::MenuPduUzaverkyClick(TObject*) {}
// True means the caller may go on; ConfirmChange passes this answer on after a Yes, so an override
// returns false when saving fails.
bool TFrmBase::SavePendingChanges() { return true; }
void TFrmBase::ConfigChanged(TParamChanged) {}
void TFrmBase::BarcodeRead(const std::string&) {}
void TFrmBase::AfterFirstPaint() {}
void TFrmBase::GetAuxTexts(std::string& Text1, std::string& Text2) {
    Text1.clear();
    Text2.clear();
}
void TFrmBase::GetAuxText(std::string& Text) { Text.clear(); }
void TFrmBase::GetConfigScreenParams(int&, std::string&, int&, std::string&, std::string&, TConfigScreenChanged&) {}
void TFrmBase::GetConfigScreenParamsEx(int&, std::string&, int&, std::array<std::string, 6>&,
                                       TConfigScreenChanged&) {}
void TFrmBase::GetHelpIdm(int& HelpIdm) { HelpIdm = 0; }
void TFrmBase::CancelAction() {}
void TFrmBase::OkAction() {}
void TFrmBase::GetMenuKind(Byte& Kind) { Kind = 98; }
void TFrmBase::MenuClick(TObject*, TItemType) {}

void TFrmBase::BroadcastToControls(TMessage& Message) {
    std::vector<TWinControl*> controls;
    GetTabOrderList(controls);
    for (TWinControl* control : controls)
        control->Perform(Message.Msg, Message.WParam, Message.LParam);
}

int TFrmBase::ShowConfigScreen() {
    if (!AtLevel(11))
        return 0;
    int groupId = 0;
    std::string de;
    int year = -1;
    std::array<std::string, 6> texts;
    TConfigScreenChanged onChanged;
    // Both hooks fill the same variables, and the extended one runs second, so it sees and can
    // replace what the first one set. A descendant needs to override only one of them.
    GetConfigScreenParams(groupId, de, year, texts[0], texts[1], onChanged);
    GetConfigScreenParamsEx(groupId, de, year, texts, onChanged);
    // A group left at 0 means that this window has no configuration screen.
    if (groupId == 0 || !ConfigScreenHook)
        return 0;
    return ConfigScreenHook(groupId, de, year, texts, onChanged);
}

void TFrmBase::ShowHelp() {
    int helpIdm = 0;
    GetHelpIdm(helpIdm);
    if (helpIdm > 0)
        ShowHelpContext(helpIdm);
}

bool TFrmBase::ConfirmChange(TGuptaQuery* Query, Word Mode, const std::string& Text) {
    // True lets the caller continue. Without a row being inserted or updated there is nothing to
    // lose, so no question is asked.
    if (!AtLevel(11) || !Query || (Query->WorkStatus != wsInsert && Query->WorkStatus != wsUpdate))
        return true;
    // Mode 1 offers saving: Yes continues only if SavePendingChanges succeeds, No continues
    // without saving, and Cancel stops the caller.
    if (Mode == 1) {
        const int answer = ShowMessageDlg(Text + " -> " + RowNotSavedText, "", TMsgDlgType::mtConfirmation, 3,
                                          {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel});
        if (answer == mrYes)
            return SavePendingChanges();
        return answer == mrNo;
    }
    // Modes 0 and 2 offer only to drop the changes, and anything but Yes stops the caller. Other
    // modes continue without a question.
    if (Mode == 0 || Mode == 2)
        return ShowMessageDlg(Text + " -> " + DropChangesText, "", TMsgDlgType::mtConfirmation, 2,
                              {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes;
    return true;
}

bool TFrmBase::CheckMdiChildren() {
    // One child that answers 1 is enough to refuse; the remaining children are then not asked.
    for (int i = MDIChildCount() - 1; i >= 0; --i)
        if (MDIChildren(i)->Perform(WM_QUERYBUSY, 0, 0) == 1)
            return false;
    return true;
}

// ---- messages ----

void TFrmBase::CopySeries(TMessage& Message, const std::string& Series) {
    // The sender passes its buffer in LParam and the buffer's size, terminator included, in
    // WParam.
    char* buffer = reinterpret_cast<char*>(Message.LParam);
    const std::size_t size = static_cast<std::size_t>(Message.WParam);
    if (!buffer || size == 0)
        return;
    // One byte is kept for the terminator: a two-character series needs a size of 3, and a size of
    // 2 yields only its first character.
    const std::size_t n = std::min(Series.size(), size - 1);
    std::memcpy(buffer, Series.data(), n);
    buffer[n] = '\0';
}

void TFrmBase::WheelLines(TMessage& Message) {
    // Any other WParam leaves Result as the sender set it.
    if (Message.WParam != 0)
        return;
    Message.Result = AtLevel(11) ? CfgGetInteger(&IDG636, 0, "", -1, "", "") : 65536;
}

void TFrmBase::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETWHEELLINES: WheelLines(Message); return;
    case WM_GETCODELISTINT1: Message.Result = GetShortYear(); return;
    case WM_GETCODELISTINT2:
        // A failure is the answer 0 after the application showed it, as in
        // any window procedure.
        Message.Result = 0;
        try {
            Message.Result = GetSB();
        } catch (...) {
            Application->HandleException(this);
        }
        return;
    case WM_GETCODELISTSTR1: {
        std::string ra;
        GetRA(ra);
        CopySeries(Message, ra);
        return;
    }
    case WM_GETCODELISTSTR2: {
        std::string rs;
        GetRS(rs);
        CopySeries(Message, rs);
        return;
    }
    case WM_GETMINMAXINFO:
        // The inherited handling comes first, so that it cannot overwrite the minimum size entered
        // below.
        TForm::WndProc(Message);
        // The floor of the window's size, while it is seen.
        if (Visible()) {
            int minHeight = 0, minWidth = 0;
            GetMinSize(minHeight, minWidth);
            reinterpret_cast<TMinMaxInfo*>(Message.LParam)->ptMinTrackSize = {minWidth, minHeight};
        }
        return;
    case CM_DIALOGKEY:
        // GetKeyState is negative while a key is held, so this applies to Tab without Alt. When
        // the active control keeps Tab (9), the answer 1 and the early return stop the form from
        // moving the focus.
        if (Message.WParam == VK_TAB && GetKeyState(VK_MENU) >= 0 && ControlKeepsKey(9)) {
            Message.Result = 1;
            return;
        }
        break;
    }
    TForm::WndProc(Message);
}

bool TFrmBase::ControlKeepsKey(WPARAM WParam) {
    TWinControl* control = ActiveControl();
    // The control decides by its answer to WM_KEEPKEY; with no active control, no key is kept.
    return control && control->Perform(WM_KEEPKEY, WParam, 0) != 0;
}

// ---- module windows of the process ----

bool IsIdmWindowOpen(Word Idm) {
    TCustomForm* main = Application->MainForm();
    if (!main)
        return false;
    for (int i = 0; i < main->MDIChildCount(); ++i) {
        auto* form = dynamic_cast<TFrmBase*>(main->MDIChildren(i));
        if (!form)
            throw EConfigError(20149);
        if (form->Idm() == Idm)
            return true;
    }
    return false;
}

void ResendActiveModuleWindowSize() {
    if (!Application || !Application->MainForm())
        return;
    // The cast gives null both for no active child and for one that is not a module window, and
    // then nothing is resent.
    if (auto* child = dynamic_cast<TFrmBase*>(Application->MainForm()->ActiveMDIChild()))
        child->ResendSize();
}

void InitializeModuleWindows() {
    // Only stores function addresses, so this can run before the main form exists.
    ConfigChangedHook = &NotifyModuleWindows;
    IdmWindowOpenFunc = &IsIdmWindowOpen;
    BarcodeReadHook = &BarcodeToActiveWindow;
}
