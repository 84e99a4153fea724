// The smaller services the windows ask of the class library: the double
// click time, a refused page change, popup menus at a screen point, windows
// kept on top, the colour depth and the desktop's work area.
#include "ComCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Menus.h"
#include "VclWidgets.h"
#include "WinWindow.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(Services, TheDoubleClickTimeIsTheToolkitsOwn) {
    EXPECT_EQ(GetDoubleClickTime(), static_cast<UINT>(QApplication::doubleClickInterval()));
    EXPECT_GT(GetDoubleClickTime(), 0u);
}

TEST(Services, TheColourDepthAndWorkAreaAreThoseOfTheScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ScreenColorDepth(), screen->depth());
    const QRect area = screen->availableGeometry();
    // Qt gives a corner and a size, so Bounds is used: it takes width and height where Rect takes
    // the right and bottom edges.
    EXPECT_EQ(Screen->WorkAreaRect(), Bounds(area.x(), area.y(), area.width(), area.height()));
    EXPECT_EQ(Screen->WorkAreaWidth(), area.width());
}

TEST(Services, AClickedTabChangesThePageOnlyWhenOnChangingAllows) {
    for (bool allow : {false, true}) {
        // Each pass builds its own form, so the refused and the allowed change both start on page
        // 0 with counts at zero.
        auto form = CreateUnique<TForm>(nullptr);
        form->SetBounds(10, 10, 300, 200);
        auto* pages = new TPageControl(form.get());
        pages->SetParent(form.get());
        pages->SetBounds(0, 0, 300, 200);
        for (const char* caption : {"První", "Druhá"}) {
            auto* sheet = new TTabSheet(form.get());
            sheet->SetCaption(caption);
            sheet->SetPageControl(pages);
        }
        pages->SetActivePageIndex(0);
        int asked = 0, changed = 0;
        // The handlers are set after the first page is made active, so that step is not counted.
        // OnChanging answers through its reference argument, and a refusal must also keep OnChange
        // from being called.
        pages->OnChanging = [&](TObject*, bool& allowChange) {
            ++asked;
            allowChange = allow;
        };
        pages->OnChange = [&](TObject*) { ++changed; };
        form->Show();
        QApplication::processEvents();
        auto* tabs = pages->Widget(VclKey)->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QApplication::processEvents();
        EXPECT_EQ(asked, 1) << allow;
        EXPECT_EQ(changed, allow ? 1 : 0) << allow;
        EXPECT_EQ(pages->ActivePageIndex(), allow ? 1 : 0) << allow;
        EXPECT_EQ(tabs->currentIndex(), allow ? 1 : 0) << "the tab shown follows the page: " << allow;
        pages->SelectNextPage(true);
        // Page 0 is right in both passes for different reasons: a refused step stays on 0, while
        // an allowed one goes on from page 1, the last, and wraps round to 0.
        EXPECT_EQ(pages->ActivePageIndex(), allow ? 0 : 0) << "refused by keys too: " << allow;
        EXPECT_EQ(asked, 2) << allow;
    }
}

TEST(Services, APopupMenuOpensAtTheScreenPointGiven) {
    auto menu = CreateUnique<TPopupMenu>(nullptr);
    auto* item = new TMenuItem(menu.get());
    item->SetCaption("Kopírovat");
    int chosen = 0, popups = 0;
    item->OnClick = [&](TObject*) { ++chosen; };
    menu->Items()->Add(item);
    menu->OnPopup = [&](TObject*) { ++popups; };
    QPoint shownAt(-1, -1);
    // Popup returns only when the menu has closed, so the keys must come from a timer queued
    // beforehand, which fires inside the menu's own event loop. If no menu is open by then,
    // shownAt keeps -1, -1 and the check of the position fails.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!shown)
            return;
        shownAt = shown->pos();
        // Down selects the single item and Return chooses it, which also closes the menu and lets
        // Popup return.
        QTest::keyClick(shown, Qt::Key_Down);
        QTest::keyClick(shown, Qt::Key_Return);
    });
    menu->Popup(140, 90);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(shownAt, QPoint(140, 90));
    EXPECT_EQ(chosen, 1);
}

TEST(Services, AStayOnTopFormAsksTheWindowSystemToKeepItAbove) {
    auto form = CreateUnique<TForm>(nullptr);
    form->Show();
    EXPECT_FALSE(form->Widget(VclKey)->windowFlags() & Qt::WindowStaysOnTopHint);
    form->SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(form->Widget(VclKey)->windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a window when its flags are changed, so the form has to be shown again after the
    // switch for this to hold.
    EXPECT_TRUE(form->Widget(VclKey)->isVisible()) << "changing the style keeps the window shown";
    form->SetFormStyle(fsNormal);
    EXPECT_FALSE(form->Widget(VclKey)->windowFlags() & Qt::WindowStaysOnTopHint);
}

}  // namespace
