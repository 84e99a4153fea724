// TConfigOvl: construction, the selection of a value and its scope key, and
// the configuration query.

#include "uCfgOvl.h"

#include "cConfig.h"
#include "cKelDb.h"
#include "cQueryG.h"

#include <string>

namespace {

// Turns a parameter descriptor and its qualifiers into the current selection, FSelection, whose
// scope key the typed accessors then read and write by. Param, ParamEx and ParamFor apply the
// overrides, fill in the current workstation, user and company where the descriptor permits them,
// and end in Select, which checks the qualifiers, finds the scope pattern and builds the key.
// There is one selection per object, so an accessor must follow its own selection before another
// is made. The database query is created on first use, and scope patterns are kept per type number
// to spare later reads.
std::string IdgText(PIDG desc) { return "IDG: " + std::to_string(desc ? desc->Id : 0); }

// Expects a descriptor that is not null; callers raise 20223 for null first. Once this returns,
// they can index the flags without checking the scope again.
const TCfgScopeFlags& PermittedOf(PIDG desc) {
    if (!desc->Scope || !desc->Scope->Permitted)
        throw EConfigError(20144, IdgText(desc));
    return *desc->Scope->Permitted;
}

}  // namespace

std::string TCfgCacheEntry::Text() const {
    // HasOwned decides, not the length of Owned: a stored empty value stays empty and does not
    // fall back to the default text.
    const std::string_view bytes = HasOwned ? std::string_view(Owned) : Default;
    const std::size_t zero = bytes.find('\0');
    return std::string(zero == std::string_view::npos ? bytes : bytes.substr(0, zero));
}

void TCfgCacheEntry::SetOwned(std::string Bytes) {
    Owned = std::move(Bytes);
    HasOwned = true;
    // Drops the reference to a compiled text, so an entry has one source for its value.
    Default = {};
}

TConfigOvl::TConfigOvl(TComponent* AOwner) : TComponent(AOwner), FWork(std::make_unique<TqrWrk>()) {
    // LoadGridLayout walks its result twice and goes back to the first row in between, which needs
    // the result set kept.
    FWork->Query->SetResultSetMode(true);
}

// The queries go before their database objects: the work pair frees its own
// in that order, the configuration query is freed here.
TConfigOvl::~TConfigOvl() {
    FQueryConfigOvl.reset();
    FWork.reset();
}

// The object stays usable: ConfigOvlQuery builds a new query at the next call.
void TConfigOvl::ReleaseQueries() { FQueryConfigOvl.reset(); }

TConfig& TConfigOvl::Context() {
    // While this base class is being constructed or destroyed the cast gives null, and the call
    // goes to the global object instead.
    if (auto* config = dynamic_cast<TConfig*>(this))
        return *config;
    return *Config();
}

TGuptaQuery& TConfigOvl::ConfigOvlQuery() {
    if (FQueryConfigOvl)
        return *FQueryConfigOvl;
    auto query = std::make_unique<TGuptaQuery>(nullptr);
    query->SetDatabase(&Context().ConfigDatabase());
    query->SetName("QueryConfigOvl");
    query->AutoCommit = false;
    query->SetRestrictionMode(false);
    query->SetResultSetMode(false);
    query->CursorPreservation = false;
    // Stored before it is opened. If opening fails with 20028, the next call returns this same
    // query, still closed, and ConnectedQuery tries to open it again.
    FQueryConfigOvl = std::move(query);
    // A cursor that cannot be opened now is opened again before each read.
    try {
        FQueryConfigOvl->SetActive(true);
    } catch (const std::exception& e) {
        throw EConfigError(20028, e);
    }
    return *FQueryConfigOvl;
}

TGuptaQuery& TConfigOvl::ConnectedQuery() {
    TGuptaQuery& query = ConfigOvlQuery();
    if (!query.Connected) {
        try {
            query.SetActive(true);
        } catch (const std::exception& e) {
            throw EConfigError(20028, e);
        }
    }
    return query;
}

