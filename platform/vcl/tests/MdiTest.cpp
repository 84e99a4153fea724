// MDI: an MDI main form hosting its children, the active child's menu merged
// into the main form's bar by group index, the window list, arrangement.
#include "Forms.h"
#include "Menus.h"
#include "VclWidgets.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An MDI frame and its children are driven through the form interface, and the outcome is checked
// both there and on the Qt widgets beneath. The fixture makes the frame the application's main
// form, which is how a child finds its parent, and AddChild then adds shown children that the
// fixture owns. MakeMenu builds small menus with group indexes, while Captions and BarTexts read
// the merged bar from the menu's items and from Qt's actions. Most of the expectations rest on
// activation order: the child shown last is the active one, stands first in the frame's list and
// lends its menu to the bar.
struct TopItem {
    const char* Caption;
    Byte Group;
};

// Each top item gets one sub-item captioned after it, so "Cards" holds "Cards item" and the tests
// can reach it as Items(i)->Items(0). Menu and items belong to the given owner and go with that
// form.
TMainMenu* MakeMenu(TComponent* owner, const std::vector<TopItem>& tops) {
    auto* menu = new TMainMenu(owner);
    for (const TopItem& t : tops) {
        auto* item = new TMenuItem(owner);
        item->SetCaption(t.Caption);
        item->SetGroupIndex(t.Group);
        auto* sub = new TMenuItem(owner);
        sub->SetCaption(std::string(t.Caption) + " item");
        item->Add(sub);
        menu->Items()->Add(item);
    }
    return menu;
}

// Keeps the order of the items, so a comparison checks the merge order as well as its content.
std::vector<std::string> Captions(const std::vector<TMenuItem*>& items) {
    std::vector<std::string> result;
    for (const TMenuItem* item : items)
        result.push_back(item->Caption());
    return result;
}

// What the bar shows, as the user reads it.
std::vector<std::string> BarTexts(const TMainMenu* menu) {
    std::vector<std::string> result;
    // A menu that has no bar gives an empty list instead of a failure.
    if (!menu->Bar(VclKey))
        return result;
    // Hidden actions stay among the bar's actions, so they are filtered out here.
    for (QAction* a : menu->Bar(VclKey)->actions())
        if (a->isVisible())
            result.push_back(a->text().toStdString());
    return result;
}

// The caption has to match exactly, ampersand included. The menu must already have a bar; a
// caption that isn't found gives nullptr.
QMenu* BarMenu(const TMainMenu* menu, const std::string& caption) {
    for (QAction* a : menu->Bar(VclKey)->actions())
        if (a->text().toStdString() == caption)
            return a->menu();
    return nullptr;
}

// Fixture with a shown frame and no children. A test adds children with AddChild or makes its own.
class Mdi : public testing::Test {
protected:
    void SetUp() override {
        Frame.reset(Create<TForm>(nullptr));
        Frame->SetFormStyle(fsMDIForm);
        Frame->SetCaption("Frame");
        Frame->SetBounds(0, 0, 640, 480);
        // Set before any child is made: without an MDI main form a child has no MDI parent and
        // becomes a window of its own.
        Application->SetMainForm(Frame.get());
        Frame->Show();
    }
    // The children go while their frame still exists, and the main form is cleared before the
    // frame it points to is freed.
    void TearDown() override {
        Children.clear();
        Application->SetMainForm(nullptr);
        Frame.reset();
    }
    // The returned pointer is valid for as long as Children holds the form; growth of the vector
    // moves the owning pointers, not the forms. Events are run so that the sub-window is in place
    // and active before the caller looks.
    TForm* AddChild(const std::string& caption) {
        Children.emplace_back(Create<TForm>(nullptr));
        TForm* child = Children.back().get();
        child->SetCaption(caption);
        child->SetFormStyle(fsMDIChild);
        child->SetBounds(10, 10, 200, 150);
        child->Show();
        QApplication::processEvents();
        return child;
    }
    // Looks the area up afresh on each call, so no pointer outlives the frame. The frame needs its
    // window by then.
    QMdiArea* Area() const { return Frame->Widget(VclKey)->findChild<QMdiArea*>(); }
    TUniquePtr<TForm> Frame;
    std::vector<TUniquePtr<TForm>> Children;
};

