// The external transfers' panel: the folders of the export and the import,
// chosen in the folder chooser or typed, and made when missing.
#include "fCfgPRE.h"

#include "CGuptaEd.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "FileCtrl.h"
#include "FileFind.h"
#include "Graphics.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "VclKey.h"
#include "dlgPath.h"
#include "uSysDir.h"

#include <filesystem>
#include <system_error>

#include "Cp1250.h"

namespace {

// Makes the folder and its missing parents; the system's reason when they
// cannot be made, else empty.
std::string MakeFolders(const std::string& Path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(text::Cp1250ToUtf8Lossy(Path)), error);
    if (error)
        return text::Utf8ToCp1250Lossy(error.message());
    return DirectoryExists(Path) ? std::string() : std::string("?");
}

}  // namespace

void TfrmCfgPRE::BuildFolders(TWinControl* Page) {
    const int top = 430 - 90;  // 90 above the page's bottom
    Bevel1 = PlaceControl<TBevel>(this, Page, "Bevel1", 5, top, 390, 2);
    Bevel1->SetShape(bsTopLine);
    auto folder = [&](const char* labelName, const char* editName, const char* buttonName, int labelTop,
                      const char* caption, TLabel*& label, TGuptaEdit*& edit, TKelSpeedButton*& button) {
        label = PlaceControl<TLabel>(this, Page, labelName, 5, labelTop, 390, 13);
        label->SetCaption(caption);
        label->Font()->SetColor(clNavy);
        edit = PlaceControl<TGuptaEdit>(this, Page, editName, 5, labelTop + 16, 280, 21);
        edit->SetActionCode(TActionCode::acTGPATH);
        edit->SetWidth(280);
        // Folder names here have small letters and "/"; only the stored
        // form's separator ";" (and the apostrophe and tilde) are refused.
        edit->SetCharCase(ecNormal);
        edit->InputKind = 19;
        edit->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { edDirKeyDown(Sender, Key, Shift); };
        edit->OnValidate = [this](TObject* Sender, const std::string& Text, bool Validating, bool& Res) {
            edDirExpValidate(Sender, Text, Validating, Res);
        };
        button = PlaceControl<TKelSpeedButton>(this, Page, buttonName, 289, labelTop + 17, 19, 19);
        button->SetActionCode(TBtnActionCode::bacProchazetDir);
        button->OnClick = [this](TObject* Sender) { btnDirExpClick(Sender); };
    };
    folder("lblDirExp", "edDirExp", "btnDirExp", top + 6, "Zadejte adresář, do kterého budou nahrána data exportu:",
           lblDirExp, edDirExp, btnDirExp);
    folder("lblDirImp", "edDirImp", "btnDirImp", top + 46, "Zadejte adresář pro import externího převodu:",
           lblDirImp, edDirImp, btnDirImp);
}

TGuptaEdit* TfrmCfgPRE::FolderEdit(TObject* Sender, int Error) const {
    if (Sender == btnDirExp || Sender == edDirExp)
        return edDirExp;
    if (Sender == btnDirImp || Sender == edDirImp)
        return edDirImp;
    throw EKel(Error);
}

void TfrmCfgPRE::btnDirExpClick(TObject* Sender) {
    if (Sender != btnDirExp && Sender != btnDirImp)
        throw EKel(24502);
    TGuptaEdit* edit = FolderEdit(Sender, 24502);
    std::string path = edit->GetText();
    if (edit->CanFocus())
        edit->SetFocus();
    {
        const TUniquePtr<TdlgPath> chooser(Create<TdlgPath>(this, path));
        if (chooser->ShowModal() == mrOk)
            path = chooser->dlPath->Directory();
    }
    edit->SetText(path);
    edit->SetSelStart(static_cast<int>(path.size()));
}

void TfrmCfgPRE::edDirKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    if (Key != VK_F5 || !Shift.Empty())
        return;
    Key = 0;
    (Sender == edDirExp ? btnDirExp : btnDirImp)->Click();
}

// A missing folder is offered to be made; it is never an error of the
// text, which stays as typed.
void TfrmCfgPRE::edDirExpValidate(TObject* Sender, const std::string&, bool Validating, bool&) {
    if (!Validating)
        return;
    if (Sender != edDirExp && Sender != edDirImp)
        throw EKel(24503);
    std::string path = static_cast<TGuptaEdit*>(Sender)->GetText();
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty() || PathExists(path))
        return;
    const int answer = ShowMessageDlg(GetTextFmt(1591, {path}) + "\n" + ::GetText(1592), "",
                                      TMsgDlgType::mtConfirmation, 2, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo});
    if (answer != mrYes)
        return;
    if (const std::string reason = MakeFolders(path); !reason.empty())
        ShowErrorMessage(path + "\n" + reason, "");
}
