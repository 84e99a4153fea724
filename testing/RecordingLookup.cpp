/*
 * Plays the code-list browser for the edits without showing one. The RecordingLookups constructor
 * installs a maker, and the lookups made by it share that recorder's flags, queue and records. A
 * run goes through CreateBrowser, the caption and initial value, Execute and then CloseBrowser.
 * List operations are passed to the current code-list environment; without one, some raise EKel
 * and others do nothing or return an empty answer.
 */
#include "RecordingLookup.h"

#include "KelErrors.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

namespace testkit {

// One lookup component: both shared fronts share the recorder, so a browser
// shown through one is shown for all, as the edits see the engine.
class TRecordingLookup final : public TCodeListLookup {
public:
    TRecordingLookup(TComponent* AOwner, RecordingLookups& Recorder) : TCodeListLookup(AOwner), R(Recorder) {}

    bool CreateBrowser(TCiselnik* Descriptor) override {
        R.FCreated = true;
        // Clears the last run, so the caption and the initial value have to be set after this
        // call.
        FRun = {};
        FRun.TableCode = Descriptor->TableCode();
        FRun.ActionCode = static_cast<Word>(Descriptor->ActionCode());
        return true;
    }
    void SetCaption(const std::string& Caption) override { FRun.Caption = Caption; }
    void SetInitialValue(const std::string& Value) override { FRun.InitialValue = Value; }
    void Execute(TWinControl* Edit, Byte& NotFound, TCiselnikResult& Result, std::string& Code) override {
        // While a browser is shown through one of the lookups, a further call returns with its
        // output arguments untouched.
        if (R.FShown)
            return;
        if (!R.FCreated)
            throw EKel(21131);
        FRun.Edit = Edit;
        // Recorded and marked as shown before WhileShown runs, so the callback finds its own run
        // last in Runs. The pick is taken only afterwards, so the callback may still queue it.
        R.FRuns.push_back(FRun);
        R.FShown = true;
        if (R.WhileShown)
            R.WhileShown(FRun);
        // With an empty queue the default pick answers: crESC, no code and card 0, which also
        // clears the selection kept from an earlier run.
        RecordingLookups::Pick pick;
        if (!R.FPicks.empty()) {
            pick = R.FPicks.front();
            R.FPicks.pop_front();
        }
        NotFound = pick.NotFound;
        Result = pick.Result;
        Code = pick.Code;
        FSelectedKey = pick.Code;
        FSelectedCardId = pick.CardId;
    }
    std::string GetSelectedKey() override { return FSelectedKey; }
    int GetSelectedCardId() override { return FSelectedCardId; }
    bool CloseBrowser() override {
        // Tells whether there was a browser to close, so a second call returns false. FShown stays
        // set after Execute until this call, and the next Execute needs a new CreateBrowser.
        const bool created = R.FCreated;
        R.FShown = false;
        R.FCreated = false;
        return created;
    }
    bool IsBrowserShown() override { return R.FShown; }
    void SetCurrentCode(const std::string& Code) override { FCurrentCode = Code; }

    bool LocateCode(const std::string& Value, bool Prefix, bool, TCiselnik* Descriptor, bool AltColumn) override {
        TCiselnikEnvironment* environment = CiselnikEnvironment();
        if (!environment)
            return false;
        const bool found = environment->LocateCode(Descriptor, Value, Prefix, AltColumn) != -1;
        // An exact search that fails on an archived code turns on the showing of archived entries
        // in the descriptor, but the answer to this call stays false.
        if (!found && !Prefix && environment->IsArchivedCode(Value))
            Descriptor->SetShowArchived(1);
        return found;
    }
    bool ModifyEntry(const std::string& Key, int Mode, TCiselnik* Descriptor, int Year, Byte Flag) override {
        // The year is recorded by its last two digits: 2024 becomes 24.
        RecordingLookups::EntryRequest request{Descriptor->TableCode(), Key, Mode, Year % 100, Flag};
        R.FEntries.push_back(request);
        const bool written = R.OnNewEntry && R.OnNewEntry(request);
        // The entry dispatcher drops the cached list of what it wrote.
        if (written)
            InvalidateList(Descriptor);
        return written;
    }
    std::string LookupValue(TCiselnik* Descriptor, const std::string& Key, const std::string& Column,
                            bool Flag) override {
        std::string result;
        if (TCiselnikEnvironment* environment = CiselnikEnvironment())
            environment->LookupValue(Descriptor, Key, Column, Flag, result);
        return result;
    }