TEST_F(Mdi, ChildrenStandInTheClientAreaTheActiveOneFirst) {
    EXPECT_EQ(0, Frame->MDIChildCount());
    EXPECT_EQ(nullptr, Frame->ActiveMDIChild());
    TForm* a = AddChild("A");
    TForm* b = AddChild("B");
    ASSERT_EQ(2, Frame->MDIChildCount());
    // The order is that of activation, latest first, not that of creation.
    EXPECT_EQ(b, Frame->MDIChildren(0));
    EXPECT_EQ(a, Frame->MDIChildren(1));
    EXPECT_EQ(b, Frame->ActiveMDIChild());
    EXPECT_EQ(b, Screen->ActiveForm());
    EXPECT_EQ(Frame.get(), a->MDIParent());
    ASSERT_NE(nullptr, Area());
    EXPECT_EQ(2, Area()->subWindowList().size());

    // Showing a child that is already visible activates it and brings it to the front of the list.
    a->Show();
    EXPECT_EQ(a, Frame->ActiveMDIChild());
    EXPECT_EQ(a, Frame->MDIChildren(0));
    EXPECT_TRUE(a->Active());
    EXPECT_FALSE(b->Active());

    // The child's client area is the widget the sub-window shows.
    EXPECT_EQ(a->ClientWidth(), a->Widget(VclKey)->width());
    EXPECT_EQ(a->ClientHeight(), a->Widget(VclKey)->height());

    // Children keeps the order of creation, so its first element is a, whatever is active.
    Children.erase(Children.begin());  // a goes
    ASSERT_EQ(1, Frame->MDIChildCount());
    EXPECT_EQ(b, Frame->ActiveMDIChild());
    EXPECT_TRUE(b->Active());
    // One child is left, so index 1 is just past the end.
    EXPECT_THROW(Frame->MDIChildren(1), EListError);
}

TEST_F(Mdi, AChildInCreationCountsItself) {
    // Minus one tells a handler that never ran from one that counted no children.
    int countAtCreate = -1;
    // Built with plain new so that the style and the handler can be set before AfterConstruction,
    // called by hand below, raises OnCreate.
    TUniquePtr<TForm> child(new TForm(nullptr));
    child->SetFormStyle(fsMDIChild);
    child->OnCreate = [&](TObject*) { countAtCreate = Frame->MDIChildCount(); };
    child->AfterConstruction();
    EXPECT_EQ(1, countAtCreate);
    // MDI children appear as they are made.
    EXPECT_TRUE(child->Visible());
    EXPECT_EQ(child.get(), Frame->ActiveMDIChild());
}

// Uses no fixture, so there is no main form to stand in.
TEST(MdiWithoutFrame, AChildWithoutAnMdiMainFormIsAWindowOfItsOwn) {
    TUniquePtr<TForm> child(Create<TForm>(nullptr));
    child->SetFormStyle(fsMDIChild);
    EXPECT_EQ(nullptr, child->MDIParent());
    child->Show();
    EXPECT_TRUE(child->Widget(VclKey)->isWindow());
}

// One row of the merge table: the child's top items and the captions expected in the frame's bar.
// A child's group index that the frame also has replaces the frame's item; a new one is put in by
// number. In the last row Records and Marks (10) take the place of &Edit, Tools (20) goes before
// &Window (90), and Info (99) replaces &Help. "Start" with 0 likewise replaces &File.
struct MergeCase {
    const char* Name;
    std::vector<TopItem> Child;
    std::vector<std::string> Bar;
};

