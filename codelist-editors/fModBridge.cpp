/*
 * Edits a transfer bridge, which maps an operation of a source year to an operation of a target
 * year, one side in the cash book and the other in a register. One class serves several variants:
 * BridgeMember looks a variant up by class name, and FMember then decides which side is the
 * source, the layout and the messages. Validating an edit refreshes the operation names and the
 * direction lock. On OK the required edits are checked first, then both operations and duplicates,
 * and the row is written last.
 */
#include "fModBridge.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "SysUtils.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uOpCodes.h"
#include "uPeriods.h"
#include "uSqlBuild.h"
#include "uTCiseln.h"

#include <stdexcept>

namespace {

// What a half of a bridge says of its operation: the half's heading, the
// caption of its operation edit, the message of an operation its register
// lacks, and of an empty operation as the source and as the target.
struct THalf {
    const char* Heading;
    const char* CodeCaption;
    const char* Missing;
    const char* RequiredAsSource;
    const char* RequiredAsTarget;
};
// Each half holds messages for both roles, because either one can be the source or the target
// depending on the variant.
const THalf kCashBookHalf{"Peněžní deník", "Kód P/V", "Zadaný kód P/V pro peněžní deník neexistuje.",
                          "Hodnota zdrojového kódu P/V musí být vyplněna",
                          "Hodnota cílového kódu P/V musí být vyplněna"};
const THalf kRegisterHalf{"Evidence", "Operace pro evid.", "Zadaná operace pro evidence neexistuje.",
                          "Hodnota zdrojové operace musí být vyplněna", "Hodnota cílové operace musí být vyplněna"};

// For one flag the two functions give opposite halves: with RegisterAtSource true the source is
// "Evidence" and the target "Peněžní deník".
const THalf& SourceHalf(bool RegisterAtSource) { return RegisterAtSource ? kRegisterHalf : kCashBookHalf; }
const THalf& TargetHalf(bool RegisterAtSource) { return RegisterAtSource ? kCashBookHalf : kRegisterHalf; }

// The direction edits hold a letter, while the rows hold the ATMD code; lookups and writes go
// through this conversion.
std::string Atmd(const std::string& letter) {
    std::string value;
    RequireCiselnikEnvironment().DirectionToATMD(letter, value);
    return value;
}

}  // namespace

const TFrmTransferBridge::TBridgeMember& TFrmTransferBridge::BridgeMember(const std::string& ClassName) {
    // The table is static because a reference into it is returned and has to outlive the call.
    static const TBridgeMember kMembers[] = {
#include "fModBridge_members.inc"
    };
    if (const TBridgeMember* member = FindMember(kMembers, ClassName))
        return *member;
    // An unknown class name is an error of the calling code, so it raises an exception and no
    // default variant is used.
    throw std::invalid_argument("no transfer bridge editor " + ClassName);
}

