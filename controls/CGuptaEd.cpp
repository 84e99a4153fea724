// The data-bound edit: its column kind, its data source, its typing and its
// value as a number or a date. Its unfocused painting is in CGuptaEd_paint.cpp.
#include "CGuptaEd.h"

#include "CGDataS.h"
#include "CQueryZ.h"
#include "CodeListSetup.h"
#include "Conversions.h"
#include "DataEntryMessages.h"
#include "Forms.h"
#include "Dialogs.h"
#include "KelConvert.h"
#include "KelDates.h"
#include "StdCtrls.h"
#include "uTypeCheck.h"

#include <filesystem>

namespace {

const std::string LineBreak = "\n\r";

// What the time completion reads and writes of the edit.
class TEditTimeAccess final : public TTimeEditAccess {
public:
    explicit TEditTimeAccess(TCustomEdit& Edit) : FEdit(Edit) {}
    std::string GetText() const override { return FEdit.GetText(); }
    void SetText(const std::string& Text) override { FEdit.SetText(Text); }
    int GetSelStart() const override { return FEdit.SelStart(); }
    void SetSelStart(int Position) override { FEdit.SetSelStart(Position); }
    void SelectAll() override { FEdit.SelectAll(); }

private:
    TCustomEdit& FEdit;
};

}  // namespace

// False covers two cases, an unchanged kind, which is silent, and an unknown one, which shows a
// message. Callers treat both alike and change nothing.
bool NewActionCodeInfo(TActionCode Kind, TActionCode Current, const std::string& ComponentName,
                       TActionCodeInfo& Info) {
    if (Kind == Current)
        return false;
    if (GetActionCodeInfo(Kind, Info))
        return true;
    // The second path is ActionCodeTable.inc in the same directory as the list file.
    const std::string table =
        std::filesystem::path(ActionCodeListFile()).replace_filename("ActionCodeTable.inc").string();
    ShowMessage("Hodnota " + ComponentName + ".ActionCode  - nenalezena !" + LineBreak +
                "Je nutné ji zapsat do souboru:" + LineBreak + ActionCodeListFile() + " nebo" + LineBreak + table);
    return false;
}

// Bound refers to the control's own pointer, so the switch is complete on return. A null Source
// only unlinks. The source is handed the address of Link, so a control has to unlink before its
// Link goes.
void RelinkDataSource(TComponent* Client, TDataSourceLinkRec& Link, TGuptaDataSource*& Bound,
                      TGuptaDataSource* Source) {
    // Setting the same source again must not add the link a second time.
    if (Source == Bound)
        return;
    if (Bound) {
        // A data source being freed is told of last, its own parts gone:
        // it has let its clients go, and nothing may be called in it.
        if (!Bound->ComponentState().Contains(csDestroying))
            Bound->RemoveLink(&Link);
        Bound->RemoveFreeNotification(Client);
    }
    Bound = Source;
    if (Source) {
        Source->AddLink(&Link);
        Source->FreeNotification(Client);
    }
}

// Description becomes the code list's title, not the control's, just as in
// TGuptaEdit::SetActionCode. Length, letter case and alignment are not taken over.
void TShownColumnKind::TakeKind(const TActionCodeInfo& Info) {
    InputKind = Info.CharClass;
    HasCodeList = Info.HasCodeList;
    CodeListTitle = Info.Description;
    Title = Info.Title;
    FieldName = Info.FieldName;
    Required = Info.Required;
    DisplayFormat = Info.DisplayFormat;
    DataKind = Info.DataType;
}

void TrackHot(TControl* Control, const TMessage& Message, bool& Hot, const THotQueryEvent& OnHotQuery) {
    // Without a handler the control never lights up here. The handler gets Hot by reference and
    // may leave it as it is; the repaint follows either way.
    if (Message.Msg == CM_MOUSEENTER && OnHotQuery) {
        OnHotQuery(Control, Hot);
        Control->Invalidate();
    } else if (Message.Msg == CM_MOUSELEAVE && Hot) {
        Hot = false;
        Control->Invalidate();
    }
}

// OnAfterFetch sees the raw column text, before any date formatting, so a handler that changes a
// date must leave something FormatValueByType can read. When the result is false, Text is
// untouched.
bool FetchedFieldText(TGuptaDataSource* Source, const std::string& FieldName, const TAfterFetchEvent& OnAfterFetch,
                      TDataType Kind, const std::string& DisplayFormat, std::string& Text) {
    if (!Source || !Source->Query() || FieldName.empty())
        return false;
    Text = Source->Query()->FieldByName(FieldName).GetAsString();
    if (OnAfterFetch)
        OnAfterFetch(FieldName, Text);
    if (Kind == dtDate)
        Text = FormatValueByType(DisplayFormat, Text, dtDate);
    return true;
}