// The frame's menu: File 0, Edit 10, Window 90, Help 99.
const MergeCase MergeCases[] = {
    {"NoMenu", {}, {"&File", "&Edit", "&Window", "&Help"}},
    {"SameGroupReplaces", {{"Records", 10}}, {"&File", "Records", "&Window", "&Help"}},
    {"NewGroupGoesInOrder", {{"Tools", 20}}, {"&File", "&Edit", "Tools", "&Window", "&Help"}},
    {"BeforeEverything", {{"Start", 0}}, {"Start", "&Edit", "&Window", "&Help"}},
    {"AfterEverything", {{"Extra", 120}}, {"&File", "&Edit", "&Window", "&Help", "Extra"}},
    {"SeveralKeepTheirOrder",
     {{"Records", 10}, {"Marks", 10}, {"Tools", 20}, {"Info", 99}},
     {"&File", "Records", "Marks", "Tools", "&Window", "Info"}},
};

// Joins the frame fixture with the table, so each row gets a fresh frame.
class MdiMerge : public Mdi, public testing::WithParamInterface<MergeCase> {};

TEST_P(MdiMerge, ActiveChildsMenuMergesByGroupIndex) {
    const MergeCase& c = GetParam();
    TMainMenu* frameMenu = MakeMenu(Frame.get(), {{"&File", 0}, {"&Edit", 10}, {"&Window", 90}, {"&Help", 99}});
    Frame->SetMenu(frameMenu);
    TForm* child = AddChild("Child");
    // The row without child items leaves the child with no menu at all, rather than an empty one.
    if (!c.Child.empty())
        child->SetMenu(MakeMenu(child, c.Child));
    // Checked twice: the merged list kept by the menu, then the actions that Qt shows.
    EXPECT_EQ(c.Bar, Captions(frameMenu->BarItems()));
    EXPECT_EQ(c.Bar, BarTexts(frameMenu));
    // The child shows no bar of its own.
    EXPECT_EQ(nullptr, child->Menu() ? child->Menu()->Bar(VclKey) : nullptr);
}

// The row's Name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MdiMerge, testing::ValuesIn(MergeCases),
                         [](const testing::TestParamInfo<MergeCase>& row) { return row.param.Name; });

TEST_F(Mdi, TwoChildrenMergeInTurnAndTheWindowMenuListsThem) {
    TMainMenu* frameMenu = MakeMenu(Frame.get(), {{"&File", 0}, {"&Edit", 10}, {"&Window", 90}});
    Frame->SetMenu(frameMenu);
    // Index 2 is &Window; the list of children is appended to this item's menu.
    Frame->SetWindowMenu(frameMenu->Items()->Items(2));
    TForm* orders = AddChild("Orders");
    orders->SetMenu(MakeMenu(orders, {{"Order", 10}}));
    TForm* stock = AddChild("Stock");
    TMainMenu* stockMenu = MakeMenu(stock, {{"Stock", 10}, {"Cards", 20}});
    stock->SetMenu(stockMenu);
    int clicked = 0;
    // The path is Cards, then its single sub-item; the handler belongs to the child's own item,
    // not to a copy in the frame.
    stockMenu->Items()->Items(1)->Items(0)->OnClick = [&](TObject*) { ++clicked; };

    // Stock was shown last, so its menu is the merged one: Stock (10) replaces &Edit, and Cards
    // (20) goes before &Window (90). Nothing of Orders' menu appears.
    EXPECT_EQ((std::vector<std::string>{"&File", "Stock", "Cards", "&Window"}), BarTexts(frameMenu));
    QMenu* window = BarMenu(frameMenu, "&Window");
    ASSERT_NE(nullptr, window);
    std::vector<std::string> list;
    std::string checked;
    // The separator between the menu's own item and the window list is skipped.
    for (QAction* a : window->actions())
        if (!a->isSeparator()) {
            list.push_back(a->text().toStdString());
            if (a->isChecked())
                checked = list.back();
        }
    // The numbers follow creation, not activation: Orders stays 1 although Stock is active and
    // checked.
    EXPECT_EQ((std::vector<std::string>{"&Window item", "&1 Orders", "&2 Stock"}), list);
    EXPECT_EQ("&2 Stock", checked);

    // A merged item clicks its child's handler through the frame's bar.
    QMenu* cards = BarMenu(frameMenu, "Cards");
    ASSERT_NE(nullptr, cards);
    cards->actions().at(0)->trigger();
    EXPECT_EQ(1, clicked);

    // Choosing a window in the list activates it; its menu takes the place.
    window->actions().at(2)->trigger();
    EXPECT_EQ(orders, Frame->ActiveMDIChild());
    EXPECT_EQ((std::vector<std::string>{"&File", "Order", "&Window"}), BarTexts(frameMenu));

    // A renamed child shows under its new caption; a closed one leaves the list.
    orders->SetCaption("Orders 2026");
    stock->SetCaption("Stock cards");
    // Destroys Stock, the last child added. Orders is the active one at this point, so its menu
    // remains in the bar.
    Children.pop_back();
    // Looked up again instead of reusing the earlier pointer, since the bar has changed in
    // between.
    window = BarMenu(frameMenu, "&Window");
    list.clear();
    for (QAction* a : window->actions())
        if (!a->isSeparator())
            list.push_back(a->text().toStdString());
    EXPECT_EQ((std::vector<std::string>{"&Window item", "&1 Orders 2026"}), list);
}

