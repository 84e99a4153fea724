/*
 * Carries out one request on a code list: create, change or delete an entry. Modify refuses a
 * missing key, checks the user's right and finds the dispatch row of the table code; Dispatch then
 * hands over to a special routine, to DeleteEntry for mode 2, or to OpenEditor. An accepted editor
 * leaves its results in ResultValues and ResultColumns, while a delete builds column and value
 * pairs from the row and the descriptor. The descriptor is shared state: its table code and
 * confirm flag are changed on the way, and the code is put back afterwards.
 */
#include "uModCis.h"

#include "CzText.h"
#include "Forms.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "SqlLiterals.h"
#include "SysUtils.h"
#include "cConfig.h"
#include "fModAD.h"
#include "fModADDO.h"
#include "fModCNSK.h"
#include "fModDrEv.h"
#include "fModDrPd.h"
#include "fModII.h"
#include "fModEMUC.h"
#include "fModKDIN.h"
#include "fModKDKU.h"
#include "fModKDNO.h"
#include "fModKDSK.h"
#include "fModKDZE.h"
#include "fModKDME.h"
#include "fModKDMJ.h"
#include "fModKS.h"
#include "fModKUIS.h"
#include "fModKURR.h"
#include "fModMA.h"
#include "fModMPZ.h"
#include "fModMU.h"
#include "fModMUKA.h"
#include "fModMVM.h"
#include "fModOKPR.h"
#include "fModPLKA.h"
#include "fModRCP.h"
#include "fModRA.h"
#include "fModRD.h"
#include "fModRDPD.h"
#include "fModRS.h"
#include "fModSEKU.h"
#include "fModSKUC.h"
#include "fModSPKA.h"
#include "fModSWIF.h"
#include "fModTPPL.h"
#include "fModTyp.h"
#include "fModZO.h"
#include "fModZSA.h"
#include "uCisNotify.h"
#include "uModCis_operations.h"
#include "uCisEnv.h"
#include "uSqlBuild.h"
#include "uTCiseln.h"

#include <memory>

namespace {

// The two kinds are taken and ignored so that each instance fits TEditorFactory and can stand in a
// dispatch row beside the editors that do use them.
template <class TEditor>
TFrmMainCiselnik* Editor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor, int Mode, int Year,
                         TActionCode, TActionCode) {
    return new TEditor(Owner, Key, Descriptor, Mode, Year);
}

// The editor of the lists of a code and a name, told their column kinds.
TFrmMainCiselnik* TwoColumnEditor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor, int Mode,
                                  int Year, TActionCode KeyKind, TActionCode NameKind) {
    return new TFrmModifyZakStrAkce(Owner, Key, Descriptor, Mode, KeyKind, NameKind, Year);
}

// The marketing lists' editor, told their column kinds.
TFrmMainCiselnik* MarketingEditor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor, int Mode,
                                  int Year, TActionCode KeyKind, TActionCode NameKind) {
    return new TFrmModifyMA(Owner, Key, Descriptor, Mode, KeyKind, NameKind, Year);
}

using A = TActionCode;
using V = TDeleteValue;
using S = TDispatchStep;

// FindDispatchRow returns the first row that holds a code, so the order of the rows decides when a
// code stands in two of them.
const TDispatchRow kDispatchTable[] = {
#include "uModCis_table.inc"
};

// The commas put round both sides make it match whole codes only: in "AB,ABC" the code "AB" is
// found as ",AB,", while "BC" is not found. Blanks after a comma would count as part of the code.
bool HoldsCode(const char* codes, const std::string& code) {
    const std::string list = std::string(",") + codes + ",";
    return list.find("," + code + ",") != std::string::npos;
}

// The right a mode asks: 1 new, 2 change, 4 delete; -1 none.
int RightOfMode(int mode) {
    switch (mode) {
    case 0:
    case 4:
    case 6:
    case 7:
    case 11:
        return 1;
    case 1:
    case 8:
        return 2;
    case 2:
        return 4;
    default:
        return -1;
    }
}