// The link's callbacks capture this and call the virtual handlers, so a derived edit changes its
// reaction to the source by overriding them.
TGuptaEdit::TGuptaEdit(TComponent* AOwner) : TCisEdit(AOwner) {
    Link.StateChanged = [this](TObject* Sender) { StateChanged(Sender); };
    Link.ClearValues = [this](TObject* Sender) { ClearField(Sender); };
    Link.RowFetched = [this](TObject* Sender) { ShowField(Sender); };
    Link.ColumnsDescribed = [this](TObject* Sender) { BindField(Sender); };
    Link.CollectValues = [this](TObject* Sender) { CollectField(Sender); };
}

// Unlinks while Link is still alive; otherwise the source would keep a pointer into a destroyed
// edit.
TGuptaEdit::~TGuptaEdit() { SetDataSource(nullptr); }

// ---- the column kind ----

void TGuptaEdit::SetActionCode(TActionCode Kind) {
    TActionCodeInfo info;
    // On false the edit keeps all its settings, FActionCode included, so setting an unknown kind
    // again shows the message again.
    if (!NewActionCodeInfo(Kind, FActionCode, Name(), info))
        return;
    FActionCode = Kind;
    InputKind = info.CharClass;
    SetCharCase(info.CharCase);
    SetDataKind(info.DataType);
    SetDisplayFormat(info.DisplayFormat);
    Required = info.Required;
    FieldName = info.FieldName;
    SetMaxLength(info.MaxLength);
    Title = info.Title;
    CodeListTitle = info.Description;
    HasCodeList = info.HasCodeList;
    Alignment = info.Alignment;
    // A secret is never shown as typed.
    if (ActionCodeHidesInput(Kind))
        SetPasswordChar('*');
    if (HasCodeList)
        SetupCodeList(Kind);
}

// The label is watched so that Notification can drop the pointer if it is freed first. The caption
// is copied from Title once, at this call; a Title set later does not reach the label from here.
void TGuptaEdit::SetTitleLabel(TCustomLabel* Label) {
    if (FTitleLabel)
        FTitleLabel->RemoveFreeNotification(this);
    FTitleLabel = Label;
    if (Label) {
        Label->FreeNotification(this);
        Label->SetCaption(Title);
    }
}

// Naming the edit also empties it, so a text has to be set after the name.
void TGuptaEdit::SetName(const std::string& NewName) {
    TCisEdit::SetName(NewName);
    SetText("");
}

// ---- the data source ----

void TGuptaEdit::SetDataSource(TGuptaDataSource* Source) { RelinkDataSource(this, Link, FDataSource, Source); }

void TGuptaEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TCisEdit::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // Goes through RelinkDataSource, which sees that the source is being destroyed and makes no
    // RemoveLink call on it.
    if (AComponent == FDataSource)
        SetDataSource(nullptr);
    if (AComponent == FTitleLabel)
        FTitleLabel = nullptr;
}

void TGuptaEdit::StateChanged(TObject*) {}

void TGuptaEdit::ClearField(TObject*) { SetText(""); }

void TGuptaEdit::BindField(TObject*) {
    if (!FDataSource || !FDataSource->Query() || FieldName.empty())
        return;
    TGuptaColumn& column = FDataSource->Query()->FieldByName(FieldName);
    // A length of 0 means none was set, and the column's buffer size fills in. A length from the
    // column kind is kept, whereas the data kind below is replaced by the column's.
    if (MaxLength() == 0)
        SetMaxLength(column.BufferSize);
    SetDataKind(column.DataType);
}

void TGuptaEdit::ShowField(TObject*) {
    if (!FDataSource || !FDataSource->Query() || FieldName.empty())
        return;
    FDataSource->Query()->FieldByName(FieldName);
    // Clears the mark left by typing in an earlier row, which CollectField would otherwise take
    // for a change.
    SetModified(false);
    std::string value;
    FetchedFieldText(FDataSource, FieldName, OnAfterFetch, DataKind(), DisplayFormat(), value);
    SetText(value);
}

void TGuptaEdit::CollectField(TObject*) {
    // A read-only edit hands over its text only while ReadOnlyLock is set.
    if (ReadOnly() && !ReadOnlyLock())
        return;
    // Untouched text is left out of the update unless AlwayAddUpdateData asks for it.
    if (!Modified() && !AlwayAddUpdateData)
        return;
    if (!FDataSource || !FDataSource->Query())
        return;
    std::string value = GetText();
    // The handler's version is put into the edit first and the text is read back from there, so
    // the query gets what the edit shows.
    if (OnBeforePost) {
        OnBeforePost(FieldName, value);
        SetText(value);
    }
    FDataSource->Query()->AddUpdateValue(GetText(), FieldName, DataKind());
}

// ---- the value as a number or a date ----

double TGuptaEdit::AsFloat() const {
    const std::string text = GetText();
    return text.empty() ? 0 : StrToFloat(text);
}

