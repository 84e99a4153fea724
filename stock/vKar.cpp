/*
 * Shows one stock card in a panel of read-only edits. The table kCard lays out the edits, and
 * ShowCard fills each from the field of its column. The owner calls Init to lock them and
 * CardChanged whenever another card is chosen.
 */
#include "vKar.h"

#include "StdCtrls.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "uQueryDf.h"

namespace {

// The numbers are left, top and width: RS at 8 is 30 wide, and the next edit at 46 leaves a gap of
// 8. A column added here must also be in kRead, as ShowCard asks the query for it.
constexpr TCardEditSpec kCard[] = {
    {"RS", "RS", "RS", 8, 4, 30},
    {"KDSK", "KDSK", "Sklad", 46, 4, 70},
    {"TIKA0", "TIKA0", "Označení(SKP)", 124, 4, 130},
    {"TIKA1", "TIKA1", "Identifikátor", 262, 4, 130},
    {"NZKA", "NZKA", "Název karty", 8, 40, 246},
    {"KDMJ", "KDMJ", "Jedn.", 262, 40, 50},
    {"CK", "CK", "Čárový kód", 320, 40, 110},
    {"PNKA", "PNKA", "Poznámka", 8, 76, 246},
    {"CNSK", "CNSK", "Skupina", 262, 76, 80},
    {"FLSPKA", "FLSPKA", "Rozlišuje", 350, 76, 40},
    {"FLSPPV", "FLSPPV", "Povinná(é)", 398, 76, 40},
    {"FLMUKA", "FLMUKA", "místo uložení", 8, 112, 80},
    {"FLMUKAPV", "FLMUKAPV", "specifikace", 96, 112, 70},
    {"MISAMJ", "MISAMJ", "Min.stav", 174, 112, 70},
    {"MXSAMJ", "MXSAMJ", "Max.stav", 252, 112, 70},
    {"FLKASL", "FLKASL", "Služba", 330, 112, 40},
    {"KDZE", "kdZe", "Země pův.", 8, 148, 60},
    {"KDKR", "KDKR", "Kraj", 76, 148, 60},
    {"KDKONO", "KDKONO", "Komb.nom", 144, 148, 90},
    {"STZN", "STZN", "Statis.zn.", 242, 148, 60},
    {"SKREPO", "SKREPO", "Sk.re.po.", 310, 148, 70},
    {"ATPPT", "ATPPT", "Poptávat", 388, 148, 50},
    {"UC", "UC", "Účet", 8, 184, 80},
    {"SZDP", "SZDP", "Sazba DPH", 96, 184, 60},
    {"ST", "St", "Stř", 164, 184, 60},
    {"ZA", "Za", "Zak", 232, 184, 80},
    {"AK", "Ak", "Akce", 320, 184, 60},
};

// The columns read of a card; the edits show some of them.
constexpr const char* kRead =
    "CK,CNSK,SKREPO,DMAKKA,DMNH,FLAKHI,FLSPKA,FLMUKA,FLMUKAPV,IDKA,KDMJ,KDSK,KZFH,KZMJ,MISAMJ,MXSAMJ,NAKA1,NAKA2,"
    "NAKA3,NZKA,PNKA,FLSPPV,ST,ZA,AK,KDZE,HMBR,HMOB,RODE,ROSI,ROVY,INOD,INPN,KDKONO,STZN,KDKR,KFMJIS,ROWID,RS,SAKA,"
    "SZDP,TIKA0,TIKA1,FLKASL,UC,ATPPT";

}  // namespace

TvKar::TvKar(TComponent* AOwner) : TPanel(AOwner) {
    SetName("vKar");
    SetCaption("");
    SetBevelOuter(bvNone);
    // The rightmost edit ends at 398 + 40 = 438, so 446 leaves the same margin of 8 as on the
    // left.
    SetBounds(0, 0, 446, 214);
    Edits.Place(this, this, kCard);
}

// Defined here, where TqrWrk is a complete type, which deleting FWork needs.
TvKar::~TvKar() = default;

void TvKar::Init() {
    Edits.MakeReadOnly(Color());
    Edits.Edit("RS")->SetText(RS);
}

// RS is stored first because ShowCard binds it. Clearing comes before the read, so an IDKA of 0 or
// a card not found shows the series alone, not the previous card.
void TvKar::CardChanged(const std::string& ARS, int IDKA) {
    RS = ARS;
    Edits.Clear();
    Edits.Edit("RS")->SetText(RS);
    if (IDKA > 0)
        ShowCard(IDKA);
}

void TvKar::ShowCard(int IDKA) {
    // Created at the first card shown and then kept for the later ones.
    if (!FWork)
        FWork = std::make_unique<TqrWrk>();
    TGuptaQuery& query = *FWork->Query;
    std::string table;
    Config()->PhysicalTableName("SKLKARS", -1, table);
    std::string sql = "SELECT ";
    sql.append(kRead).append(" FROM ").append(table).append(" WHERE RS=:bRS AND IDKA=:bIDKA");
    query.SetSQL(sql);
    query.Prepare();
    query.ParamByName("bRS").SetAsString(RS);
    query.ParamByName("bIDKA").SetAsInteger(IDKA);
    const std::uint8_t status = query.Execute();
    if (status == fsRow || status == fsRowStatus2)
        for (const auto& [column, edit] : Edits.Edits) {
            std::string text = query.FieldByName(column).GetAsString();
            // These three flags are shown as N when the field is empty.
            if (text.empty() && (column == "FLMUKA" || column == "FLSPPV" || column == "FLMUKAPV"))
                text.assign(1, 'N');
            edit->SetText(text);
        }
    query.SetOpen(false);
}