bool Ask(const std::string& text) {
    // Any answer other than Yes, a closed dialog included, counts as a refusal.
    return ShowMessageDlg(text, "", TMsgDlgType::mtConfirmation, 2, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes;
}

std::string QuestionDelete(const std::string& key) { return "Smazat položku \"" + key + "\" z číselníku"; }

std::string QuestionUsed(const std::string& key) {
    return "Kód \"" + key + "\" byl již použit. Opravdu jej chcete smazat?";
}

std::string MappedModule(const std::string& module) {
    if (module == "REZ")
        return "OBD";
    if (module == "PPT")
        return "OBV";
    if (module == "PRS")
        return "PRE";
    return module;
}

// The descriptor's table code, set for a routine and put back at its end.
class TTableCodeSwitch {
public:
    TTableCodeSwitch(TCiselnik* descriptor, const char* code) : FDescriptor(descriptor) {
        // An empty code leaves the descriptor alone, and the destructor then has nothing to put
        // back.
        if (!*code)
            return;
        FActive = true;
        FSaved = descriptor->TableCode();
        descriptor->SetTableCode(code);
    }
    // Being a destructor, it restores the code on early returns and exceptions too.
    ~TTableCodeSwitch() {
        if (FActive)
            FDescriptor->SetTableCode(FSaved);
    }
    // A copy would put the saved code back a second time, at the end of its own life.
    TTableCodeSwitch(const TTableCodeSwitch&) = delete;
    TTableCodeSwitch& operator=(const TTableCodeSwitch&) = delete;

private:
    TCiselnik* FDescriptor;
    bool FActive = false;
    std::string FSaved;
};

}  // namespace

std::span<const TDispatchRow> DispatchTable() { return kDispatchTable; }

const TDispatchRow* FindDispatchRow(const std::string& TableCode) {
    for (const TDispatchRow& row : kDispatchTable)
        if (HoldsCode(row.Codes, TableCode))
            return &row;
    return nullptr;
}

void ModifyCiselnikFactory(std::unique_ptr<TCallModifyCiselnik>& Modifier, TCiselnik* Descriptor) {
    // The new modifier is built before the assignment destroys one already held, whose destructor
    // still writes to its own descriptor.
    Modifier = std::make_unique<TModifyCiselnik>(Descriptor);
}

// TableCode is an upper-case copy taken once, so rights and row lookups keep the list's own code
// while TTableCodeSwitch changes the descriptor's. The descriptor is not owned and must outlive
// this object, whose destructor still uses it.
TModifyCiselnik::TModifyCiselnik(TCiselnik* ADescriptor)
    : Ciselnik(ADescriptor), TableCode(UpperCase(ADescriptor->TableCode())) {}

TModifyCiselnik::~TModifyCiselnik() { Ciselnik->SetConfirmDelete(0); }

bool TModifyCiselnik::Modify(const std::string& Key, int Mode, int Year, bool ConfirmDelete) {
    // Changing and deleting need an entry to work on; SWIFT and NSK are let through with an empty
    // key.
    if ((Mode == 1 || Mode == 8 || Mode == 2) && Key.empty() && TableCode != "SWIFT" && TableCode != "NSK")
        return false;
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    // DeleteSeries reads the year back from the environment instead of taking it as a parameter.
    environment.SetYear(Year);
    std::string module;
    environment.GetRightsModule(TableCode, module);
    // The right is checked before the row is looked up, so a user without it gets false and not
    // the message of NoEditor. A result of -1 asks for no right.
    const int right = RightOfMode(Mode);
    if (right >= 0 && !environment.CheckRight(module, static_cast<std::uint8_t>(right)))
        return false;
    const TDispatchRow* row = FindDispatchRow(TableCode);
    if (!row)
        return NoEditor();
    return Dispatch(*row, Key, Mode, Year, ConfirmDelete);
}

bool TModifyCiselnik::NoEditor() {
    std::string table;
    RequireCiselnikEnvironment().GetTableName(TableCode, Ciselnik, table);
    Application->MessageBox("Číselník " + table + " nema zatím insert do tabulky.", Application->Title(), MB_OK);
    return false;
}

bool TModifyCiselnik::Dispatch(const TDispatchRow& Row, const std::string& Key, int Mode, int Year,
                               bool ConfirmDelete) {
    if (Row.Step == S::CardSupplier && Ciselnik->CardId == 0)
        throw EKel(21233);
    if (Row.Step == S::StockCard)
        return ModifyStockCard(Key, Mode, Year);
    if (Row.Step == S::PriceList)
        return ModifyPriceList(Key, Mode, Year);
    // Only the delete of an account goes on from here; it ends in the default branch of
    // DeleteEntry.
    if (Row.Step == S::ChartOfAccounts && Mode != 2)
        return ModifyChartOfAccounts(Key, Mode);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    if (Row.Step == S::KindCode) {
        // The inner block ends the code switch before InvalidateList, which therefore sees the
        // list's own code. The calls inside the block may already have invalidated under the
        // switched code, so this one is not a repeat.
        bool changed = false;
        {
            TTableCodeSwitch code(Ciselnik, Row.DeleteTableCode);
            changed = Mode == 2 ? DeleteEntry(Row, Key, Year, ConfirmDelete) : OpenEditor(Row, Key, Mode, Year);
        }
        environment.InvalidateList(Ciselnik);
        return changed;
    }
    if (Mode == 2)
        return DeleteEntry(Row, Key, Year, ConfirmDelete);
    return OpenEditor(Row, Key, Mode, Year);
}