TFrmTransferBridge::TFrmTransferBridge(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                                       int AYear, const TBridgeMember& Member)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear), FMember(Member) {
    const int width = Member.Width;
    const int height = Member.Height;
    const THalf& source = SourceHalf(Member.RegisterAtSource);
    const THalf& target = TargetHalf(Member.RegisterAtSource);
    SetCaption("Modifikace číselníku");
    SetClientWidth(width);
    SetClientHeight(height);
    pText = PlaceControl<TPanel>(this, this, "pText", 0, 0, width, 39);
    pText->SetAlign(alTop);
    pText->SetCaption("");
    lText1 = PlaceControl<TLabel>(this, pText, "lText1", 12, 4, width - 24, 15);
    lText2 = PlaceControl<TLabel>(this, pText, "lText2", 12, 20, width - 24, 15);
    for (TLabel* line : {lText1, lText2}) {
        line->Font()->SetStyle(TFontStyles{fsBold});
        line->Font()->SetColor(clNavy);
    }
    pText->SendToBack();
    // The text band takes 39 and the button row 36, and the panel gets the rest: a form 200 high
    // leaves it 125. The bevel's height below is computed from the same two numbers.
    Panel1->SetHeight(height - 39 - 36);
    sbStatusMessage->SetHeight(0);
    pButton->SetHeight(36);
    const int half = width / 2;
    for (TKelSpeedButton* button : {bPrejmenovani, bOk, bStorno, KelSpeedButton1})
        button->SetTop(5);
    // The four buttons stand 96 apart around the middle: with a width of 540 the half is 270 and
    // their lefts are 80, 176, 272 and 368.
    bPrejmenovani->SetLeft(half - 190);
    bOk->SetLeft(half - 94);
    bStorno->SetLeft(half + 2);
    KelSpeedButton1->SetLeft(half + 98);
    Bevel1 = PlaceControl<TBevel>(this, Panel1, "Bevel1", half, 2, 2, height - 39 - 36 - 4);
    Bevel1->SetShape(bsLeftLine);
    lSource = PlaceControl<TLabel>(this, Panel1, "lSource", 8, 2, 120, 13);
    lSource->SetCaption(source.Heading);
    lTarget = PlaceControl<TLabel>(this, Panel1, "lTarget", half + 6, 2, 120, 13);
    lTarget->SetCaption(target.Heading);
    for (TLabel* heading : {lSource, lTarget})
        heading->Font()->SetStyle(TFontStyles{fsBold});
    // Each edit below its label, the source half's from the left, the
    // target half's from the member's left.
    const auto place = [this](TGuptaEdit* TFrmTransferBridge::*Edit, TLabel* TFrmTransferBridge::*Label,
                              const char* Name, const char* LabelName, const char* Caption, TActionCode Kind, int Left,
                              int EditWidth, int TabOrder) {
        // Pointers to members let one call fill both the edit field and its label field. The label
        // is 20 wider than its edit, so the 30 wide direction edit gets a label of 50.
        this->*Edit = AddLabelledEdit({.LabelName = LabelName, .Caption = Caption, .EditName = Name, .Kind = Kind,
                                       .Left = Left, .Top = 18, .Width = EditWidth, .TabOrder = TabOrder,
                                       .EditTop = 33, .LabelWidth = EditWidth + 20},
                                      &(this->*Label));
    };
    using F = TFrmTransferBridge;
    using A = TActionCode;
    // The target half repeats the source half's steps of 60, 120 and 154 from its first edit: 8,
    // 68, 128, 162 on the left, and with a TargetLeft of 280 the values 280, 340, 400, 434.
    const int right = Member.TargetLeft;
    place(&F::eRRRRSC, &F::lRRRRSC, "eRRRRSC", "lRRRRSC", "Rok", A::acOZUCOB_CIS, 8, 56, Member.SourceYearTabOrder);
    place(&F::eDESR, &F::lDESR, "eDESR", "lDESR", "Druh evid.", A::acDESR, 68, 40, 3);
    place(&F::eATMDSC, &F::lATMDSC, "eATMDSC", "lATMDSC", "P/V", A::acATMDSC, 128, 30, 4);
    place(&F::eOPSC, &F::lOPSC, "eOPSC", "lOPSC", source.CodeCaption, Member.SourceKind, 162, 80, 5);
    place(&F::eRRRRTG, &F::lRRRRTG, "eRRRRTG", "lRRRRTG", "Rok", A::acOZUCOB_CIS, right, 56, 6);
    place(&F::eDETG, &F::lDETG, "eDETG", "lDETG", "Druh evid.", A::acDETG, right + 60, 40, 7);
    place(&F::eATMDTG, &F::lATMDTG, "eATMDTG", "lATMDTG", "P/V", A::acATMDTG, right + 120, 30, 8);
    place(&F::eOPTG, &F::lOPTG, "eOPTG", "lOPTG", target.CodeCaption, Member.TargetKind, right + 154, 80, 9);
    // Only variants with Inversion have this edit, so FormShow and bOkClick test the pointer
    // before using it.
    if (Member.Inversion)
        place(&F::eINRK, &F::lINRK, "eINRK", "lINRK", "Inv. řádku", A::acINRK_PRMUOP, right + 238, 40, 10);
    lNZOPSC = PlaceControl<TLabel>(this, Panel1, "lNZOPSC", 8, 58, 257, 13);
    lNZOPTG = PlaceControl<TLabel>(this, Panel1, "lNZOPTG", half + 6, 58, 257, 13);
    lNZOPSC->SetCaption("...");
    lNZOPTG->SetCaption("...");
    geKodText->SetWidth(17);
    geKodNEW->SetWidth(17);
    // The inherited key edits stay hidden because a bridge is identified by its source edits;
    // geKodText still receives Key below.
    geKodText->SetVisible(false);
    geKodNEW->SetVisible(false);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");
    qSelect = Create<TGuptaQuery>(this);
    qSelect->SetName("qSelect");

    // What a code list offers depends on the year that GetShortYear takes from these edits, so
    // lists opened for the earlier year are closed.
    const auto reread = [](const std::string&, bool) { RequireCiselnikEnvironment().CloseAllLists(); };
    eRRRRSC->OnValidateOk = reread;
    eRRRRTG->OnValidateOk = reread;
    eOPTG->OnValidateOk = [this](const std::string&, bool) { ShowTargetName(); };
    // Without a source register the target direction may be chosen; with one it is locked. The
    // name is refreshed in both cases.
    eOPSC->OnValidateOk = [this](const std::string&, bool) {
        if (eDESR->Text().empty())
            Open(eATMDTG);
        else
            Lock(eATMDTG);
        ShowSourceName();
    };

    // ProposeTargetCode leaves these untouched when it finds no operation, so they have to start
    // empty.
    PresetNZOP.clear();
    PresetSZDP.clear();
    PresetKDDP.clear();
    UseTableCode("PRMUOP");
    RightsModule = "PRMUOP";
    geKodText->SetText(Key);
    bPrejmenovani->SetEnabled(false);
}

