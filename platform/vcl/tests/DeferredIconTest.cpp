// Icons made when first drawn: made once at the first question, answering
// every question as the icon they stand for; the class library's style
// gives the extension buttons such icons, and a menu bar whose items do not
// fit draws its extension button as with the style's own icon.
#include "DeferredIcon.h"
#include "Forms.h"
#include "GuiDriver.h"
#include "Menus.h"

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The black square takes the top left quarter, since side / 2 gives 8 for side 16. A QPixmap needs
// a running application object, so the calls come from inside the tests and not from static data.
QPixmap Filled(int side, Qt::GlobalColor colour) {
    QPixmap pixmap(side, side);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, side / 2, side / 2, Qt::black);  // a corner, so that a flip or a shift shows
    return pixmap;
}

// A style's extension icon in one direction.
QIcon ExtensionIcon(QStyle* style, QStyle::StandardPixmap icon, Qt::LayoutDirection direction) {
    // Passing an option names the direction outright, so both arrows can be compared whatever
    // layout direction the application has.
    QStyleOption option;
    option.direction = direction;
    return style->standardIcon(icon, &option, nullptr);
}

// Every answer of the two icons alike, at the sizes and modes of the table.
void ExpectAnswersAlike(const QIcon& deferred, const QIcon& made, const std::string& name) {
    // The table mixes sizes below, at and between those of the pixmaps used, one that is not
    // square, and ratios above 1, where the choice of source pixmap and the scaling can go wrong.
    struct Ask {
        QSize Size;
        QIcon::Mode Mode;
        qreal Ratio;
    };
    const Ask asks[] = {
        {{16, 16}, QIcon::Normal, 1.0}, {{8, 8}, QIcon::Normal, 1.0},   {{32, 32}, QIcon::Disabled, 1.0},
        {{24, 12}, QIcon::Active, 1.0}, {{16, 16}, QIcon::Normal, 2.0}, {{20, 20}, QIcon::Selected, 1.5},
    };
    // These two are the first questions put to the deferred icon, before a size is asked for. A
    // null icon has to pass as well: both sides then answer with the same emptiness.
    EXPECT_EQ(deferred.isNull(), made.isNull()) << name;
    EXPECT_EQ(deferred.availableSizes(), made.availableSizes()) << name;
    for (const Ask& ask : asks) {
        const std::string row = name + " at " + std::to_string(ask.Size.width()) + "x" +
                                std::to_string(ask.Size.height()) + " ratio " + std::to_string(ask.Ratio);
        EXPECT_EQ(deferred.actualSize(ask.Size, ask.Mode), made.actualSize(ask.Size, ask.Mode)) << row;
        // The size is in logical pixels: 16x16 at ratio 2.0 asks for up to 32x32 device pixels, so
        // the larger pixmap of a pair can answer a small size.
        const QPixmap a = deferred.pixmap(ask.Size, ask.Ratio, ask.Mode);
        const QPixmap b = made.pixmap(ask.Size, ask.Ratio, ask.Mode);
        // The ratio is compared apart, because image equality is about the pixels and would not
        // show a wrong ratio.
        EXPECT_EQ(a.devicePixelRatio(), b.devicePixelRatio()) << row;
        EXPECT_EQ(a.toImage(), b.toImage()) << row;
        // Painted into a device of the row's ratio.
        QImage paintedA(80, 80, QImage::Format_ARGB32_Premultiplied);
        // The ratio must be set before a painter opens on the image. At 2.0 the 80 device pixels
        // are 40 logical ones, still enough for the 16 wide icon that starts at 3.
        paintedA.setDevicePixelRatio(ask.Ratio);
        paintedA.fill(Qt::transparent);
        // Copied after the ratio and the clearing, so both paintings start from the same surface.
        QImage paintedB = paintedA.copy();
        {
            // The inner block ends the painter before the image is compared.
            QPainter painter(&paintedA);
            deferred.paint(&painter, QRect(QPoint(3, 5), ask.Size), Qt::AlignCenter, ask.Mode);
        }
        {
            QPainter painter(&paintedB);
            made.paint(&painter, QRect(QPoint(3, 5), ask.Size), Qt::AlignCenter, ask.Mode);
        }
        EXPECT_EQ(paintedA, paintedB) << row;
    }
}