bool TModifyCiselnik::OpenEditor(const TDispatchRow& Row, const std::string& Key, int Mode, int Year) {
    if (!Row.Factory)
        return NoEditor();
    // Both checks come before the form is built, so a refusal opens no window. Deletes do not pass
    // through here.
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    if (Row.Step == S::Address && (Mode == 0 || Mode == 4 || Mode == 6 || Mode == 7) &&
        !CanCreateAddress("AD", environment.AddressSeries, Year))
        return false;
    if (Row.Step == S::EvidenceKind && environment.LocateCode(Ciselnik, Key, false, false) < 0) {
        ShowMessageDlg("Byla vybrána neexistující kombinace \n\"DRUHU EVIDENCE\" a ŘADY " + Key, "",
                       TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK});
        return false;
    }
    return RunEditor(Row, Key, Mode, Year);
}

bool TModifyCiselnik::RunEditor(const TDispatchRow& Row, const std::string& Key, int Mode, int Year) {
    // The form is freed when the routine ends, so its results are copied out first. If the user
    // cancels, the earlier ResultValues and ResultColumns stay as they were and the list is not
    // invalidated.
    std::unique_ptr<TFrmMainCiselnik> form(
        Row.Factory(Application, Key, Ciselnik, Mode, Year, Row.KeyKind, Row.NameKind));
    form->ShowModal();
    if (form->ModalResult() != mrOk)
        return false;
    ResultValues = form->ResultValues;
    ResultColumns = form->ResultColumns;
    RequireCiselnikEnvironment().InvalidateList(Ciselnik);
    return true;
}

// Fills two parallel vectors: Values[i] belongs to Columns[i]. A source without a value still adds
// an empty string, because skipping it would shift the later pairs.
void TModifyCiselnik::DeleteValues(const TDispatchRow& Row, const std::string& Key,
                                   std::vector<std::string>& Columns, std::vector<std::string>& Values) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    int operationModule = -1;
    for (const TDeleteColumn& column : Row.Delete) {
        // Unused places of the four-element array have a null Column, so the first null ends the
        // list.
        if (!column.Column)
            break;
        std::string value;
        switch (column.Value) {
        case V::None:
        case V::Empty: break;
        case V::Key: value = Key; break;
        case V::EngineRA: value = environment.AddressSeries; break;
        case V::EngineRS: value = environment.StockSeries; break;
        case V::ModuleCode: value = Ciselnik->ModuleCode(); break;
        // This reads DocTypeModule, not ModuleCode; it is the value DeleteEntry requires for the
        // DocumentType step.
        case V::MappedModuleCode: value = MappedModule(Ciselnik->DocTypeModule()); break;
        case V::OperationModule:
            value = Ciselnik->ModuleCode();
            // The size before the push is the index this value will get. The check after the loop
            // needs it, since RowExists can be asked only once all pairs are there: with the
            // register second, the index is 1 and Values[1] is cleared if no row matches.
            operationModule = static_cast<int>(Values.size());
            break;
        case V::OperationDirection:
            // A direction that is neither compares as none (IS NULL).
            if (Ciselnik->Direction() == 1 || Ciselnik->Direction() == -1)
                value = IntToStr(Ciselnik->Direction());
            break;
        // Unlike OperationDirection, a direction of 0 is passed on as "0" and not as an empty
        // value.
        case V::Direction: value = IntToStr(Ciselnik->Direction()); break;
        case V::FilterDate:
            // Without a rate date the value stays empty and no conversion is tried.
            if (!Ciselnik->RateDate().empty())
                value = DateToSqlLiteral(TextToDate(Ciselnik->RateDate()));
            break;
        case V::FilterCode: value = Ciselnik->FilterCode; break;
        case V::BankCode: value = Ciselnik->BankCode(); break;
        case V::YearOverride: value = IntToStr(Ciselnik->YearOverride); break;
        case V::CardId: value = IntToStr(Ciselnik->CardId); break;
        case V::ContextRA: value = Ciselnik->ContextRA; break;
        case V::ContextRS: value = Ciselnik->ContextRS; break;
        case V::ValidFrom: value = ValidFromOf(Key); break;
        }
        Columns.emplace_back(column.Column);
        Values.push_back(value);
    }
    // An operation row that no module's row has is the one common to all
    // modules: its register is none.
    if (operationModule >= 0 && !environment.RowExists(Ciselnik, Columns, Values))
        Values[static_cast<std::size_t>(operationModule)].clear();
}