TConfigOvl& TConfigOvl::Param(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                              const std::string& OP) {
    if (!Desc)
        throw EKel(20223);
    const TCfgScopeFlags& permitted = PermittedOf(Desc);
    TConfig& context = Context();
    // The company is set before the overrides run, so an override can replace it. ParamFor does it
    // the other way round and fills in the company afterwards, only if it is still 0.
    int sb = permitted[cfgPartSB] ? context.GetCompanyId() : 0;
    int ws = -1, uz = -1;
    std::string de = DE, rd = RD;
    int rr = RR;
    ApplyParamOverrides(static_cast<int>(Desc->Id), IDM, de, rr, rd, uz, sb, context.UserNumber());
    if (permitted[cfgPartWS] && ws == -1)
        ws = context.GetWorkstationId();
    // -1 means that neither the caller nor an override has named a user. Only the number is
    // needed; the name is discarded.
    if (permitted[cfgPartUZ] && uz == -1) {
        std::string name;
        context.GetUser(uz, name);
    }
    Select(Desc, IDM, ws, uz, sb, de, rr, rd, OP, "", "", "", "", false);
    return *this;
}

TConfigOvl& TConfigOvl::ParamEx(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                                const std::string& OP, const std::string& RA, const std::string& RS,
                                const std::string& TPDK, const std::string& UN) {
    return ParamFor(Desc, -1, -1, 0, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN);
}

TConfigOvl& TConfigOvl::ParamFor(PIDG Desc, int WS, int UZ, int SB, int IDM, const std::string& DE, int RR,
                                 const std::string& RD, const std::string& OP, const std::string& RA,
                                 const std::string& RS, const std::string& TPDK, const std::string& UN) {
    if (!Desc)
        throw EKel(20223);
    const TCfgScopeFlags& permitted = PermittedOf(Desc);
    TConfig& context = Context();
    int ws = WS, uz = UZ, sb = SB, rr = RR;
    std::string de = DE, rd = RD;
    ApplyParamOverrides(static_cast<int>(Desc->Id), IDM, de, rr, rd, uz, sb, context.UserNumber());
    if (permitted[cfgPartWS] && ws == -1)
        ws = context.GetWorkstationId();
    if (permitted[cfgPartUZ] && uz == -1) {
        std::string name;
        context.GetUser(uz, name);
    }
    if (permitted[cfgPartSB] && sb == 0)
        sb = context.GetCompanyId();
    Select(Desc, IDM, ws, uz, sb, de, rr, rd, OP, RA, RS, TPDK, UN, false);
    return *this;
}

void TConfigOvl::KeyFor(PIDG Desc, int IDM, const std::string& DE, int RR, const std::string& RD,
                        const std::string& OP, const std::string& RA, const std::string& RS, const std::string& TPDK,
                        const std::string& UN, std::string& Key) {
    // This replaces the current selection, so an accessor called next works on this parameter and
    // not on the one selected before.
    ParamEx(Desc, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN);
    Key = FSelection.Key;
}

void TConfigOvl::Select(PIDG Desc, int IDM, int WS, int UZ, int SB, const std::string& DE, int RR,
                        const std::string& RD, const std::string& OP, const std::string& RA, const std::string& RS,
                        const std::string& TPDK, const std::string& UN, bool DefaultRow) {
    // Copies, because FillQualifiers may change them; the check and the stored selection must both
    // see the filled values.
    std::string op = OP, tpdk = TPDK, un = UN;
    FillQualifiers(op, tpdk, un);
    FSelection.Desc = Desc;
    // Checked before anything else of the selection is stored.
    TCfgSelection checked = FSelection;
    checked.RR = RR;
    checked.RD = RD;
    checked.OP = op;
    checked.RA = RA;
    checked.RS = RS;
    checked.TPDK = tpdk;
    checked.UN = un;
    ::CheckQualifiers(checked);
    // A previous lookup may have ended on the default row; a new selection starts again from the
    // exact one.
    FDF = false;
    FSelection.DefaultRow = DefaultRow;
    FSelection.IDM = IDM;
    FSelection.DE = DE;
    FSelection.RR = RR;
    FSelection.RD = RD;
    FSelection.OP = op;
    FSelection.RA = RA;
    FSelection.RS = RS;
    FSelection.TPDK = tpdk;
    FSelection.UN = un;
    FSelection.WS = WS;
    FSelection.SB = SB;
    FSelection.UZ = UZ;
    // Needs the new descriptor in FSelection, and the key needs every field above, so these two
    // steps come last.
    FSelection.Pattern = GetScopePattern();
    FSelection.Key = ::BuildScopeKey(FSelection);
    if (FSelection.Pattern.size() != cfgPartCount)
        throw EConfigError(20036);
}