void TGuptaEdit::SetAsFloat(double Value) {
    // Text that already converts to Value keeps its spelling instead of being rewritten in
    // FloatToText's form. SetAsInteger does the same.
    if (StrToFloatSafe(GetText()) != Value)
        SetText(FloatToText(Value));
}

int TGuptaEdit::AsInteger() const {
    const std::string text = GetText();
    return text.empty() ? 0 : StrToInt(text);
}

void TGuptaEdit::SetAsInteger(int Value) {
    if (StrToIntSafe(GetText()) != Value)
        SetText(IntToText(Value));
}

TDateTime TGuptaEdit::AsDate() const { return TextToDate(GetText()); }

// ---- typing ----

void TGuptaEdit::KeyPress(char& Key) {
    // The base class sees the key first. Each later step may set Key to 0, which swallows it, and
    // the date and time check gets only what is left.
    TCisEdit::KeyPress(Key);
    if (Key == '\n' || Key == '\r' || Key == 27)
        Key = 0;
    // Control characters such as backspace skip the type check. The cast keeps characters above
    // 127 from counting as negative where char is signed.
    if (static_cast<unsigned char>(Key) >= 32 && !IsCharValidForType(Key, DataKind()))
        Key = 0;
    if (Key != 0)
        RefuseImpossibleKey(Key);
}

void TGuptaEdit::RefuseImpossibleKey(char& Key) {
    if ((DataKind() != dtDate && DataKind() != dtTime) || DisplayFormat().empty())
        return;
    // Backspace lifts the refusal here, even when there is nothing to delete and no Change
    // follows.
    if (Key == '\b') {
        FTypingRefused = false;
        return;
    }
    if (static_cast<unsigned char>(Key) < 32)
        return;
    // Typed over a selection or before the end, the text is left to the check.
    const std::string text = GetText();
    if (SelLength() > 0 || SelStart() != static_cast<int>(text.size()))
        return;
    // At full length the key is passed on unjudged, without a beep and without starting a refusal.
    if (MaxLength() > 0 && static_cast<int>(text.size()) >= MaxLength())
        return;
    // An earlier refusal outweighs the check: if '5' after "3" was refused, a '1' is refused too,
    // even where "31" would be possible.
    if (!FTypingRefused && KeyPossible(text, Key))
        return;
    Key = 0;
    FTypingRefused = true;
    MessageBeep(0);
}

bool TGuptaEdit::KeyPossible(const std::string& Text, char Key) const {
    // A time is judged as the whole text with the key appended; a date needs its format and the
    // leniency setting as well.
    if (DataKind() == dtTime)
        return IsPossibleTimeEditText(Text + Key);
    return IsPossibleDateKey(DisplayFormat(), Text, Key, LenientDates);
}

void TGuptaEdit::CompleteTyped() {
    std::string text = GetText();
    if (DataKind() == dtDate) {
        // With the caret before the end, the user is correcting inside the date, and completing it
        // would rewrite the text under the caret.
        if (static_cast<int>(text.size()) > SelStart())
            return;
        if (!NormalizeDateEditText(DisplayFormat(), static_cast<int>(text.size()), text, LenientDates))
            return;
        if (text != GetText())
            SetText(text);
        // The caret goes behind any characters just added, so the next key continues the date and
        // is completed in turn.
        SetSelStart(static_cast<int>(text.size()));
        // A full date is selected whole, so the next key starts a new one. With MaxLength 0 no
        // non-empty text gets here.
        if (static_cast<int>(text.size()) == MaxLength())
            SelectAll();
    } else if (DataKind() == dtTime) {
        TEditTimeAccess access(*this);
        NormalizeTimeEditText(access, DisplayFormat(), MaxLength());
    }
    if (InputKind == 24) {
        // Read again, because the completion above may have changed the text.
        text = GetText();
        // Typing "1234567" gives "123456/7" with the caret at 8. Only the seventh character at the
        // end triggers this; a longer text or one that already has a slash stays as it is.
        if (text.size() == 7 && SelStart() == 7 && text.find('/') == std::string::npos) {
            SetText(text.substr(0, 6) + "/" + text.substr(6));
            SetSelStart(static_cast<int>(GetText().size()));
        }
    }
}

void TGuptaEdit::Change() {
    // A refused key changes nothing: what changed the text took it back.
    FTypingRefused = false;
    // Completion comes before the inherited Change, which therefore runs with the completed text
    // in place.
    CompleteTyped();
    TCisEdit::Change();
}

// ---- messages ----

void TGuptaEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_EXIT:
        TCisEdit::WndProc(Message);
        // Losing the focus switches to the formatted look, which differs from the editing look
        // when the value is not left-aligned or a handler alters it. The base class handles the
        // exit first, so the repaint follows it.
        if ((Alignment != taLeftJustify || OnBeforeWriteText) && !IsMasked())
            Invalidate();
        return;
    }
    TrackHot(this, Message, Hot, OnHotQuery);
    TCisEdit::WndProc(Message);
}
