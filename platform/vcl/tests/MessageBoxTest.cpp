// The Qt message box of the dialog service on screens coarser than the
// resolution the box is meant for.
#include "Conversions.h"
#include "Dialogs.h"
#include "Forms.h"
#include "VclQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

// What a shown box looked like.
struct BoxShape {
    // Where the box stands on the screen; the scaled box is expected at the centre.
    QPoint Pos;
    QSize Size;
    QRect Label;  // the text label, within the box
    // The size the label asks for at its current font; compared with Label it shows whether the
    // text fits.
    QSize LabelHint;
    // Taken from the resolved font, so it is in pixels even where the font was set in points.
    int FontPixels = 0;
    bool OnTop = false;
    // Caption of the default button, empty if the box has none.
    QString Default;
    QStringList Buttons;  // left to right
};

// Reads the shape of the modal box as soon as it shows, then clicks that button.
void LookAtBox(const QString& click, BoxShape* shape) {
    // Has to be called before the box opens: opening blocks in its own event loop, and the timer
    // fires inside that loop. The shape is written through the pointer, so it must live until the
    // box closes.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shape->Pos = box->pos();
        shape->Size = box->size();
        shape->FontPixels = QFontInfo(box->font()).pixelSize();
        shape->OnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // The box has more labels than the text, such as the icon, so the right one is picked by
        // its text.
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == box->text()) {
                shape->Label = label->geometry();
                shape->LabelHint = label->sizeHint();
            }
        if (box->defaultButton())
            shape->Default = box->defaultButton()->text();
        QList<QAbstractButton*> shown = box->buttons();
        // The order of buttons() need not be the order on screen, so they are sorted by position.
        std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        for (QAbstractButton* b : shown)
            shape->Buttons.append(b->text());
        for (QAbstractButton* b : shown)
            if (b->text() == click) {
                // Ends the modal loop, so whatever is read from the box must be read before this.
                b->click();
                return;
            }
    });
}

// The line break here is "\n\r" while PlainQuestion uses "\n", yet both boxes are expected to have
// the same size and label. The default is the second button, so it can't be confused with simply
// taking the first.
TMessageBoxRequest Question(int designPixelsPerInch) {
    TMessageBoxRequest r;
    r.Caption = "Uložení";
    r.Text = "Řádek není uložen.\n\rUložit změny v dokladu ?";
    r.Kind = TMsgDlgType::mtConfirmation;
    r.Buttons = {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel};
    r.DefaultButton = TMsgDlgBtn::mbNo;
    r.StayOnTop = true;
    r.DesignPixelsPerInch = designPixelsPerInch;
    return r;
}

// The Czech captions for yes, no and cancel, as expected from left to right; PlainQuestion builds
// its own buttons from the same list.
const QStringList QuestionButtons{u"&Ano"_qs, u"&Ne"_qs, u"Storno"_qs};