void TFrmTransferBridge::LoadEntry() {}

int TFrmTransferBridge::GetHelpNumber() { return 612; }

int TFrmTransferBridge::YearOf(TGuptaEdit* Period) {
    // The base method is named explicitly: a plain GetShortYear would come back here without end
    // when the source year is empty and eOPSC has the focus.
    if (Period->Text().empty())
        return TFrmBase::GetShortYear();
    return YearToTwoDigits(PeriodNameToYear(Period->Text()));
}

// Source and target may lie in different years, so the answer follows the focus: the register and
// operation edits of a half get that half's year, and other edits get the form's own year.
int TFrmTransferBridge::GetShortYear() {
    TWinControl* focused = ActiveControl();
    if (focused == eDESR || focused == eOPSC)
        return YearOf(eRRRRSC);
    if (focused == eDETG || focused == eOPTG)
        return YearOf(eRRRRTG);
    return TFrmBase::GetShortYear();
}

// The comparison is exact: "PFA" answers true, while "pfa" and an empty register answer false.
bool TFrmTransferBridge::WithoutDirection(const std::string& Register) {
    for (const char* kind : {"OPO", "OZA", "VFA", "PFA", "PKV", "PKP"})
        if (Register == kind)
            return true;
    return false;
}

// The tab stop goes together with the read-only state, so that Tab passes over a locked edit; Open
// reverses both.
void TFrmTransferBridge::Lock(TGuptaEdit* Edit) {
    MakeReadOnly(Edit);
    Edit->SetTabStop(false);
}

void TFrmTransferBridge::Open(TGuptaEdit* Edit) {
    MakeEditable(Edit);
    Edit->SetTabStop(true);
}

