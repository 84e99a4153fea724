#pragma once
// The editors of the two-character series: address series (RA) and
// warehouse series (RS). A code shorter than two characters is never
// written; the installation code is proposed from the configuration.

#include "fMainCis.h"
#include "uCfgDef_changes.h"

#include <vector>

class TGuptaQuery;
class TLabel;

struct TSeriesEdit {
    const char* Name;
    const char* LabelName;
    const char* Label;
    TActionCode Kind;
    const char* Column;  // "": the code edit
    int Left;
    int Top;
    int Width;
    int Height;
    int TabOrder;
};

struct TSeriesEditorKind {
    const char* ClassName;
    const char* Code;  // table code, rights module and key column
    int ClientWidth;
    int ClientHeight;
    int PanelHeight;
    int StatusBarHeight;
    int ButtonLeft[4];  // rename, OK, Storno, help
    int KeyEditTop[2];  // geKodNEW, geKodText
    int KeyEditTab[2];
    std::vector<TSeriesEdit> Edits;  // edKod first, edNazev second
    // The columns of the row in their order; FIFO written as "N".
    std::vector<const char*> Columns;
    std::size_t ResultEntries;
    int HelpNumber;
    int ShowError;
    int OkError;
    TParamChanged NoticeKind;
    bool RenameByForeignKeys;
};

const TSeriesEditorKind& AddressSeriesKind();
const TSeriesEditorKind& StockSeriesKind();

class TFrmModifySeries : public TFrmMainCiselnik {
public:
    TFrmModifySeries(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear,
                     const TSeriesEditorKind& AKind);

    const TSeriesEditorKind& Kind() const { return FKind; }
    void LoadEntry() override;
    int GetHelpNumber() override;

    void FormShow(TObject* Sender) override;
    void bOkClick(TObject* Sender) override;

    // The edit of a column; nullptr for another.
    TGuptaEdit* EditOf(const std::string& Column) const;

    // The stored FIFO of a warehouse series, "N" for a new one.
    std::string StoredFIFO = "N";
    TGuptaEdit* edKod = nullptr;
    TGuptaEdit* edNazev = nullptr;
    TGuptaEdit* edII = nullptr;
    std::vector<TGuptaEdit*> Edits;
    TGuptaQuery* qModify = nullptr;

private:
    void TooShort(TGuptaEdit* Focus);

    const TSeriesEditorKind& FKind;
};