    // The setters and GetYear cannot do without an environment and raise EKel with the number
    // given; the two series getters return an empty text instead.
    void SetYear(int Year) override { Environment(21140).SetYear(Year); }
    void SetCompany(int Company) override { Environment(21140).SetCompany(Company); }
    void SetAddressSeries(const std::string& Series) override { Environment(21206).AddressSeries = Series; }
    void SetStockSeries(const std::string& Series) override { Environment(21207).StockSeries = Series; }
    int GetYear() override { return Environment(21140).GetYear(); }
    std::string GetAddressSeries() override {
        TCiselnikEnvironment* environment = CiselnikEnvironment();
        return environment ? environment->AddressSeries : std::string();
    }
    std::string GetStockSeries() override {
        TCiselnikEnvironment* environment = CiselnikEnvironment();
        return environment ? environment->StockSeries : std::string();
    }

    void InvalidateList(TCiselnik* Descriptor) override {
        if (TCiselnikEnvironment* environment = CiselnikEnvironment()) {
            environment->SetCurrentCiselnik(Descriptor);
            environment->InvalidateListsOf(environment->CacheKeyOf(Descriptor));
        }
    }
    void OpenList(TCiselnik* Descriptor) override {
        if (TCiselnikEnvironment* environment = CiselnikEnvironment())
            environment->OpenList(Descriptor);
    }
    int GetRecordCount(TCiselnik* Descriptor) override {
        TCiselnikEnvironment* environment = CiselnikEnvironment();
        // -1 stands for no environment, apart from an empty list's 0.
        return environment ? environment->GetRecordCount(Descriptor) : -1;
    }
    // Conditions and configured options play no part here: the first is always empty, the second
    // changes nothing.
    std::string GetListCondition(TCiselnik*) override { return {}; }
    void ApplyConfiguredOptions(PIDG, int, TCiselnik*, const std::string&, const std::string&, int,
                                const std::string&) override {}
    void SetConfigContext(PIDG IDG, int IDM, const std::string& KOP, const std::string& RADA, int ROK,
                          const std::string& DRE) override {
        // The environment takes the last four arguments in reverse order. Three of them are
        // strings, so a mix-up would still compile.
        if (TCiselnikEnvironment* environment = CiselnikEnvironment())
            environment->SetConfigContext(IDG, IDM, DRE, ROK, RADA, KOP);
    }

    const std::string& CurrentCode() const { return FCurrentCode; }

private:
    // Fetched anew at each call, so a change of environment takes effect at once.
    static TCiselnikEnvironment& Environment(int Error) {
        TCiselnikEnvironment* environment = CiselnikEnvironment();
        if (!environment)
            throw EKel(Error);
        return *environment;
    }

    // The recorder has to outlive the lookups made from it.
    RecordingLookups& R;
    RecordingLookups::BrowserRun FRun;
    std::string FSelectedKey;
    int FSelectedCardId = 0;
    std::string FCurrentCode;
};

// The maker in force is saved before it is replaced. The new one holds this object's address, so
// it must not stay installed after the object is gone.
RecordingLookups::RecordingLookups() : FPrevious(CodeListLookupMaker()) {
    SetCodeListLookupMaker([this](TComponent* Owner, bool Secondary) -> TCodeListLookup* {
        FMade.push_back(Secondary);
        return Create<TRecordingLookup>(Owner, *this);
    });
}

// Puts back the maker found at construction, so nested recorders have to end in the reverse order
// of their making.
RecordingLookups::~RecordingLookups() { SetCodeListLookupMaker(FPrevious); }

}  // namespace testkit