TEST_F(Mdi, AChildsMenuChangesShowInTheFramesBar) {
    TMainMenu* frameMenu = MakeMenu(Frame.get(), {{"&File", 0}});
    Frame->SetMenu(frameMenu);
    TForm* child = AddChild("Child");
    TMainMenu* childMenu = MakeMenu(child, {{"Records", 10}});
    child->SetMenu(childMenu);
    // The menu is already merged here, so the rename and the added item have to reach the frame's
    // bar without another SetMenu. More (30) lands after Rows (10).
    childMenu->Items()->Items(0)->SetCaption("Rows");
    auto* more = new TMenuItem(child);
    more->SetCaption("More");
    more->SetGroupIndex(30);
    childMenu->Items()->Add(more);
    EXPECT_EQ((std::vector<std::string>{"&File", "Rows", "More"}), BarTexts(frameMenu));
    // Takes the child's items out of the bar; the menu object itself still belongs to the child.
    child->SetMenu(nullptr);
    EXPECT_EQ((std::vector<std::string>{"&File"}), BarTexts(frameMenu));
}

TEST_F(Mdi, ShortcutsOfTheMergedMenuReachTheChild) {
    Frame->SetMenu(MakeMenu(Frame.get(), {{"&File", 0}}));
    TForm* child = AddChild("Child");
    TMainMenu* childMenu = MakeMenu(child, {{"Records", 10}});
    child->SetMenu(childMenu);
    int clicked = 0;
    TMenuItem* item = childMenu->Items()->Items(0)->Items(0);
    item->SetShortCut(TextToShortCut("F5"));
    item->OnClick = [&](TObject*) { ++clicked; };
    // IsShortCut also carries the command out. The frame finds F5 in the merged child menu and the
    // child finds it in its own, each call clicking once, hence the count of 2.
    EXPECT_TRUE(Frame->IsShortCut(VK_F5, {}));
    EXPECT_TRUE(child->IsShortCut(VK_F5, {}));
    EXPECT_EQ(2, clicked);
}

// SideBySide states the expected layout for a mode: tbVertical puts the children next to each
// other, tbHorizontal one above the other.
struct TileCase {
    const char* Name;
    TTileMode Mode;
    bool SideBySide;
};

// Gives each tile mode its own frame and children.
class MdiTile : public Mdi, public testing::WithParamInterface<TileCase> {};

TEST_P(MdiTile, TileSharesTheClientArea) {
    TForm* a = AddChild("A");
    TForm* b = AddChild("B");
    Frame->SetTileMode(GetParam().Mode);
    Frame->Tile();
    QApplication::processEvents();
    QSize area = Area()->viewport()->size();
    // The parent of a child's widget is its sub-window, whose geometry is relative to the area's
    // viewport, so it can be compared with the viewport's size.
    QRect ga = a->Widget(VclKey)->parentWidget()->geometry(), gb = b->Widget(VclKey)->parentWidget()->geometry();
    if (GetParam().SideBySide) {
        EXPECT_EQ(area.width(), ga.width() + gb.width());
        EXPECT_EQ(area.height(), ga.height());
        // QRect::right() is the last column inside, so the neighbour starts at right() + 1. b was
        // shown last and is active, so it comes first.
        EXPECT_EQ(gb.right() + 1, ga.left());  // the active one first
    } else {
        EXPECT_EQ(area.width(), ga.width());
        EXPECT_EQ(area.height(), ga.height() + gb.height());
        EXPECT_EQ(gb.bottom() + 1, ga.top());
    }
    // The forms' bounds follow their sub-windows.
    EXPECT_EQ(ga.x(), a->Left());
    EXPECT_EQ(gb.y(), b->Top());
    EXPECT_EQ(a->Widget(VclKey)->width(), a->ClientWidth());
}

