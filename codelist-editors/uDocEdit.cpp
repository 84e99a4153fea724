/*
 * Gives the document editors their labelled edits and guards their writes. An editor places and
 * locks its edits here, compares the typed code with its key, and passes its saving as a function
 * whose answer decides between commit and rollback. The functions keep nothing between calls.
 */
#include "uDocEdit.h"

#include "CGuptaEd.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "KelErrors.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "cQueryG.h"
#include "fMainCis.h"

TGuptaEdit* AddDocEdit(TFrmMainCiselnik* Form, const char* Name, TActionCode Kind, int Left, int Top, int Width,
                       int Height, int TabOrder, const char* LabelName, const char* Caption) {
    auto* edit = PlaceControl<TGuptaEdit>(Form, Form->Panel1, Name, Left, Top, Width, Height);
    edit->SetActionCode(Kind);
    edit->AlwayAddUpdateData = false;
    edit->SetTabOrder(TabOrder);
    // With Top at 40 the label starts at 24 and, being 13 high, ends 3 above the edit. Without a
    // LabelName the Caption is not used.
    if (LabelName)
        PlaceControl<TLabel>(Form, Form->Panel1, LabelName, Left, Top - 16, Width + 4, 13)->SetCaption(Caption);
    return edit;
}

void LockEdit(TGuptaEdit* Edit) {
    TFrmMainCiselnik::MakeReadOnly(Edit);
    Edit->SetTabStop(false);
}

void UnlockEdit(TGuptaEdit* Edit) {
    TFrmMainCiselnik::MakeEditable(Edit);
    Edit->SetTabStop(true);
}

void ThrowLoadError(const std::exception& Cause) {
    const auto* sql = dynamic_cast<const ESqlError*>(&Cause);
    // An error that is not an ESqlError is shown with number 0.
    const int number = sql ? sql->Code : 0;
    Application->MessageBox("SQL Error " + IntToStr(number) + " ERR_READ_OLD_VALUE_FROM_CISELNIK", "", MB_OK);
    throw EKel(21026);
}

bool CodeChanged(const std::string& Code, const std::string& Key) { return CzUpperCase(Code) != CzUpperCase(Key); }

bool InOneTransaction(const std::function<bool()>& Writes) {
    TqrWrk work;
    try {
        if (Writes()) {
            // Inside the try, so a failing commit is rolled back too.
            work.Query->Commit();
            return true;
        }
    } catch (const std::exception&) {
        try {
            work.Query->Rollback();
        } catch (const std::exception&) {
            // The first error is the one passed on.
        }
        // Passes on the error of the writes, since the inner handler has already ended.
        throw;
    }
    work.Query->Rollback();
    return false;
}

std::string SqlText(const std::string& Value) {
    std::string text = "'";
    for (char c : Value) {
        // O'Brien becomes 'O''Brien'.
        text += c;
        if (c == '\'')
            text += '\'';
    }
    return text + "'";
}

TAutoCommitOff::TAutoCommitOff(TGuptaQueryZakl& Query) : FQuery(Query) { FQuery.AutoCommit = false; }

// Sets true whatever the state was before, so two of these must not be nested on one query.
TAutoCommitOff::~TAutoCommitOff() { FQuery.AutoCommit = true; }