void TConfigOvl::CheckQualifiers() { ::CheckQualifiers(FSelection); }

void TConfigOvl::BuildScopeKey(std::string& Key) {
    // The rebuilt key is also kept in the selection, so the next lookup uses it.
    FSelection.Key = ::BuildScopeKey(FSelection);
    Key = FSelection.Key;
}

std::string TConfigOvl::GetScopePattern() {
    PIDG desc = FSelection.Desc;
    if (!desc || !desc->Scope)
        throw EConfigError(20144, IdgText(desc));
    const std::int32_t tp = desc->Scope->TypeNumber;
    // An empty slot means not read yet. A negative type number has no slot and is looked up on
    // each call.
    if (tp >= 0 && static_cast<std::size_t>(tp) < FPatternCache.size() && !FPatternCache[tp].empty())
        return FPatternCache[tp];

    std::string pattern;
    bool found = false;
    // A row in CFPT wins; CFDF is asked only when CFPT has none, and the descriptor's own default
    // pattern applies when both are silent.
    for (const char* table : {"CFPT", "CFDF"}) {
        TGuptaQuery& query = ConnectedQuery();
        query.SetSQL(std::string("SELECT * FROM ") + table + " WHERE TP = " + std::to_string(tp));
        const std::uint8_t status = query.Execute();
        if (status == fsRow || status == fsRowStatus2) {
            pattern = query.FieldByName("PT").GetAsString();
            found = true;
            break;
        }
    }
    if (!found)
        pattern = FlagsToPattern(desc, desc->Scope->DefaultPattern);
    // Checked before caching, so a pattern of the wrong length is never kept.
    if (pattern.size() != cfgPartCount)
        throw EConfigError(20036);
    if (tp >= 0) {
        // For type 7 and a cache of 3 slots, the size becomes 8; slots 3 to 6 stay empty and so
        // count as not read.
        if (FPatternCache.size() <= static_cast<std::size_t>(tp))
            FPatternCache.resize(static_cast<std::size_t>(tp) + 1);
        FPatternCache[tp] = pattern;
    }
    return pattern;
}

TCfgColumnRec& TConfigOvl::GetDefaultColumn(PIDG Descriptor, const std::string& ColumnName) {
    return SelectDefaultColumn(Descriptor, FSelection.IDM, ColumnName);
}

void TConfigOvl::CheckDataType(std::uint8_t DataType) {
    PIDG desc = FSelection.Desc;
    if (!desc)
        throw EKel(20223);
    // The types must match exactly; nothing is converted. GetAsInteger on a cfgString parameter
    // raises 20034 even if its text is a number.
    if (desc->DataType != DataType)
        throw EConfigError(20034, IdgText(desc) + " Invalid DataType");
}

std::vector<std::unique_ptr<TCfgCacheEntry>>& TConfigOvl::CacheOf(std::uint32_t IDG) {
    // IDG 197 in a shorter cache grows it to 198 lists. Growing may move the lists, so a reference
    // returned here must not be held across a call with a larger IDG. The entries are allocated
    // separately and stay where they are.
    if (FValueCache.size() <= IDG)
        FValueCache.resize(static_cast<std::size_t>(IDG) + 1);
    return FValueCache[IDG];
}