TEST(DeferredIcon, IsMadeAtTheFirstQuestionOnceAndAnswersAsTheIconItStandsFor) {
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_qs));
    QIcon twoSizes;
    twoSizes.addPixmap(Filled(16, Qt::red));
    twoSizes.addPixmap(Filled(32, Qt::blue));
    struct Case {
        const char* Name;
        // Called twice in a case, once through the deferred icon and once directly for the icon to
        // compare with.
        std::function<QIcon()> Make;
    };
    const Case cases[] = {
        {"two pixmaps", [&] { return twoSizes; }},
        {"extension, left to right",
         [&] { return ExtensionIcon(fusion.get(), QStyle::SP_ToolBarHorizontalExtensionButton, Qt::LeftToRight); }},
        {"extension, right to left",
         [&] { return ExtensionIcon(fusion.get(), QStyle::SP_ToolBarHorizontalExtensionButton, Qt::RightToLeft); }},
        {"vertical extension",
         [&] { return ExtensionIcon(fusion.get(), QStyle::SP_ToolBarVerticalExtensionButton, Qt::LeftToRight); }},
        {"none", [] { return QIcon(); }},
    };
    for (const Case& c : cases) {
        // Counts from zero for each case; the lambda holds it by reference.
        int made = 0;
        const QIcon deferred = DeferredIcon([&] {
            ++made;
            return c.Make();
        });
        // Copying must not make the icon. The twenty questions then go to the copy, and the count
        // must still end at 1.
        const QIcon copy = deferred;
        EXPECT_EQ(made, 0) << c.Name;
        ExpectAnswersAlike(copy, c.Make(), c.Name);
        EXPECT_EQ(made, 1) << c.Name;
    }
}

TEST(DeferredIcon, AChangedCopyLeavesTheIconItCameFrom) {
    const QIcon original = DeferredIcon([] {
        QIcon icon;
        icon.addPixmap(Filled(16, Qt::red));
        return icon;
    });
    // The copy is taken before the icon is made, so the pixmap is added to an icon still waiting
    // to be made: 16 comes from the lambda, 48 from the addition.
    QIcon changed = original;
    changed.addPixmap(Filled(48, Qt::green));
    EXPECT_EQ(changed.availableSizes(), (QList<QSize>{{16, 16}, {48, 48}}));
    // Asked after the copy was changed and read, so a 48 shared between the two would show here.
    EXPECT_EQ(original.availableSizes(), (QList<QSize>{{16, 16}}));
}

TEST(DeferredIcon, TheStylesExtensionIconsDrawAsItsBaseStylesInBothDirections) {
    // A fresh Fusion style, owned here, gives the expected icons, while the application's own
    // style gives the deferred ones.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_qs));
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
            ExpectAnswersAlike(ExtensionIcon(QApplication::style(), icon, direction),
                               ExtensionIcon(fusion.get(), icon, direction),
                               "standard pixmap " + std::to_string(icon) +
                                   (direction == Qt::RightToLeft ? " right to left" : " left to right"));
}

TEST(DeferredIcon, AMenuBarWhoseItemsDoNotFitShowsItsExtensionAsWithTheStylesIcon) {
    TUniquePtr<TForm> form = CreateUnique<TForm>(nullptr);
    // The form is 120 wide, too narrow for the four captions, which forces the extension button to
    // appear.
    form->SetBounds(10, 10, 120, 80);
    auto* menu = new TMainMenu(form.get());
    for (const char* caption : {"Connect", "ClearOutput", "Window", "Help"}) {
        auto* item = new TMenuItem(form.get());
        item->SetCaption(caption);
        menu->Items()->Add(item);
    }
    form->SetMenu(menu);
    form->Show();
    // Showing and laying out the bar happens through events; before them the button may still be
    // hidden.
    QApplication::processEvents();
    auto* bar = testkit::WidgetOf(form.get())->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    auto* extension = bar->findChild<QToolButton*>();
    ASSERT_NE(extension, nullptr);
    ASSERT_TRUE(extension->isVisible());
    // Grabbed before the icon is replaced below. The same button is grabbed twice, so size, frame
    // and state stay equal and just the icon can make a difference.
    const QImage drawn = extension->grab().toImage();

    std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_qs));
    extension->setIcon(ExtensionIcon(fusion.get(), QStyle::SP_ToolBarHorizontalExtensionButton,
                                     QGuiApplication::layoutDirection()));
    EXPECT_EQ(drawn, extension->grab().toImage());
}

}  // namespace
