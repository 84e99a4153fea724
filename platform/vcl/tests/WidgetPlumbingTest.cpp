// Controls of the system derive from the class library's and see its VCL
// members only: the widget plumbing takes a key that they cannot make. The
// checks are compile-time; each control below asks from inside itself, where
// the protected members of its bases are within reach.

#include "Controls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <string>
#include <type_traits>

namespace {

// Asks whether braces alone can make a K, and gives false where they cannot instead of stopping
// the build. It stands beside the constructor trait because an aggregate may accept braces even
// when its default constructor is deleted.
template <class K>
concept Makeable = requires { K{}; };

static_assert(!std::is_default_constructible_v<TVclKey>, "only the layer makes a key");
static_assert(!Makeable<TVclKey>, "only the layer makes a key");
// Since a key cannot be copied, hooks are handed it by const reference, and a control that
// overrides a hook cannot store the key for later use.
static_assert(!std::is_copy_constructible_v<TVclKey>, "a key handed to a hook cannot be kept");

// Holds its checks as member templates, because access is judged from where an expression is
// written: inside this class the protected members of the bases count as reachable. The asserts
// pass the class itself as C, since a protected member may be used only through an object of the
// asking class or one derived from it. C has to be a template parameter, so that a failing
// expression makes the check false and not an error.
class TSystemControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

    // What a control that paints itself uses: these stay in reach.
    template <class C>
    static constexpr bool SeesVcl = requires(C& c, Word& key, char& ch, TMessage& m, TCreateParams& params) {
        // Nothing in a requires expression is run. The calls are only checked for name, access and
        // argument types, so no control, window or message needs to exist. One failing line makes
        // the whole check false.
        c.Paint();
        c.Canvas();
        c.KeyDown(key, TShiftState{});
        c.KeyPress(ch);
        c.WndProc(m);
        c.DefaultHandler(m);
        c.Perform(0u);
        c.CreateParams(params);
        c.NonClientInsets();
        c.ClientRect();
        c.Invalidate();
    };
    // The hooks are there for whoever holds a key; without one they cannot be named.
    template <class C>
    static constexpr bool ReachesWithKey = requires(C& c, const TVclKey& k, TMessage& m, const TCreateParams& p) {
        // Gives the negative checks below their meaning. It shows that these names exist and can
        // be reached with a key, so their keyless forms fail for want of the key and not because
        // of a wrong name or a private member.
        c.Widget(k);
        c.WidgetNeeded(k);
        c.WidgetClientOffset(k);
        c.UpdateWidgetGeometry(k);
        c.CreateWidget(k);
        c.InitWidget(k);
        c.PaintHandler(k, nullptr, TRect{});
        c.ApplyPalette(k);
        c.ApplyCreateParams(k, p);
        c.DoKeyDown(k, m);
        c.DoKeyPress(k, m);
        c.DoKeyUp(k, m);
    };
    // Each of the following checks calls one hook with its arguments but no key, and turns true as
    // soon as such a call compiles, for instance when an overload without the key or a default
    // argument is added. A check is also false when the name is gone, so a renamed hook must be
    // renamed here too.
    template <class C> static constexpr bool NamesWidget = requires(C& c) { c.Widget(); };
    template <class C> static constexpr bool NamesWidgetNeeded = requires(C& c) { c.WidgetNeeded(); };
    template <class C> static constexpr bool NamesWidgetClientOffset = requires(C& c) { c.WidgetClientOffset(); };
    template <class C> static constexpr bool NamesUpdateWidgetGeometry = requires(C& c) { c.UpdateWidgetGeometry(); };
    template <class C> static constexpr bool NamesCreateWidget = requires(C& c) { c.CreateWidget(); };
    template <class C> static constexpr bool NamesInitWidget = requires(C& c) { c.InitWidget(); };
    template <class C> static constexpr bool NamesDestroyWidget = requires(C& c) { c.DestroyWidget(); };
    // The key is left out and the other arguments stay, so the count and types match an overload
    // that had merely lost its key parameter. Calling it with no arguments at all would fail for
    // the wrong reason.
    template <class C>
    static constexpr bool NamesPaintHandler = requires(C& c) { c.PaintHandler(nullptr, TRect{}); };
    template <class C> static constexpr bool NamesApplyPalette = requires(C& c) { c.ApplyPalette(); };
    template <class C> static constexpr bool NamesApplyFont = requires(C& c) { c.ApplyFont(); };
    template <class C> static constexpr bool NamesApplyHint = requires(C& c) { c.ApplyHint(); };
    template <class C> static constexpr bool NamesApplyCursor = requires(C& c) { c.ApplyCursor(); };
    template <class C>
    static constexpr bool NamesApplyCreateParams = requires(C& c, const TCreateParams& p) { c.ApplyCreateParams(p); };
    template <class C> static constexpr bool NamesDoKeyDown = requires(C& c, TMessage& m) { c.DoKeyDown(m); };
    template <class C> static constexpr bool NamesDoKeyPress = requires(C& c, TMessage& m) { c.DoKeyPress(m); };
    template <class C> static constexpr bool NamesDoKeyUp = requires(C& c, TMessage& m) { c.DoKeyUp(m); };
    // Its canvas draws in VCL terms only.
    template <class C>
    static constexpr bool DrawsOnCanvas = requires(C& c) {
        // Empty rectangles and strings are enough here, as only the types are looked at.
        c.Canvas()->FillRect(TRect{});
        c.Canvas()->TextOut(0, 0, std::string());
        c.Canvas()->CanDraw();
    };
    // The counterpart of NamesPainter: the canvas gives out its painter to a caller with a key,
    // and the pair together shows that the key makes the difference.
    template <class C>
    static constexpr bool CanvasWithKey = requires(C& c, const TVclKey& k) { c.Canvas()->Painter(k); };
    template <class C> static constexpr bool NamesPainter = requires(C& c) { c.Canvas()->Painter(); };
    template <class C>
    static constexpr bool NamesBeginPaint = requires(C& c) { c.Canvas()->BeginPaint(nullptr, TRect{}); };
    template <class C> static constexpr bool NamesEndPaint = requires(C& c) { c.Canvas()->EndPaint(); };
    template <class C> static constexpr bool NamesAttachImage = requires(C& c) { c.Canvas()->AttachImage(nullptr); };
    template <class C>
    static constexpr bool NamesReleaseImagePainter = requires(C& c) { c.Canvas()->ReleaseImagePainter(); };
};