void TFrmTransferBridge::ShowSourceName() {
    std::string name;
    // The name starts empty, so an operation for which no name is filled in clears the caption
    // instead of leaving the previous one.
    RequireCiselnikEnvironment().GetOperationName(YearOf(eRRRRSC), eOPSC->Text(), eDESR->Text(),
                                                  Atmd(eATMDSC->Text()), name);
    lNZOPSC->SetCaption(name);
}

void TFrmTransferBridge::ShowTargetName() {
    std::string name;
    RequireCiselnikEnvironment().GetOperationName(YearOf(eRRRRTG), eOPTG->Text(), eDETG->Text(),
                                                  Atmd(eATMDTG->Text()), name);
    lNZOPTG->SetCaption(name);
}

// Carries the source operation's name, SZDP and KDDP over to the target code list as presets, so
// that a target operation entered there starts from them.
void TFrmTransferBridge::ProposeTargetCode() {
    try {
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        qSelect->SetDatabase(environment.Database.get());
        qSelect->SetOpen(false);
        std::string table;
        environment.GetTableName("OP", Ciselnik, table);
        const auto find = [&](const std::string& atmd) {
            qSelect->SetOpen(false);
            // An empty register or direction becomes IS NULL and has no parameter: with no
            // register and code "1" the condition reads DE IS NULL AND OP = :bOP AND ATMD =
            // :bATMD.
            qSelect->SetSQL("SELECT NZOP, SZDP, KDDP FROM " + table + " WHERE " +
                            (eDESR->Text().empty() ? "DE IS NULL" : "DE = :bDE") + " AND OP = :bOP AND " +
                            (atmd.empty() ? "ATMD IS NULL" : "ATMD = :bATMD"));
            qSelect->Prepare();
            // The binding must get the same register and direction from which the SQL was built,
            // since their parameters exist only when the values are not empty.
            BindOperationRow(*qSelect, eOPSC->Text(), eDESR->Text(), atmd);
            if (qSelect->Execute() != fsRow)
                return false;
            PresetNZOP = TrimRight(qSelect->FieldByName("NZOP").GetAsString());
            PresetSZDP = TrimRight(qSelect->FieldByName("SZDP").GetAsString());
            PresetKDDP = TrimRight(qSelect->FieldByName("KDDP").GetAsString());
            return true;
        };
        // An operation stored with the source's direction comes first; one stored without a
        // direction is the fallback.
        if (!find(Atmd(eATMDSC->Text())))
            find("");
        qSelect->SetOpen(false);
    } catch (const std::exception& cause) {
        throw EKel(21398, &cause);
    }
    TCiselnik& codes = eOPTG->Ciselnik();
    codes.PresetName = PresetNZOP;
    codes.PresetSZDP = PresetSZDP;
    codes.PresetKDDP = PresetKDDP;
    // The preset is the letter shown in the target direction edit, not the converted code.
    codes.PresetATMD = eATMDTG->Text();
    codes.LockCode = 1;
}

void TFrmTransferBridge::CashBookCodes(TGuptaEdit* Codes, TGuptaEdit* Register, TGuptaEdit* Direction) {
    TCiselnik& list = Codes->Ciselnik();
    const std::string& de = Register->Text();
    // The register is written into the SQL as a literal, so its apostrophes are doubled: A'B
    // becomes 'A''B'.
    std::string where = de.empty() ? " DE IS NULL" : " DE = '" + StringReplace(de, "'", "''") + "'";
    const std::string& letter = Direction->Text();
    // P gives ATMD '1' and direction 1, another letter '-1' and -1, and an empty edit NULL and 0.
    // An empty register with P thus filters by DE IS NULL and ATMD = '1'.
    if (letter == "P") {
        where += " and ATMD = '1'";
        list.SetDirection(1);
    } else if (!letter.empty()) {
        where += " and ATMD = '-1'";
        list.SetDirection(-1);
    } else {
        where += " and ATMD IS NULL";
        list.SetDirection(0);
    }
    list.SetWhere(where);
    list.PresetATMD = letter;
}

