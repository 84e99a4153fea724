// The database grid on a shown form; it knows no engine, so that tests of
// their own test database can use it.
#include "DbGridTestKit.h"

#include "CGDataS.h"
#include "Forms.h"
#include "ShippedTexts.h"
#include "cKelDb.h"
#include "cQueryG.h"

#include <QApplication>
#include <QElapsedTimer>

namespace dbgridkit {

// An empty Make gives a plain TGDbGrid. Either way Form is passed as the owner and Grid stays a
// bare pointer, not to be used after Form is reset.
DbGridForm::DbGridForm(const TMakeGrid& Make, int Width, int Height)
    : Db(std::make_unique<TKelDatabase>(nullptr)),
      Query(std::make_unique<TGuptaQuery>(nullptr)),
      Form(CreateUnique<TForm>(nullptr)) {
    // A function-local static runs its initializer once per process, so only the first form opens
    // the texts.
    static const bool TextsOpen = [] {
        testkit::OpenShippedTexts();
        return true;
    }();
    (void)TextsOpen;
    Query->SetDatabase(Db.get());
    Query->SetResultSetMode(true);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(10, 10, Width, Height);
    Grid = Make ? Make(Form.get()) : new TGDbGrid(Form.get());
    Grid->SetName("grd");
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, Width, Height);
    Grid->Loaded();
    Source.reset(Create<TGuptaDataSource>(nullptr));
    Source->SetQuery(Query.get());
    Grid->SetDataSource(Source.get());
    gridkit::ShowActive(Form.get());
}

DbGridForm::~DbGridForm() {
    // The form goes first, while the source and query its grid is bound to still exist; then each
    // object goes before the one it was given.
    Form.reset();
    Source.reset();
    Query.reset();
    Db.reset();
}

void DbGridForm::Run(const std::string& Sql) {
    Query->SetSQL(Sql);
    Query->Execute();
    if (!Grid->GuptaOptions().Contains(goAutoPopulate))
        Grid->Populate();
}

// The statement must select an integer first: std::stoi throws on a cell without a number.
std::vector<int> DbGridForm::ShownIds() const {
    std::vector<int> Ids;
    for (int R = Grid->FixedRows(); R < Grid->RowCount(); ++R)
        Ids.push_back(std::stoi(Grid->GetCells(Grid->FixedCols(), R)));
    return Ids;
}

int DbGridForm::CurrentId() const { return std::stoi(Grid->GetCells(Grid->FixedCols(), Grid->Row())); }

void DbGridForm::Focus() {
    gridkit::ShowActive(Form.get());
    Grid->SetFocus();
    QApplication::processEvents();
}

int DbGridForm::TextWidth(const std::string& Text) const {
    // Text width depends on the font, so the canvas takes the grid's before measuring.
    Grid->Canvas()->Font()->Assign(Grid->Font());
    return Grid->Canvas()->TextWidth(Text) + 4;
}

void DbGridForm::WaitUntil(const std::function<bool()>& Done) const {
    QElapsedTimer Timer;
    Timer.start();
    // Gives up silently after ten seconds, so callers must check the condition themselves.
    while (!Done() && Timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace dbgridkit
