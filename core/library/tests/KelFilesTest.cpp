/*
 * Checks file helpers, pixel scaling and message dialogs. The file tests work on real files in a
 * temporary folder, and the copy test also writes to the directory that TempDirectory returns. The
 * dialog test puts a recorder in place of the screen, gives it an answer and then inspects the
 * requests it collected. The scaling test changes a global and has to put it back.
 */
#include "DialogRecorder.h"
#include "KelFiles.h"
#include "KelMessages.h"
#include "TempDir.h"
#include "uSysDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(KelFiles, ExistenceOfFiles) {
    testkit::TempDir dir;
    testkit::WriteFile(dir.File("a.txt"), "x");
    EXPECT_TRUE(FileExistsByOpenFile(dir.File("a.txt").string()));
    EXPECT_FALSE(FileExistsByOpenFile(dir.File("b.txt").string()));
    EXPECT_FALSE(FileExistsByOpenFile(dir.Path().string()));  // a folder
    EXPECT_FALSE(FileExistsByOpenFile(""));
}

TEST(KelFiles, CopiesIntoTheTemporaryDirectory) {
    testkit::TempDir source;
    const std::string temp = TempDirectory();
    // The source folder's own unique name keeps parallel runs apart.
    const std::string name = "kel_copy_" + source.Path().filename().string() + ".txt";
    testkit::WriteFile(source.File(name), "first");
    // Starts with a stale value, so the test shows that the function really sets the result.
    std::string result = "old";
    // Fatal on failure, because the lines after it read the file named by the result.
    ASSERT_TRUE(CopyFileToTempDir(source.File(name).string(), result));
    // Plain joining works only because the directory text already ends with a path separator.
    EXPECT_EQ(result, temp + name);
    EXPECT_EQ(testkit::ReadFile(result), "first");
    // An older copy is overwritten.
    testkit::WriteFile(source.File(name), "second");
    ASSERT_TRUE(CopyFileToTempDir(source.File(name).string(), result));
    EXPECT_EQ(testkit::ReadFile(result), "second");
    // A file already there is the result itself; nothing is copied.
    const std::string inTemp = result;
    std::string again;
    EXPECT_TRUE(CopyFileToTempDir(inTemp, again));
    EXPECT_EQ(again, inTemp);
    // The copy lies outside the source folder, so the test removes it itself.
    std::filesystem::remove(inTemp);
    // A missing file gives false and an empty result.
    result = "old";
    EXPECT_FALSE(CopyFileToTempDir(source.File("missing.txt").string(), result));
    EXPECT_EQ(result, "");
}

TEST(KelFiles, ScalesFromTheDesignResolution) {
    EXPECT_EQ(ScalePixels(100), 100);
    // The factor is this value divided by 96, so 100 becomes 100 * 120 / 96 = 125.
    DesignPixelsPerInch = 120;
    EXPECT_EQ(ScalePixels(100), 125);
    EXPECT_EQ(ScalePixels(10), 13);  // 12.5 rounded
    // The value is global to the process, so later tests would scale wrongly if 120 stayed.
    DesignPixelsPerInch = 96;
}

TEST(KelMessages, DialogsGoThroughTheService) {
    testkit::DialogRecorder boxes;
    // The answer is set before the call, because the dialog function returns it at once.
    boxes.Answer(mrNo);
    // The buttons are passed out of order on purpose, and the 2 counts from one in the standard
    // order, not in this list.
    const int result = ShowMessageDlg("Smazat?", "Dotaz", TMsgDlgType::mtConfirmation, 2,
                                      {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbYes});
    EXPECT_EQ(result, mrNo);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const TMessageBoxRequest& box = boxes.Boxes()[0];
    EXPECT_EQ(box.Text, "Smazat?");
    EXPECT_EQ(box.Caption, "Dotaz");
    EXPECT_TRUE(box.StayOnTop);
    // Buttons stand in their standard order; the second of them is the default.
    EXPECT_EQ(box.Buttons, (std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel}));
    EXPECT_EQ(box.DefaultButton, TMsgDlgBtn::mbNo);

    // Position 0 and a position past the last button both fall back to the first button in
    // standard order: with No and Yes, 5 gives Yes just as 1 does.
    struct Case {
        std::vector<TMsgDlgBtn> buttons;
        int defaultButton;
        TMsgDlgBtn expected;
    } const cases[] = {
        {{TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbOK}, 0, TMsgDlgBtn::mbOK},
        {{TMsgDlgBtn::mbNo, TMsgDlgBtn::mbYes}, 0, TMsgDlgBtn::mbYes},
        {{TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbAbort}, 0, TMsgDlgBtn::mbAbort},
        {{TMsgDlgBtn::mbNo, TMsgDlgBtn::mbYes}, 5, TMsgDlgBtn::mbYes},
        {{TMsgDlgBtn::mbNo, TMsgDlgBtn::mbYes}, 1, TMsgDlgBtn::mbYes},
    };
    for (const auto& c : cases) {
        // Empties the record so that index 0 is the box of the current row.
        boxes.Clear();
        ShowMessageDlg("t", "", TMsgDlgType::mtWarning, c.defaultButton, c.buttons);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].DefaultButton, c.expected) << c.defaultButton;
        EXPECT_EQ(boxes.Boxes()[0].Caption, "");
    }
    boxes.Clear();
    EXPECT_EQ(ShowInfoMessage("Hotovo", "Info"), mrOk);
    ShowErrorMessage("Chyba", "");
    // Both boxes must be there before they are indexed; they are kept in the order of the calls.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgDlgType::mtInformation);
    EXPECT_EQ(boxes.Boxes()[1].Kind, TMsgDlgType::mtError);
    EXPECT_EQ(boxes.Boxes()[1].Buttons, (std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbOK}));
}

}  // namespace