INSTANTIATE_TEST_SUITE_P(Modes, MdiTile,
                         testing::Values(TileCase{"Horizontal", tbHorizontal, false}, TileCase{"Vertical", tbVertical, true}),
                         [](const testing::TestParamInfo<TileCase>& row) { return row.param.Name; });

// The stack from the bottom is a, b, c in order of creation. The step across from a to b equals
// the step down from b to c, and cascading leaves c active.
TEST_F(Mdi, CascadeStepsFromTheBottomChildToTheActiveOne) {
    TForm* a = AddChild("A");
    TForm* b = AddChild("B");
    TForm* c = AddChild("C");
    Frame->Cascade();
    QApplication::processEvents();
    EXPECT_EQ(0, a->Left());
    EXPECT_LT(a->Left(), b->Left());
    EXPECT_LT(b->Left(), c->Left());
    EXPECT_EQ(b->Left() - a->Left(), c->Top() - b->Top());
    EXPECT_EQ(c, Frame->ActiveMDIChild());
}

TEST_F(Mdi, MinimizedAndMaximizedChildrenAndTheirClose) {
    TForm* a = AddChild("A");
    TForm* b = AddChild("B");
    // An MDI child closes to an icon unless its handler says otherwise.
    a->Close();
    QApplication::processEvents();
    EXPECT_EQ(wsMinimized, a->WindowState());
    EXPECT_TRUE(a->Widget(VclKey)->parentWidget()->isMinimized());
    // A minimized child is lined up in the bottom left corner: x is 0, and its last row, bottom(),
    // is one less than the viewport's height.
    Frame->ArrangeIcons();
    QRect icon = a->Widget(VclKey)->parentWidget()->geometry();
    EXPECT_EQ(0, icon.x());
    EXPECT_EQ(Area()->viewport()->height(), icon.bottom() + 1);

    b->SetWindowState(wsMaximized);
    QApplication::processEvents();
    EXPECT_TRUE(b->Widget(VclKey)->parentWidget()->isMaximized());
    EXPECT_EQ(wsMaximized, b->WindowState());
    // Maximized within the area, the sub-window fills the viewport exactly.
    EXPECT_EQ(Area()->viewport()->size(), b->Widget(VclKey)->parentWidget()->size());
    EXPECT_EQ(b->Widget(VclKey)->width(), b->ClientWidth());

    b->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    // With caFree the form frees itself on closing, so the fixture gives up ownership first;
    // otherwise b would be deleted twice. An empty pointer stays behind in Children.
    Children.back().release();
    b->Close();
    QApplication::processEvents();
    EXPECT_EQ(1, Frame->MDIChildCount());
    // The minimized child still counts as a child of the frame.
    EXPECT_EQ(a, Frame->MDIChildren(0));
}

TEST_F(Mdi, NextAndPreviousWalkTheChildren) {
    TForm* a = AddChild("A");
    TForm* b = AddChild("B");
    TForm* c = AddChild("C");
    // Starting from c, b, a with c active, Next goes to b and then on to a, not back to c, so a
    // step does more than swap the front two. Previous undoes the last step.
    Frame->Next();
    EXPECT_EQ(b, Frame->ActiveMDIChild());
    Frame->Next();
    EXPECT_EQ(a, Frame->ActiveMDIChild());
    Frame->Previous();
    EXPECT_EQ(b, Frame->ActiveMDIChild());
    (void)c;
}

