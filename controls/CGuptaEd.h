#pragma once
// TGuptaEdit, the edit the entry forms place for a database column: a
// code-list edit that takes everything about its column from its column
// kind, shows the column of a data source's current row, clears itself with
// the source, hands its text back when the query collects values, completes
// dates and times while they are typed, and paints its value formatted and
// aligned while it does not have the focus.

#include "ActionCode.h"
#include "DateTime.h"
#include "cisedit.h"
#include "uQueryDf.h"

#include <functional>
#include <string>

class TCanvas;
class TCustomLabel;
class TGuptaDataSource;

using TBefWriteText = std::function<void(TObject* Sender, TCanvas* ACanvas, std::string& DrawText)>;
using THotQueryEvent = std::function<void(TObject* Sender, bool& Hot)>;

// The dictionary's entry for a control's new column kind: false when Kind is
// the control's Current one, or when the dictionary does not know it (which
// is told, and the control keeps its settings).
bool NewActionCodeInfo(TActionCode Kind, TActionCode Current, const std::string& ComponentName,
                       TActionCodeInfo& Info);

// What the data-bound controls share with their data source: the link record
// moved from the old source to the new one, which tells the client when it
// goes; and the text of the bound column of the row just fetched (OnAfterFetch
// may change it, a date is formatted), false without a source, a query or a
// column name.
void RelinkDataSource(TComponent* Client, TDataSourceLinkRec& Link, TGuptaDataSource*& Bound,
                      TGuptaDataSource* Source);
bool FetchedFieldText(TGuptaDataSource* Source, const std::string& FieldName, const TAfterFetchEvent& OnAfterFetch,
                      TDataType Kind, const std::string& DisplayFormat, std::string& Text);

// The value as a control of Width shows it: formatted by its type, all its
// digits; Clipped is set for a number too wide for the control, which is
// then drawn from its start and cut at the control's edge.
std::string FittedValueText(const std::string& Text, const std::string& Format, TDataType Kind, int Width,
                            TCanvas* Canvas, bool& Clipped);

// The unfocused look of a data-bound edit or text: the value formatted by
// its type, aligned inside the border's margins, too wide numbers from their
// start.
struct TValuePaint {
    TAlignment Alignment = taLeftJustify;
    std::string DisplayFormat;
    TDataType DataKind = dtString;
    bool Hot = false;
    // Hot gives exactly underlined instead of adding the underline.
    bool HotOnlyUnderline = false;
    char PasswordChar = 0;
    TBefWriteText OnBeforeWriteText;
};
void PaintValueText(TCustomEdit* Edit, TCanvas* Canvas, const TValuePaint& Look);

// What the read-only controls of a column (label, text) keep of its column
// kind; TakeKind copies what both take alike.
struct TShownColumnKind {
    std::string FieldName;
    std::string DisplayFormat;
    TBeforePostEvent OnBeforePost;
    TAfterFetchEvent OnAfterFetch;
    bool Required = false;
    std::string Title = "Unknown";
    std::string CodeListTitle;
    TBefWriteText OnBeforeWriteText;
    bool HasCodeList = false;
    Byte InputKind = 0;
    TDataType DataKind = dtString;

    void TakeKind(const TActionCodeInfo& Info);
};

// The hot look of a data-bound control: on entering, the form's OnHotQuery
// decides whether it lights up; leaving puts it out. Other messages pass.
void TrackHot(TControl* Control, const TMessage& Message, bool& Hot, const THotQueryEvent& OnHotQuery);

class TGuptaEdit : public TCisEdit {
public:
    explicit TGuptaEdit(TComponent* AOwner);
    ~TGuptaEdit() override;

    TActionCode ActionCode() const { return FActionCode; }
    virtual void SetActionCode(TActionCode Kind);
    TGuptaDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TGuptaDataSource* Source);
    TCustomLabel* TitleLabel() const { return FTitleLabel; }
    void SetTitleLabel(TCustomLabel* Label);
    void SetName(const std::string& NewName) override;

    // StrToFloat and StrToInt of the text; 0 for an empty text.
    double AsFloat() const;
    void SetAsFloat(double Value);
    int AsInteger() const;
    void SetAsInteger(int Value);
    TDateTime AsDate() const;

    bool PaintsUnfocused() const override { return true; }

    // The data source's notices.
    virtual void ClearField(TObject* Sender);
    virtual void BindField(TObject* Sender);
    virtual void StateChanged(TObject* Sender);
    virtual void ShowField(TObject* Sender);
    virtual void CollectField(TObject* Sender);

    bool DataBound() const override { return true; }

    TAfterFetchEvent OnAfterFetch;
    bool AlwayAddUpdateData = false;
    TBeforePostEvent OnBeforePost;
    std::string FieldName;
    std::string Title;
    TAlignment Alignment = taLeftJustify;
    TBefWriteText OnBeforeWriteText;
    bool Hot = false;
    THotQueryEvent OnHotQuery;

protected:
    void KeyPress(char& Key) override;
    void Change() override;
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void PaintUnfocused(TCanvas* Canvas) override;

private:
    void CompleteTyped();
    // A key typed at the end of a date or time that would make a day, month
    // or time that does not exist is refused with a beep, and so is every
    // key typed at the end after it until the text changes otherwise, so
    // that the digits left are never read as another date.
    void RefuseImpossibleKey(char& Key);
    bool KeyPossible(const std::string& Text, char Key) const;
    bool FTypingRefused = false;

    TGuptaDataSource* FDataSource = nullptr;
    TActionCode FActionCode = TActionCode::acUnknown;
    TCustomLabel* FTitleLabel = nullptr;
    TDataSourceLinkRec Link;
};
