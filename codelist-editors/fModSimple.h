#pragma once
// The code-and-name entry editors (constant symbols, payment forms,
// currencies, units, installations, pay-out places, job classifications,
// storage locations, responsible persons): one pattern, told by each
// member's row of the member table.

#include "ActionCode.h"
#include "fMainCis.h"
#include "uCfgDef_changes.h"

#include <cstdint>

class TGuptaQuery;
class TLabel;

// geKodText and geKodNEW: the column kind of the code edit given to both in
// the form, to geKodText only, or to neither.
enum class TKeyEditKinds : std::uint8_t { None, TextAndNew, TextOnly };

// A member of the family; a row names the fields it sets, the others keep
// the defaults below.
struct TSimpleEditorKind {
    const char* ClassName;
    const char* DispatchedCode;
    const char* OwnTableCode = "";  // "": the descriptor keeps its own
    const char* RightsModule;
    const char* CodeEditName;
    TActionCode CodeKind;
    const char* NameEditName = "";  // "": a code-only list
    TActionCode NameKind = TActionCode::acUnknown;
    const char* Caption;
    const char* CodeLabelName;
    const char* CodeLabel;
    const char* NameLabelName = "";
    const char* NameLabel = "";
    int ClientWidth;
    int ClientHeight;
    int EditLeft;
    const char* KeyColumn;
    const char* NameColumn = "";  // "": code only
    bool UpperAtCreation = false;  // the code in Czech upper case in the constructor
    bool UpperAtOk = false;        // and in what OK writes
    bool Notice = false;           // false: the member announces nothing
    TParamChanged NoticeKind = pchAD;
    int HelpNumber;
    int LoadError = 0;  // 0: no load
    int ShowError;
    int OkError;
    bool LabelsFromTitles = false;  // the labels take the titles of the edits' kinds
    bool ThreeCharacters = false;   // a new code needs three characters
    bool FreeOnClose = false;
    bool NoCloseHandler = false;
    TKeyEditKinds CodeKindOnKeyEdits = TKeyEditKinds::None;
    bool SeriesScoped = false;  // the row carries the warehouse series after its code
};

// The member of a class name ("TFrmModifyKS"); nullptr for another name.
const TSimpleEditorKind* SimpleEditorKind(const std::string& ClassName);

class TFrmModifySimple : public TFrmMainCiselnik {
public:
    TFrmModifySimple(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear,
                     const TSimpleEditorKind& AKind);
    ~TFrmModifySimple() override;

    const TSimpleEditorKind& Kind() const { return FKind; }

    void LoadEntry() override;
    int GetHelpNumber() override;
    // The warehouse series fixed at creation, for the edits' lookups.
    void GetRS(std::string& S) override;

    void FormShow(TObject* Sender) override;
    void bOkClick(TObject* Sender) override;
    void bPrejmenovaniClick(TObject* Sender) override;

    // The members of one warehouse series: the environment's series at
    // creation, loaded, written and answered with.
    std::string EditorRS;
    TGuptaEdit* CodeEdit = nullptr;
    TGuptaEdit* NameEdit = nullptr;
    TLabel* CodeLabel = nullptr;
    TLabel* NameLabel = nullptr;
    TGuptaQuery* qModify = nullptr;

private:
    void Announce(std::uint8_t Operation);
    void Write();

    const TSimpleEditorKind& FKind;
};
