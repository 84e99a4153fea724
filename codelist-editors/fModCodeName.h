#pragma once
// The code-and-name frame of the small code lists: payment cards,
// countries, banks, nomenclature codes, the preselection lists, the two
// account lists, rate lists, storage places and recycling-fee groups. A
// code edit and a name edit side by side, each with its label above it;
// the member table tells what differs, the members add their own steps.

#include "ActionCode.h"
#include "fMainCis.h"
#include "uCfgDef_changes.h"

#include <string>
#include <vector>

class TGuptaQuery;
class TLabel;

enum class TCodeNameRename : std::uint8_t { Kept, Hidden, HiddenDisabled };

// A member of the family; a row names the fields it sets, the others keep
// the defaults below.
struct TCodeNameKind {
    const char* ClassName;
    const char* OwnTableCode = "";  // "": the descriptor keeps its own
    const char* RightsModule;
    const char* Caption;
    int ClientWidth;
    int ClientHeight;
    const char* CodeLabelName;
    const char* CodeLabel;
    const char* CodeEditName;
    TActionCode CodeKind;
    int CodeWidth;
    const char* NameLabelName;
    const char* NameLabel;
    const char* NameEditName;
    TActionCode NameKind;
    int NameLeft;
    int NameWidth;
    const char* KeyColumn;
    const char* NameColumn;
    bool Upper = false;  // the code in Czech upper case in the edit and written
    TCodeNameRename Rename = TCodeNameRename::Kept;
    bool Notice = false;  // false: the member announces nothing
    TParamChanged NoticeKind = pchAD;
    int HelpNumber = 0;
    int LoadError;
    int ShowError;
    int OkError;
    bool LabelsFromTitles = false;  // the labels take the titles of the edits' kinds
    bool StatusBarHidden = false;
};

// The member of a class name ("TFrmModifyKDZE"); nullptr for another name.
const TCodeNameKind* CodeNameKind(const std::string& ClassName);

class TFrmModifyCodeName : public TFrmMainCiselnik {
public:
    TFrmModifyCodeName(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear,
                       const TCodeNameKind& AKind);
    ~TFrmModifyCodeName() override;

    const TCodeNameKind& Kind() const { return FKind; }

    void LoadEntry() override;
    int GetHelpNumber() override;

    void FormShow(TObject* Sender) override;
    void bOkClick(TObject* Sender) override;
    void bPrejmenovaniClick(TObject* Sender) override;

    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TGuptaEdit* edKod = nullptr;
    TGuptaEdit* edNazev = nullptr;
    TGuptaQuery* qModify = nullptr;

protected:
    // The row's columns and values, the key first, as the member writes it.
    virtual void BuildRow(std::vector<std::string>& Columns, std::vector<std::string>& Values);
    // Checks of the typed values before anything is kept; false stops OK.
    virtual bool InputAccepted();
    // Checks of a new entry before its insert; false stops OK.
    virtual bool InsertAccepted();
    // The insert of the new entry through the engine.
    virtual bool InsertEntry(const std::vector<std::string>& Columns, const std::vector<std::string>& Values);
    // The edit the show focuses in the change modes and in the new modes
    // 0 and 4 (none: nullptr); the name edit here.
    virtual TWinControl* ChangeModeFocus();
    virtual TWinControl* NewModeFocus();
    // The name of the row whose key column holds Key, on qModify; the
    // member's own select where it reads more.
    virtual void LoadRow(const std::string& Table);

    // The code typed, in upper case where the member writes it so.
    std::string TypedKey(const std::string& Text) const;
    // A label over an edit at Left, the edit Width wide.
    TGuptaEdit* AddField(const char* LabelName, const char* LabelText, const char* EditName, TActionCode Kind,
                         int Left, int Width, TLabel** Label);
    // The next field's left: after the last one placed.
    int NextLeft() const { return FNextLeft; }
    // The physical table of the descriptor's table code.
    std::string Table() const;

private:
    void Announce(std::uint8_t Operation);

    const TCodeNameKind& FKind;
    int FNextLeft = 8;
};
