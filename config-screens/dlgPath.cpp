/*
 * Shows a modal folder chooser in which a directory list and a list of roots are kept in step.
 * FormShow opens the start folder and then sets the root list from it; later a change of root
 * drives the directory list. The buttons end the dialog through their modal results, and Enter and
 * Escape click them.
 */
#include "dlgPath.h"

#include "Cp1250.h"
#include "ExtCtrls.h"
#include "FileCtrl.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "VclKey.h"
#include "FileFind.h"
#include "uSysDir.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

// Any entry with the folder attribute in the path.
bool HoldsFolderEntry(const std::string& Path) {
    TSearchRec found;
    const bool any = FindFirst(AddBackslash(Path) + "*.*", faDirectory, found) == 0;
    FindClose(found);
    return any;
}

}  // namespace

std::string HomeFolder() {
    // An empty HOME counts as unset. The user database comes next and "/" last, so the result is
    // not an empty path.
    if (const char* home = std::getenv("HOME"); home && *home)
        return text::Utf8ToCp1250Lossy(home);
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
        return text::Utf8ToCp1250Lossy(user->pw_dir);
    return "/";
}

TdlgPath::TdlgPath(TComponent* AOwner, const std::string& APath) : TForm(AOwner), FPath(APath) {
    SetName("dlgPath");
    SetCaption("Vyberte adresář");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(322);
    SetClientHeight(234);
    // The form must see the keys before the focused list does, or FormKeyDown would miss Enter and
    // Escape.
    SetKeyPreview(true);
    dlPath = PlaceControl<TDirectoryListBox>(this, this, "dlPath", 2, 2, 318, 161);
    dcPath = PlaceControl<TDriveComboBox>(this, this, "dcPath", 2, 168, 318, 21);
    dcPath->OnChange = [this](TObject* Sender) { dcPathChange(Sender); };
    Panel1 = PlaceControl<TPanel>(this, this, "Panel1", 0, 193, 322, 41);
    Panel1->SetCaption("");
    Panel1->SetAlign(alBottom);
    Panel1->SetBevelOuter(bvNone);
    bOk = PlaceControl<TButton>(this, Panel1, "bOk", 160, 8, 75, 25);
    bOk->SetCaption("&Ok");
    bOk->SetModalResult(mrOk);
    bCancel = PlaceControl<TButton>(this, Panel1, "bCancel", 241, 8, 75, 25);
    bCancel->SetCaption("&Storno");
    bCancel->SetModalResult(mrCancel);
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
}

// Linux has no drive to fall back on: a start path that is no folder opens
// the home folder.
void TdlgPath::FormShow(TObject*) {
    try {
        // A path can pass the test and still fail to open, hence the catch with the same fallback.
        dlPath->SetDirectory(!FPath.empty() && HoldsFolderEntry(FPath) ? FPath : HomeFolder());
    } catch (const EInOutError&) {
        dlPath->SetDirectory(HomeFolder());
    }
    // Set last, because the root is taken from the folder that was really opened.
    dcPath->SetDrive(dlPath->Drive());
}

void TdlgPath::dcPathChange(TObject*) {
    try {
        dlPath->SetDirectory(dcPath->Drive());
    } catch (const EInOutError&) {
        Application->MessageBox("Chyba při čtení zařízení", "Chyba", MB_OK | MB_ICONSTOP);
        // Puts the root list back to the root the directory list still shows.
        dcPath->SetDrive(dlPath->Drive());
    }
}

void TdlgPath::FormKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (!Shift.Empty())
        return;
    if (Key == VK_RETURN) {
        // Zeroing the key marks it as handled, so the focused control does not act on it too.
        Key = 0;
        bOk->Click();
    } else if (Key == VK_ESCAPE) {
        Key = 0;
        bCancel->Click();
    }
}