// The two positive asserts come first because the negative ones prove little without them: if the
// checks could not see protected members at all, every negative one would hold by itself. They
// stand after the class, where it is complete.
static_assert(TSystemControl::SeesVcl<TSystemControl>, "the checks see what a control may use");
static_assert(TSystemControl::ReachesWithKey<TSystemControl>, "the checks name the hooks as they are");
// From here each hook has an assert of its own, so a failed build names the one that became
// reachable without a key. A single check over all of them would stay false while even one call
// was still refused.
static_assert(!TSystemControl::NamesWidget<TSystemControl>);
static_assert(!TSystemControl::NamesWidgetNeeded<TSystemControl>);
static_assert(!TSystemControl::NamesWidgetClientOffset<TSystemControl>);
static_assert(!TSystemControl::NamesUpdateWidgetGeometry<TSystemControl>);
static_assert(!TSystemControl::NamesCreateWidget<TSystemControl>);
static_assert(!TSystemControl::NamesInitWidget<TSystemControl>);
static_assert(!TSystemControl::NamesDestroyWidget<TSystemControl>);
static_assert(!TSystemControl::NamesPaintHandler<TSystemControl>);
static_assert(!TSystemControl::NamesApplyPalette<TSystemControl>);
static_assert(!TSystemControl::NamesApplyFont<TSystemControl>);
static_assert(!TSystemControl::NamesApplyHint<TSystemControl>);
static_assert(!TSystemControl::NamesApplyCursor<TSystemControl>);
static_assert(!TSystemControl::NamesApplyCreateParams<TSystemControl>);
static_assert(!TSystemControl::NamesDoKeyDown<TSystemControl>);
static_assert(!TSystemControl::NamesDoKeyPress<TSystemControl>);
static_assert(!TSystemControl::NamesDoKeyUp<TSystemControl>);
// The same pattern for the canvas: plain drawing and the keyed painter must compile, while the
// calls that start, end or redirect painting must not.
static_assert(TSystemControl::DrawsOnCanvas<TSystemControl>);
static_assert(TSystemControl::CanvasWithKey<TSystemControl>);
static_assert(!TSystemControl::NamesPainter<TSystemControl>);
static_assert(!TSystemControl::NamesBeginPaint<TSystemControl>);
static_assert(!TSystemControl::NamesEndPaint<TSystemControl>);
static_assert(!TSystemControl::NamesAttachImage<TSystemControl>);
static_assert(!TSystemControl::NamesReleaseImagePainter<TSystemControl>);

