// Saving the layout in use: only when a column was resized or moved by the
// user, or when the layout has no rows yet; all columns in one batch under
// the configuration lock.

#include "cCfgGrd.h"

#include "cConfig.h"
#include "cQueryG.h"
#include "uSqlClause.h"

#include <algorithm>

void TNewCfgGrid::SaveLayout() {
    DoInit(cgsSave);
    const int layoutNo = GetLayoutNumber(GetKeyPrefix());
    if (!NeedsSave(layoutNo))
        return;
    TConfig& config = *Config();
    try {
        config.Lock();
        for (int i = 0; i < Grid()->LayoutColumnCount(); ++i) {
            TLayoutColumn* column = Grid()->LayoutColumn(i);
            if (!column)
                throw EKel(23006);
            SaveColumn(column, layoutNo);
        }
        config.Commit();
    } catch (const std::exception& e) {
        try {
            config.Rollback();
        } catch (const std::exception&) {
            // The failure of the save is the one to report.
        }
        throw EKel(23001, e);
    }
}

bool TNewCfgGrid::NeedsSave(int LayoutNo) {
    for (int i = 0; i < Grid()->LayoutColumnCount(); ++i) {
        TLayoutColumn* column = Grid()->LayoutColumn(i);
        if (!column)
            throw EKel(23006);
        // A column that no layout was applied to has nothing to save.
        if (LayoutColumnName(column) != GetLayoutName(column))
            return false;
        if (column->Configure() && (column->ResizedByUser() || column->MovedByUser()))
            return true;
    }
    // The key holds the series and operation values as the owner gave them.
    TqrWrk work;
    work.Query->SetSQL("SELECT IDG FROM CFDXGRID WHERE IDG = " + std::to_string(InitRecord().IDG->Id) +
                       " AND RP = " + SqlStringLiteral(ScopeKey()) + " AND CSCF = " + std::to_string(LayoutNo));
    return work.Query->Execute() != fsRow;
}

void TNewCfgGrid::SaveColumn(TLayoutColumn* Column, int LayoutNo) {
    TCfgColumnRec& rec = Column->LayoutRec();
    rec.Width = static_cast<std::uint32_t>(Column->DisplayWidth());
    int position = -1;
    if (Column->Visible()) {
        position = Column->Index();
    } else {
        for (int place = 0; place < Grid()->LayoutOrderCount(); ++place)
            if (Grid()->LayoutOrderAt(place) == Column)
                position = place;
    }
    if (position == -1)
        throw EKel(23005);
    rec.Position = position;

    TCfgColumnRec copy = rec;
    const std::string name = LayoutColumnName(Column);
    if (copy.ColumnName.Get() != name)
        throw EKel(23002);
    Column->ClearUserMarks();
    if (MoneyFormatRuleApplies(Column->ActionCode(), copy))
        copy.DisplayFormat.Set(MoneyFormatToStored(std::string(copy.DisplayFormat.Get())));
    if (Column->Configure())
        SelectValue(InitRecord().IDG, "").SetColumnRecord(Column->GetListColumnName(), LayoutNo, copy);
}
