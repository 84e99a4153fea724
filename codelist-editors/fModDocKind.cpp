/*
 * Carries the frame and the save transaction that the document-kind editors share. An editor
 * passes its member row to the constructor, creates its edits, then calls FinishFrame, which
 * creates the queries and takes the key, and ProposeEntry, which gives those queries their
 * database. The order matters, as FormCreate reaches only queries already listed. SaveKind runs
 * the caller's writes as one transaction and announces the outcome once committed.
 */
#include "fModDocKind.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uDocEdit.h"
#include "uTCiseln.h"

#include <stdexcept>

const TFrmDocKind::TKindMember& TFrmDocKind::KindMember(const std::string& ClassName) {
    static const TKindMember kMembers[] = {
#include "fModDocKind_members.inc"
    };
    // A name outside the table throws, as the returned reference has no empty form.
    if (const TKindMember* member = FindMember(kMembers, ClassName))
        return *member;
    throw std::invalid_argument("no document-kind editor " + ClassName);
}

TFrmDocKind::TFrmDocKind(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear,
                         const TKindMember& Member)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear), FMember(Member) {
    SetCaption("Modifikace číselníků");
    SetClientWidth(Member.Width);
    SetClientHeight(Member.Height);
    // The edits above, the buttons' panel of 36 and the status bar of 23
    // below share the client area.
    Panel1->SetHeight(Member.PanelHeight);
}

void TFrmDocKind::FinishFrame(TGuptaEdit* KindCode, const std::vector<TKindQuery>& Queries) {
    const TPlace& keyNew = FMember.KeyNew;
    geKodNEW->SetBounds(keyNew.Left, keyNew.Top, keyNew.Width, keyNew.Height);
    geKodNEW->SetTabOrder(3);
    const TPlace& keyText = FMember.KeyText;
    geKodText->SetBounds(keyText.Left, keyText.Top, keyText.Width, keyText.Height);
    geKodText->SetTabOrder(4);
    pButton->SetHeight(36);
    PlaceButtonRowFrom(FMember.RenameLeft);
    // Each entry points at the caller's own query pointer, which is filled here and must not be
    // used earlier. Listing the query is what lets FormCreate connect it.
    for (const TKindQuery& query : Queries) {
        *query.Query = Create<TGuptaQuery>(this);
        (*query.Query)->SetName(query.Name);
        FQueries.push_back(*query.Query);
    }
    qCiselnik = Create<TGuptaQuery>(this);
    qCiselnik->SetName("qCiselnik");
    FQueries.push_back(qCiselnik);

    TakeKey(edKod, CzUpperCase(Key));
    RightsModule = "DRD";
    UseTableCode("DRDK");
    geKodNEW->SetActionCode(KindCode->ActionCode());
}

void TFrmDocKind::ProposeEntry() {
    CheckInitialKey(edKod);
    ProposeInstallation(edII);
    FormCreate(this);
}

int TFrmDocKind::GetHelpNumber() { return FMember.HelpNumber; }

void TFrmDocKind::FormCreate(TObject*) {
    TKelDatabase* database = RequireCiselnikEnvironment().Database.get();
    for (TGuptaQuery* query : FQueries)
        query->SetDatabase(database);
}

bool TFrmDocKind::SaveKind(TGuptaQuery& Query, bool NewKind, int ErrorCode, bool CancelOnError,
                           const std::function<bool()>& Writes) {
    bool written = false;
    {
        // The guard spans commit and rollback alike and ends with this block, before the notice
        // goes out.
        const TAutoCommitOff autoCommit(Query);
        // The commit stands inside the try, so a failing commit is also rolled back and reported
        // under ErrorCode.
        try {
            written = Writes();
            if (written)
                Query.Commit();
            else
                RollbackQuietly(Query);
        } catch (const std::exception& e) {
            RollbackQuietly(Query);
            if (CancelOnError)
                SetModalResult(mrCancel);
            throw EKel(ErrorCode, e);
        }
    }
    if (!written)
        return false;
    // Sent after the commit, so receivers that read the row again find it stored; 0 marks a new
    // kind, 1 a changed one.
    NotifyCodeListChange(pchDRDK, NewKind ? 0 : 1, CzUpperCase(edKod->Text()));
    SetModalResult(mrOk);
    return true;
}