bool TFrmTransferBridge::RegisterOperations(TGuptaEdit* Operations, TGuptaEdit* Register, TGuptaEdit* Direction,
                                            const char* NoRegister) {
    // An operation list needs a register here; false tells the caller that the list was not
    // prepared.
    if (Register->Text().empty()) {
        Inform(NoRegister);
        FocusControl(Register);
        return false;
    }
    TCiselnik& list = Operations->Ciselnik();
    // Only P and D count as 1. Everything else gives -1, even an empty direction, which
    // CashBookCodes treats as 0.
    const int direction = Direction->Text() == "P" || Direction->Text() == "D" ? 1 : -1;
    list.SetDirection(direction);
    std::string table;
    RequireCiselnikEnvironment().GetTableName("OP", Ciselnik, table);
    // Only BVY narrows the list by direction; for other registers the filter is built from the
    // register alone.
    list.SetWhere(Register->Text() == "BVY" ? BuildDEAtmdFilter(table, Register->Text(), direction)
                                            : BuildDEFilter(table, Register->Text()));
    list.SetModuleCode(Register->Text());
    return true;
}

void TFrmTransferBridge::DirectionList(TGuptaEdit* Direction, TGuptaEdit* Register, TLabel* Caption) {
    // The caption is reset first, so a register changed from BVY to another one gets P/V back.
    Caption->SetCaption("P/V");
    Direction->PrepareCodeList();
    if (Register->Text() == "BVY") {
        Direction->Ciselnik().SetSelectColumns(kDebitCreditColumns);
        Caption->SetCaption("C/D");
    } else {
        Direction->Ciselnik().SetSelectColumns(kReceiptIssueColumns);
    }
}

void TFrmTransferBridge::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    lNZOPSC->SetCaption("");
    lNZOPTG->SetCaption("");
    // Repeated after the inherited FormShow, so that renaming stays off whatever state that call
    // left the button in.
    bPrejmenovani->SetEnabled(false);
    switch (Mode) {
    case 6:
        ShowOpenCode();
        break;
    case 1:
    case 8:
        // In modes 1 and 8 the source half names the row being edited, so only the target half
        // stays open to change.
        for (TGuptaEdit* edit : {eRRRRSC, eDESR, eOPSC, eATMDSC})
            Lock(edit);
        geKodText->SetVisible(false);
        break;
    case 0:
    case 4:
    case 9:
        break;
    default:
        throw EKel(21191);
    }
    // Mode 9 opens the form in the middle of a document transfer. The proposal reads the source
    // edits, so they must be filled before the form is shown.
    if (Mode == 9) {
        ProposeTargetCode();
        pText->SetVisible(true);
        lText1->SetCaption("Při přenosu dokladu " + DocumentText + FMember.TransferWay);
        lText2->SetCaption(FMember.TransferNotFound);
        ShowTransfer();
    } else {
        lText1->SetCaption(FMember.Hint1);
        lText2->SetCaption(FMember.Hint2);
    }
    // The names are read after the mode's own preparation, so they reflect what it put into the
    // edits; a half without a year has nothing to look up.
    if (!eRRRRSC->Text().empty())
        ShowSourceName();
    if (!eRRRRTG->Text().empty())
        ShowTargetName();
    // N is the default and is written as 1 by bOkClick.
    if (eINRK && eINRK->Text().empty())
        eINRK->SetText("N");
}

std::vector<TFrmTransferBridge::TRequired> TFrmTransferBridge::RequiredEdits() {
    std::vector<TRequired> required{{eRRRRSC, "Hodnota zdrojového roku musí být vyplněna"}};
    // The register is required only on the side that has one. With RegisterAtSource the order is
    // source year, source register, source operation, target year, target operation; directions
    // are not required.
    if (FMember.RegisterAtSource)
        required.push_back({eDESR, FMember.NoRegister});
    required.push_back({eOPSC, SourceHalf(FMember.RegisterAtSource).RequiredAsSource});
    required.push_back({eRRRRTG, "Hodnota cílového roku musí být vyplněna"});
    if (!FMember.RegisterAtSource)
        required.push_back({eDETG, FMember.NoRegister});
    required.push_back({eOPTG, TargetHalf(FMember.RegisterAtSource).RequiredAsTarget});
    return required;
}