// Works out the columns and values first, then lets the step decide which questions and checks
// precede the delete. Branches that break share the notice and invalidation at the end, reached
// only when the row was deleted; a refusal returns false before that.
bool TModifyCiselnik::DeleteEntry(const TDispatchRow& Row, const std::string& Key, int Year, bool ConfirmDelete) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    environment.SetYear(Year);
    if (Row.Step == S::DocumentType && Ciselnik->DocTypeModule().empty())
        throw EKel(21219);
    if ((Row.Step == S::Series || Row.Step == S::PduSeries) && Ciselnik->ModuleCode().empty())
        throw EKel(21240);
    // Stays in force until the routine returns, so the RowExists probe in DeleteValues and the
    // delete itself see the same table code. For KindCode, Dispatch has already switched it.
    TTableCodeSwitch code(Ciselnik, Row.Step == S::KindCode ? "" : Row.DeleteTableCode);
    std::vector<std::string> columns;
    std::vector<std::string> values;
    DeleteValues(Row, Key, columns, values);
    bool deleted = false;
    switch (Row.Step) {
    case S::EvidenceKind:
        deleted = environment.DeleteDocumentKindEvid(Ciselnik, Key);
        break;
    case S::PduKind:
        deleted = environment.DeleteDocumentKindPdu(Ciselnik, Key);
        break;
    case S::OwnQuestion:
    case S::Address:
        // This question is put whatever ConfirmDelete says.
        if (!Ask(QuestionDelete(Key)))
            return false;
        // Despite its name, CheckCodeNotUsed answers true when the code is in use, and here that
        // ends the delete.
        if (environment.CheckCodeNotUsed(Row.UsageCode, columns, values, true))
            return false;
        if (Row.Step == S::Address && environment.TestAD_ADFA(Ciselnik, columns, values))
            return false;
        // The user has already agreed above, so the descriptor's confirm flag is cleared before
        // DeleteRow.
        Ciselnik->SetConfirmDelete(0);
        deleted = environment.DeleteRow(Ciselnik, columns, values);
        break;
    case S::UsedQuestion:
        // ConfirmDelete governs only the first question. A code in use is asked about even when it
        // is false, so the user may see none, one or two questions.
        if (ConfirmDelete && !Ask(QuestionDelete(Key)))
            return false;
        if (environment.CheckCodeNotUsed(Row.UsageCode, columns, values, false) && !Ask(QuestionUsed(Key)))
            return false;
        Ciselnik->SetConfirmDelete(0);
        deleted = environment.DeleteRow(Ciselnik, columns, values);
        break;
    case S::NoQuestion:
        Ciselnik->SetConfirmDelete(0);
        deleted = environment.DeleteRow(Ciselnik, columns, values);
        break;
    case S::Series:
    case S::PduSeries:
        // Step J asks once, with the module code, for a cash desk.
        if (Row.Step == S::PduSeries && UpperCase(Ciselnik->ModuleCode()) == "PKL" &&
            !Ask(QuestionDelete(Key + " - " + Ciselnik->ModuleCode())))
            return false;
        // Returns directly because DeleteSeries sends its own notice and invalidates the list;
        // going on to the common end would do both twice.
        return DeleteSeries(Row, Key, columns, values, ConfirmDelete);
    default:
        // Steps without a question of their own leave it to the descriptor's flag, set from the
        // caller's wish.
        Ciselnik->SetConfirmDelete(ConfirmDelete ? 1 : 0);
        deleted = environment.DeleteRow(Ciselnik, columns, values);
        break;
    }
    if (!deleted)
        return false;
    // The 2 is the mode of a delete, as in Modify.
    if (Row.Notice)
        NotifyCodeListChange(Row.NoticeKind, 2, Key);
    if (Row.Step != S::PduKind)
        environment.InvalidateList(Ciselnik);
    return true;
}