// A module window, as the system's forms derive from TForm.
class TSystemForm : public TForm {
public:
    using TForm::TForm;

    // Asks again from a class derived from TForm, where access can differ from a plain control: if
    // TForm declares a member anew, its declaration hides the inherited one and its access is the
    // one that counts.
    template <class C>
    static constexpr bool SeesVcl = requires(C& c, TCloseAction& action) {
        c.Paint();
        c.Canvas();
        c.DoClose(action);
        c.Activate();
        c.ShowModal();
        c.NonClientInsets();
    };
    template <class C>
    static constexpr bool ReachesWithKey = requires(C& c, const TVclKey& k) {
        // The figures only stand for the four integers of the call and are never used as a
        // position or size.
        c.WidgetMovedOrSized(k, 0, 0, 10, 10);
        c.ApplyWindowFlags(k);
    };
    // Its menu in VCL terms; the Qt bar and actions behind it need a key.
    template <class C>
    static constexpr bool SeesMenu = requires(C& c) {
        // Items(0) is not evaluated, so no menu with a first item is needed. The line only shows
        // that an item can be reached and its caption read in VCL terms.
        c.Menu()->Items()->Count();
        c.Menu()->Items()->Items(0)->Caption();
        c.Menu()->Items()->Items(0)->Click();
    };
    template <class C>
    static constexpr bool MenuWithKey = requires(C& c, const TVclKey& k) {
        // Both the bar of the menu and the action of an item are asked for in one check, so it
        // fails if either stops accepting a key.
        c.Menu()->Bar(k);
        c.Menu()->Items()->Action(k);
    };
    template <class C> static constexpr bool NamesMenuBar = requires(C& c) { c.Menu()->Bar(); };
    template <class C> static constexpr bool NamesItemAction = requires(C& c) { c.Menu()->Items()->Action(); };
    // Setting the action is checked apart from reading it, since a keyless setter would let a
    // control put a Qt object of its own behind an item.
    template <class C>
    static constexpr bool NamesSetItemAction = requires(C& c) { c.Menu()->Items()->SetAction(nullptr); };
    template <class C>
    static constexpr bool NamesWidgetMovedOrSized = requires(C& c) { c.WidgetMovedOrSized(0, 0, 10, 10); };
    template <class C> static constexpr bool NamesApplyWindowFlags = requires(C& c) { c.ApplyWindowFlags(); };
    // These three were also checked for TSystemControl. They are repeated because a form class
    // that declares them again could open them to its descendants even while the base keeps them
    // closed.
    template <class C> static constexpr bool NamesCreateWidget = requires(C& c) { c.CreateWidget(); };
    template <class C> static constexpr bool NamesWidgetClientOffset = requires(C& c) { c.WidgetClientOffset(); };
    template <class C>
    static constexpr bool NamesPaintHandler = requires(C& c) { c.PaintHandler(nullptr, TRect{}); };
};