TEST_F(Mdi, AChildThatStopsBeingOneBecomesAWindow) {
    TForm* a = AddChild("A");
    TForm* b = AddChild("B");
    // The change of style alone takes a shown child out of the area; the fixture still owns the
    // form, and a becomes active again.
    b->SetFormStyle(fsNormal);
    EXPECT_EQ(nullptr, b->MDIParent());
    EXPECT_TRUE(b->Widget(VclKey)->isWindow());
    EXPECT_EQ(1, Frame->MDIChildCount());
    EXPECT_EQ(a, Frame->ActiveMDIChild());
    EXPECT_EQ(1, Area()->subWindowList().size());
}

// Leaving takes the sub-window's watch off the child's widget, the watch
// and no other object (the sub-window's menu among its children: a wrong
// cast the sanitizer run reports); back in the area, the new sub-window's
// close asks the form once.
TEST_F(Mdi, AChildThatLeavesAndComesBackIsWatchedOnce) {
    TForm* a = AddChild("A");
    int asked = 0;
    // Refuses each close, so the form survives both rounds and asked counts how often it was
    // consulted.
    a->OnCloseQuery = [&asked](TObject*, bool& canClose) {
        ++asked;
        canClose = false;
    };
    // The second round is the telling one: a watch left over from the first would ask again, and
    // asked would exceed 2.
    for (int round = 0; round < 2; ++round) {
        a->SetFormStyle(fsNormal);
        QApplication::processEvents();
        ASSERT_TRUE(a->Widget(VclKey)->isWindow());
        EXPECT_EQ(0, Frame->MDIChildCount());
        EXPECT_TRUE(Area()->subWindowList().isEmpty()) << "its sub-window went";
        a->SetFormStyle(fsMDIChild);
        a->Show();
        QApplication::processEvents();
        auto* sub = qobject_cast<QMdiSubWindow*>(a->Widget(VclKey)->parentWidget());
        ASSERT_NE(nullptr, sub);
        // Sent straight to the sub-window, as when its own close button is used; the form's
        // refusal has to come back as an event not accepted.
        QCloseEvent inArea;
        QApplication::sendEvent(sub, &inArea);
        EXPECT_EQ(asked, round + 1) << "the sub-window's close asks the form once";
        EXPECT_FALSE(inArea.isAccepted());
    }
    EXPECT_EQ(1, Area()->subWindowList().size());
}

// A child made before its frame has a window brings the frame's window, and
// its area, into being: it stands in one sub-window, and the frame freed
// after it finds no sub-window of it left.
TEST(MdiUnshownFrame, AChildMadeBeforeTheFramesWindowStandsInOneSubWindow) {
    TUniquePtr<TForm> frame(Create<TForm>(nullptr));
    frame->SetFormStyle(fsMDIForm);
    Application->SetMainForm(frame.get());
    // Makes sure that the frame has no window yet, which is the situation under test.
    ASSERT_EQ(nullptr, frame->Widget(VclKey));
    {
        // The inner scope frees the child before the frame, so the check below runs while the
        // frame's window still exists.
        TUniquePtr<TForm> child(Create<TForm>(nullptr));
        child->SetFormStyle(fsMDIChild);
        child->Show();
        QApplication::processEvents();
        ASSERT_NE(nullptr, frame->Widget(VclKey));
        auto* area = frame->Widget(VclKey)->findChild<QMdiArea*>();
        ASSERT_NE(nullptr, area);
        EXPECT_EQ(1, area->subWindowList().size());
    }
    EXPECT_TRUE(frame->Widget(VclKey)->findChildren<QMdiSubWindow*>().isEmpty());
    Application->SetMainForm(nullptr);
}

TEST_F(Mdi, AFrameThatGoesFirstLeavesItsChildrenWhole) {
    TForm* a = AddChild("A");
    // The frame goes while its child lives. The child's widget sat in the frame's area, so it has
    // to be taken out to survive as a window of its own.
    Frame.reset();
    EXPECT_EQ(nullptr, a->MDIParent());
    ASSERT_NE(nullptr, a->Widget(VclKey));
    EXPECT_TRUE(a->Widget(VclKey)->isWindow());
}

}  // namespace