void TFrmTransferBridge::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    const int sourceYear = PeriodNameToYear(eRRRRSC->Text());
    const int targetYear = PeriodNameToYear(eRRRRTG->Text());
    const std::string sourceAtmd = Atmd(eATMDSC->Text());
    const std::string targetAtmd = Atmd(eATMDTG->Text());
    std::vector<std::string> columns{"DESR", "OPSC", "ATMDSC", "RRRRSC", "DETG", "OPTG", "ATMDTG", "RRRRTG"};
    std::vector<std::string> values{eDESR->Text(), eOPSC->Text(), sourceAtmd, IntToStr(sourceYear),
                                    eDETG->Text(), eOPTG->Text(), targetAtmd, IntToStr(targetYear)};
    // Joined before INRK is added, so the results hold the eight key columns only, and they are
    // set even when a check below refuses the entry.
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    if (eINRK) {
        columns.emplace_back("INRK");
        // A is written as -1, anything else as 1.
        values.emplace_back(eINRK->Text() == "A" ? "-1" : "1");
    }
    // The list order decides which message appears: the first empty edit is reported and focused,
    // and the rest wait for the next OK.
    for (const TRequired& required : RequiredEdits())
        if (required.Edit->Text().empty()) {
            Inform(required.Message);
            FocusControl(required.Edit);
            return;
        }
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    // A bridge entered during a transfer skips the existence and duplicate checks and goes from
    // the required edits straight to the insert.
    if (Mode != 9) {
        // The operation lookup takes a two-digit year, while the duplicate search and the written
        // row take the full one.
        if (!environment.OperationExistsForKind(YearToTwoDigits(sourceYear), eOPSC->Text(), eDESR->Text(),
                                                sourceAtmd)) {
            Inform(SourceHalf(FMember.RegisterAtSource).Missing);
            FocusControl(eRRRRSC);
            return;
        }
        if (!environment.OperationExistsForKind(YearToTwoDigits(targetYear), eOPTG->Text(), eDETG->Text(),
                                                targetAtmd)) {
            Inform(TargetHalf(FMember.RegisterAtSource).Missing);
            FocusControl(eRRRRTG);
            return;
        }
        // In the change modes the source edits hold the edited row's key:
        // a row of the same eight values is that row itself.
        if (!ChangeMode(Mode) && environment.FindTransferBridge(sourceYear, eOPSC->Text(), eDESR->Text(), sourceAtmd,
                                                                targetYear, eOPTG->Text(), eDETG->Text(), targetAtmd)) {
            Inform("Zadaná kombinace kódu P/V pro peněžní deník a kódu operace pro evidence \n\r"
                 "již v převodovém můstku existuje.");
            FocusControl(eRRRRSC);
            return;
        }
    }
    bool written = false;
    // Mode 9 is tested on its own beside NewMode, as it too inserts a row; the descriptor decides
    // the commit argument of the insert.
    if (NewMode(Mode) || Mode == 9) {
        written = environment.InsertRow(Ciselnik, columns, values, Ciselnik->CommitWrites() != 0);
    } else if (ChangeMode(Mode)) {
        Repaint();
        written = environment.UpdateRow(this, Ciselnik, columns, values, false, Key, true, true);
    } else {
        // A mode that neither inserts nor changes closes the form as cancelled and raises an
        // error, so nothing is written.
        SetModalResult(mrCancel);
        throw EKel(21397);
    }
    // When the write answers false, mrOk is not set and the entered values stay in the edits.
    if (written)
        SetModalResult(mrOk);
}
