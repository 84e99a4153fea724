// The database file under the engine: removed or renamed while a cursor
// holds it open.

#include "BridgeSuite.h"

#include <filesystem>

namespace brytest {

// A file removed while the engine holds it open still takes writes, into a
// file nobody can open again: the commit is refused with 1009 and rolled
// back, every later one as well, and the cursor goes on. A renamed file
// keeps its commits under its new name.
TEST_P(BridgeTest, ACommitIntoARemovedDatabaseFileIsRefused) {
    const std::filesystem::path file = Database().File();
    if (file.empty())
        GTEST_SKIP() << "the engine's file is not on this computer";
    Exec(cursor_, "CREATE TABLE T (ID INTEGER)");
    Exec(cursor_, "INSERT INTO T VALUES (1)");
    Commit(cursor_);

    const std::filesystem::path renamed = file.parent_path() / "RENAMED.TMP";
    std::filesystem::rename(file, renamed);
    Exec(cursor_, "INSERT INTO T VALUES (2)");
    Commit(cursor_);
    std::filesystem::rename(renamed, file);

    Exec(cursor_, "INSERT INTO T VALUES (3)");
    ASSERT_TRUE(std::filesystem::remove(file));
    std::int32_t err = -1;
    Bry().gfSqlCommit(err, cursor_);
    EXPECT_EQ(err, kBryErrIo);
    EXPECT_NE(CursorErrorText(cursor_).find("soubor databáze byl odstraněn"), std::string::npos)
        << CursorErrorText(cursor_);
    EXPECT_EQ(Select(cursor_, "SELECT ID FROM T ORDER BY ID"), (std::vector<Row>{{"1"}, {"2"}})) << "rolled back";
    Exec(cursor_, "INSERT INTO T VALUES (4)");
    Bry().gfSqlCommit(err, cursor_);
    EXPECT_EQ(err, kBryErrIo) << "every commit";
    std::int32_t rollback = -1;
    Bry().gfRollBack(rollback, cursor_);
    EXPECT_EQ(rollback, 0) << ErrorText(rollback);
}

}  // namespace brytest