static_assert(TSystemForm::SeesVcl<TSystemForm>, "the checks see what a form may use");
static_assert(TSystemForm::ReachesWithKey<TSystemForm>);
static_assert(!TSystemForm::NamesWidgetMovedOrSized<TSystemForm>);
// The menu has to stay usable without a key, so this assert guards against closing too much, just
// as the negative ones below guard against closing too little.
static_assert(TSystemForm::SeesMenu<TSystemForm>);
static_assert(TSystemForm::MenuWithKey<TSystemForm>);
static_assert(!TSystemForm::NamesMenuBar<TSystemForm>);
static_assert(!TSystemForm::NamesItemAction<TSystemForm>);
static_assert(!TSystemForm::NamesSetItemAction<TSystemForm>);
static_assert(!TSystemForm::NamesApplyWindowFlags<TSystemForm>);
static_assert(!TSystemForm::NamesCreateWidget<TSystemForm>);
static_assert(!TSystemForm::NamesWidgetClientOffset<TSystemForm>);
static_assert(!TSystemForm::NamesPaintHandler<TSystemForm>);

// The edits, lists and combo boxes the system's controls derive from.
class TSystemEdit : public TEdit {
public:
    using TEdit::TEdit;

    // The text is passed as a named string, so the check holds whether Cased takes it by value or
    // by reference.
    template <class C>
    static constexpr bool SeesVcl = requires(C& c, std::string& text) {
        c.Change();
        c.Cased(text);
        c.PaintUnfocused(nullptr);
        c.SelectAll();
    };
    template <class C>
    static constexpr bool ReachesWithKey = requires(C& c, const TVclKey& k, std::string& text) {
        c.WidgetTextChanged(k, text);
    };
    template <class C>
    static constexpr bool NamesWidgetTextChanged = requires(C& c, std::string& text) { c.WidgetTextChanged(text); };
};

class TSystemListBox : public TListBox {
public:
    using TListBox::TListBox;

    // DrawItem is what an owner-drawn list overrides, so it must be reachable from a derived
    // class. DrawItemFor, checked next with one more argument in front, must not be.
    template <class C>
    static constexpr bool SeesVcl = requires(C& c) { c.DrawItem(0, TRect{}, TOwnerDrawState{}); };
    template <class C>
    static constexpr bool NamesDrawItemFor =
        requires(C& c) { c.DrawItemFor(nullptr, 0, TRect{}, TOwnerDrawState{}); };
};

class TSystemComboBox : public TComboBox {
public:
    using TComboBox::TComboBox;

    template <class C>
    static constexpr bool SeesVcl = requires(C& c) {
        c.Change();
        c.Select();
    };
    // Covers the selection and the drop-down hooks with a key. The checks after it call the hooks
    // without one, each by itself, so that one opened by mistake is not masked by the others.
    template <class C>
    static constexpr bool ReachesWithKey = requires(C& c, const TVclKey& k) {
        c.WidgetSelected(k, 0);
        c.WidgetDropDown(k);
    };
    template <class C> static constexpr bool NamesWidgetSelected = requires(C& c) { c.WidgetSelected(0); };
    template <class C>
    static constexpr bool NamesWidgetTextEdited = requires(C& c, const std::string& text) { c.WidgetTextEdited(text); };
    template <class C> static constexpr bool NamesWidgetDropDown = requires(C& c) { c.WidgetDropDown(); };
    template <class C> static constexpr bool NamesWidgetCloseUp = requires(C& c) { c.WidgetCloseUp(); };
};

// As with the control and the form, the positive asserts show that the derived class reaches what
// it needs, and the negative ones that the way the widget reports text, selection and list changes
// stays closed to it.
static_assert(TSystemEdit::SeesVcl<TSystemEdit>);
static_assert(TSystemEdit::ReachesWithKey<TSystemEdit>);
static_assert(!TSystemEdit::NamesWidgetTextChanged<TSystemEdit>);
static_assert(TSystemListBox::SeesVcl<TSystemListBox>);
static_assert(!TSystemListBox::NamesDrawItemFor<TSystemListBox>);
static_assert(TSystemComboBox::SeesVcl<TSystemComboBox>);
static_assert(TSystemComboBox::ReachesWithKey<TSystemComboBox>);
static_assert(!TSystemComboBox::NamesWidgetSelected<TSystemComboBox>);
static_assert(!TSystemComboBox::NamesWidgetTextEdited<TSystemComboBox>);
static_assert(!TSystemComboBox::NamesWidgetDropDown<TSystemComboBox>);
static_assert(!TSystemComboBox::NamesWidgetCloseUp<TSystemComboBox>);

}  // namespace
