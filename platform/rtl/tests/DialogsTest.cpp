/*
 * Checks through testkit::DialogRecorder that MessageDlg reports its box and returns the recorded
 * answer, or else the default button.
 */
#include "Dialogs.h"

#include "DialogRecorder.h"

#include <gtest/gtest.h>

TEST(Dialogs, RecorderSeesTheBoxAndAnswers) {
    testkit::DialogRecorder recorder;
    // The answer has to be queued before MessageDlg is called, because the call returns it.
    recorder.Answer(mrNo);
    EXPECT_EQ(MessageDlg("Opravdu?", TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}), mrNo);
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_EQ(recorder.Boxes()[0].Text, "Opravdu?");
    EXPECT_EQ(recorder.Boxes()[0].DefaultButton, TMsgDlgBtn::mbYes);
}

TEST(Dialogs, UnansweredBoxTakesItsDefaultButton) {
    testkit::DialogRecorder recorder;
    // The first button listed is the default, so Cancel is returned although OK is also there.
    EXPECT_EQ(MessageDlg("x", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbOK}), mrCancel);
}