// The same box as Qt alone lays it out.
BoxShape PlainQuestion() {
    QMessageBox box;
    box.setIcon(QMessageBox::Question);
    box.setText(ToQ("Řádek není uložen.\nUložit změny v dokladu ?"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(ToQ("Uložení"));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    for (const QString& caption : QuestionButtons) {
        // The three share one role, so that the layout by role has no reason to part them.
        QPushButton* b = box.addButton(caption, QMessageBox::ActionRole);
        if (caption == u"&Ne"_qs)
            box.setDefaultButton(b);
    }
    BoxShape shape;
    LookAtBox(u"&Ne"_qs, &shape);
    box.exec();
    return shape;
}

// Fills both outputs by the time it returns: the shape while the box is open, the result once the
// click has closed it.
BoxShape ShowQuestion(int designPixelsPerInch, const QString& click, int* result) {
    BoxShape shape;
    LookAtBox(click, &shape);
    *result = DialogService().ShowMessageBox(Question(designPixelsPerInch));
    return shape;
}

// Left/top and right/bottom edges scale apart, as the class library's controls do.
QRect Scaled(const QRect& r, int m, int d) {
    // Scaling the edges can give another width than scaling the width. At 4/3, x 1 and width 1
    // have edges 1.33 and 2.67, rounded to 1 and 3, so the width is 2; the width alone would round
    // to 1.
    int l = MulDiv(r.x(), m, d), t = MulDiv(r.y(), m, d);
    return QRect(l, t, MulDiv(r.x() + r.width(), m, d) - l, MulDiv(r.y() + r.height(), m, d) - t);
}

TEST(QtDialogService, BoxMeantForThisScreenOrACoarserOneIsLaidOutByQtAlone) {
    BoxShape plain = PlainQuestion();
    // An empty rectangle means that the text label was never found, and the comparisons below
    // would prove nothing.
    ASSERT_FALSE(plain.Label.isEmpty());
    // 96 equals the screen's resolution and 72 is below it; neither may change the plain layout.
    for (int design : {96, 72}) {
        SCOPED_TRACE(design);
        int result = 0;
        BoxShape shape = ShowQuestion(design, u"&Ano"_qs, &result);
        EXPECT_EQ(result, mrYes);
        EXPECT_EQ(shape.Size, plain.Size);
        EXPECT_EQ(shape.Pos, plain.Pos);
        EXPECT_EQ(shape.Label, plain.Label);
        EXPECT_EQ(shape.FontPixels, plain.FontPixels);
        EXPECT_TRUE(shape.OnTop);
        EXPECT_EQ(shape.Default, u"&Ne"_qs);
        EXPECT_EQ(shape.Buttons, QuestionButtons);
    }
}

TEST(QtDialogService, BoxMeantForAFinerScreenGetsAWiderTextAndIsScaledAndCentred) {
    // The expected sizes below are computed as Design / 96.
    ASSERT_EQ(Screen->PixelsPerInch(), 96);
    int result = 0;
    // The unscaled layout, from which the larger ones are worked out.
    BoxShape base = ShowQuestion(96, u"&Ne"_qs, &result);
    ASSERT_FALSE(base.Label.isEmpty());
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        int Design;
        const char16_t* Click;
        int Result;
    };
    // The factors are 1.25 and 1.5. Each row also clicks a different button, to check that the
    // result follows the click.
    for (const Case& c : {Case{120, u"Storno", mrCancel}, Case{144, u"&Ano", mrYes}}) {
        SCOPED_TRACE(c.Design);
        BoxShape shape = ShowQuestion(c.Design, QString::fromUtf16(c.Click), &result);
        EXPECT_EQ(result, c.Result);
        // The label gets its 9 pixels before the box is scaled.
        QRect widened = base.Label;
        widened.setWidth(base.Label.width() + 9);
        // Its height may grow to keep the scaled text's last line whole.
        QRect scaled = Scaled(widened, c.Design, 96);
        EXPECT_EQ(shape.Label.topLeft(), scaled.topLeft());
        EXPECT_EQ(shape.Label.width(), scaled.width());
        EXPECT_EQ(shape.Label.height(), std::max(scaled.height(), shape.LabelHint.height()));
        // The box is scaled from its plain size, without the label's 9 extra pixels, so the wider
        // label takes up margin; the check of its right edge below makes sure that it stays
        // inside.
        EXPECT_EQ(shape.Size, QSize(MulDiv(base.Size.width(), c.Design, 96), MulDiv(base.Size.height(), c.Design, 96)));
        // A 12-pixel font, for example, would become 15 at 120 and 18 at 144.
        EXPECT_EQ(shape.FontPixels, MulDiv(base.FontPixels, c.Design, 96));
        // The scaled text still fits its label.
        EXPECT_LE(shape.LabelHint.width(), shape.Label.width());
        EXPECT_LE(shape.LabelHint.height(), shape.Label.height());
        EXPECT_LT(shape.Label.right(), shape.Size.width());
        // Both halves are rounded down separately: on an 800-pixel screen a box 305 wide stands at
        // 400 - 152 = 248, whereas halving the difference would give 247.
        EXPECT_EQ(shape.Pos, QPoint(screen.width() / 2 - shape.Size.width() / 2,
                                    screen.height() / 2 - shape.Size.height() / 2));
        EXPECT_TRUE(shape.OnTop);
        EXPECT_EQ(shape.Default, u"&Ne"_qs);
        EXPECT_EQ(shape.Buttons, QuestionButtons);
    }
}

}  // namespace
