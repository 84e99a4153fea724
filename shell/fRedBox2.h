#pragma once
// The warning box: a red frame, a warning picture, lines of text each in its
// own size, colour and style, an optional check box and a row of buttons.

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "addbtn95.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum TRedBoxButton : std::uint8_t {
    rbYes = 0,
    rbNo = 1,
    rbOK = 2,
    rbCancel = 3,
    rbAbort = 4,
    rbRetry = 5,
    rbIgnore = 6,
    rbAll = 7,
    rbNoToAll = 8,
    rbYesToAll = 9,
    rbHelp = 10,
};

// Buttons beyond this many positions get no button.
inline constexpr int RedBoxMaxButtons = 12;

class TfrmRedBox : public TForm {
public:
    explicit TfrmRedBox(TComponent* AOwner);

    TPanel* pnBasic;
    TPanel* pnBasic2;
    TPanel* pmButtons;
    TImage* Image1;
    TPanel* pnText;
    TPanel* pnlChk;
    TBevel* Bevel1;
    TCheckBox95* chkInfo;

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void ButtonClick(TObject* Sender);

    // Widest line plus 20, each measured with a label of its size and style.
    int MaxLineWidth(const std::vector<std::string>& Texts, const std::vector<int>& FontSizes,
                     const std::vector<TFontStyles>& Styles);
    void CreateLines(const std::vector<std::string>& Texts, const std::vector<int>& Tops,
                     const std::vector<int>& FontSizes, const std::vector<TColor>& Colors,
                     const std::vector<TFontStyles>& Styles, TAlignment Alignment);
    void CreateButtons(const std::vector<TRedBoxButton>& Buttons, Byte DefaultButton);
    // Left of the button at position index of count in a form width wide.
    static int ButtonLeft(int width, int count, int index);

    const std::vector<TLabel*>& Lines() const { return FLines; }
    const std::vector<TButton*>& Buttons() const { return FButtons; }
    TNotifyEvent OnHelp;

private:
    std::vector<TLabel*> FLines;
    std::vector<TButton*> FButtons;
    Byte FDefaultButton = 0;
    std::array<int, RedBoxMaxButtons> FResults{};
};

int ShowRedBox(const std::vector<std::string>& Texts, const std::vector<int>& Tops, const std::vector<int>& FontSizes,
               const std::vector<TColor>& Colors, const std::vector<TFontStyles>& Styles,
               const std::vector<TRedBoxButton>& Buttons, TAlignment Alignment, const std::string& Caption,
               Byte DefaultButton, int Height, int Width, bool RedFrame);
int ShowRedBoxEx(const std::vector<std::string>& Texts, const std::vector<int>& Tops,
                 const std::vector<int>& FontSizes, const std::vector<TColor>& Colors,
                 const std::vector<TFontStyles>& Styles, const std::vector<TRedBoxButton>& Buttons,
                 TAlignment Alignment, const std::string& Caption, Byte DefaultButton, int Height, int Width,
                 bool RedFrame, TNotifyEvent OnHelp);
int ShowRedBoxCheck(const std::vector<std::string>& Texts, const std::vector<int>& Tops,
                    const std::vector<int>& FontSizes, const std::vector<TColor>& Colors,
                    const std::vector<TFontStyles>& Styles, const std::vector<TRedBoxButton>& Buttons,
                    TAlignment Alignment, const std::string& Caption, Byte DefaultButton, int Height, int Width,
                    bool RedFrame, TNotifyEvent OnHelp, bool ShowCheck, const std::string& CheckCaption,
                    TColor CheckColor, bool& CheckState);

// Runs before the box shows modally, with the box made; for tests that
// answer it the way a user would. Null runs nothing.
using TRedBoxShowHook = std::function<void(TfrmRedBox* Box)>;
void SetRedBoxShowHook(TRedBoxShowHook hook);

// Gives the database client detection the box for its fatal messages.
void InstallRedBoxHook();
