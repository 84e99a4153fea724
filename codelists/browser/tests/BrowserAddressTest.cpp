// The address lists: the compressed address in the second column, filled
// after the fetch pause and emptied at the next fetch for "AD" only; the
// compressed-search list keeps what its own query gave.

#include "BrowserKit.h"

#include "CGDbGrid.h"
#include "Grids__gcolumn.h"
#include "fCisZobr.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

namespace {

using namespace browserkit;

class AddressBrowser : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        // The context a code-list edit sets before it opens its list.
        SetEditContext();
    }
    static std::unique_ptr<TCiselnik> Addresses(const std::string& Code) {
        return ListOf(Code, "AD,INSTITUCE,MESTO", "AD#", "AD");
    }
    // The second column of every data row.
    std::vector<std::string> SecondColumn() const {
        std::vector<std::string> texts;
        TGDbGrid* grid = Browser()->grCiselnik;
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
            texts.push_back(grid->GetColumn(1)->GetCellText(row));
        return texts;
    }
    // The compressed address of each listed code, as the environment's
    // expression reads it from the table.
    std::vector<std::string> CompressedAddresses() const {
        TCiselnikEnvironment& env = RequireCiselnikEnvironment();
        env.SetCurrentCiselnik(Browser()->Ciselnik());
        std::string expression, table;
        env.GetAddressSearchExpression(expression);
        env.GetExpandedTemplate(table);
        std::vector<std::string> texts;
        for (const std::string& code : ShownCodes())
            texts.push_back(testkit::WorkRows("select " + expression + " from " + table + " where RA = '01' AND AD = '" +
                                              code + "'"));
        return texts;
    }
};

TEST_F(AddressBrowser, TheAddressListGetsAComputedColumnFilledAfterTheFetchPause) {
    auto addresses = Addresses("AD");
    std::vector<std::string> afterPause, expected, afterFetch;
    int columns = 0, width = 0;
    std::string last;
    Run(addresses.get(), "", [&] {
        TGDbGrid* grid = Browser()->grCiselnik;
        columns = grid->ColumnCount();
        last = grid->GetColumn(columns - 1)->FieldName;
        width = grid->GetColumn(1)->DisplayWidth();
        Wait(300);
        afterPause = SecondColumn();
        expected = CompressedAddresses();
        // The next fetch empties the column until the next pause.
        grid->OnInternalAfterFetch(grid, grid->FixedRows());
        afterFetch = SecondColumn();
    });
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(last, "ADCOMPRESS");
    EXPECT_EQ(width, 410);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(afterPause, expected);
    for (const std::string& text : afterFetch)
        EXPECT_EQ(text, "");
}

TEST_F(AddressBrowser, TheCompressedSearchListKeepsItsSecondColumnAcrossFetches) {
    auto addresses = Addresses("AD_COMPRESS_ONLY");
    std::vector<std::string> shown, afterPause, afterFetch;
    Run(addresses.get(), "", [&] {
        TGDbGrid* grid = Browser()->grCiselnik;
        shown = SecondColumn();
        Wait(300);
        afterPause = SecondColumn();
        grid->OnInternalAfterFetch(grid, grid->FixedRows());
        afterFetch = SecondColumn();
    });
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.front(), "");
    EXPECT_EQ(afterPause, shown);
    EXPECT_EQ(afterFetch, shown);
}

}  // namespace
