// The menu catalogue and the menu builder: names and ordinals, captions,
// shortcuts, the composed kinds, listing mode and the routing of clicks.

#include "GuiDriver.h"
#include "uMenu.h"

#include "DataEntryMessages.h"
#include "DbfTable.h"
#include "DialogRecorder.h"
#include "FFrmBase.h"
#include "Forms.h"
#include "KelErrorCode.h"
#include "KelTexts.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "uCfgDef.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

using testkit::ErrorCode;

std::vector<std::string> TopCaptions(TMainMenu& menu) {
    std::vector<std::string> captions;
    for (int i = 0; i < menu.Items()->Count(); ++i)
        captions.push_back(menu.Items()->Items(i)->Caption());
    return captions;
}

// Takes the direct children alone, in menu order. Entries nested deeper do not appear.
std::vector<std::string> SubNames(TMenuItem& entry) {
    std::vector<std::string> names;
    for (int i = 0; i < entry.Count(); ++i)
        names.push_back(entry.Items(i)->Name());
    return names;
}

TEST(MenuCatalog, NamesAndOrdinals) {
    EXPECT_EQ(ItemByName("itPduSe"), 300);
    EXPECT_EQ(ItemName(556), "itZrusZauct");
    // 0 is a real ordinal, so it cannot stand for "not found". An unknown or empty name raises
    // 20156 instead.
    EXPECT_EQ(ItemByName("isCfg"), 0);
    EXPECT_EQ(ItemByName("ITPDUSE"), 300) << "enumeration names compare without case";
    EXPECT_EQ(ErrorCode([] { ItemByName("itNothing"); }), 20156);
    EXPECT_EQ(ErrorCode([] { ItemByName(""); }), 20156);
    EXPECT_EQ(ItemName(30), "") << "ordinal 30 has no value";
    EXPECT_EQ(ItemName(557), "");
    std::set<std::string> names;
    // Ordinals 0 to 556 are 557 values, and the gap at 30 leaves the 556 names counted below. Each
    // name must lead back to its own ordinal, so a name used twice would fail.
    for (Word kind = 0; kind <= kItemTypeHigh; ++kind) {
        const std::string name = ItemName(kind);
        if (kind == 30)
            continue;
        ASSERT_FALSE(name.empty()) << kind;
        EXPECT_EQ(ItemByName(name), kind) << name;
        // The prefix follows the ordinal: below 26 the names begin with "is", from there on with
        // "it". A new value has to be placed on the right side of that border.
        EXPECT_EQ(name.substr(0, 2), kind < 26 ? "is" : "it") << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 556u);
}

TEST(MenuCatalog, SetupOfAnEntry) {
    struct Case {
        Word Kind;
        const char* Caption;
        Byte GroupIndex;
        const char* ShortCut;
        bool Enabled;
    } const cases[] = {
        {isCfg, "Konfigurace", 43, "", true},
        {isPodkladySkl, "Podklady", 25, "", true},
        {isInfo, "Informace", 99, "", true},
        {isSpec, "Speciální", 45, "", true},
        {itHospodareni, "Hospodaření", 10, "", true},
        {itStav, "Stav", 10, "", true},
        {itSeparator, "-", 0, "", true},
        {itSpravceRozsahy, "Zadávání rozsahů platností konfigurací", 0, "", false},
        {itInvertovat, "&Invertovat výběr", 0, "Ctrl+I", true},
        {itInsRow, "Vlož řádek", 0, "Ctrl+PgUp", true},
        {itVlozRadek, "Vlož řádek", 0, "Alt+O", true},
        {itF1, "Nápověda", 0, "F1", true},
        {itKonecEma, "Evidence majetku", 0, "", true},
        {557, "", 0, "", true},
    };
    for (const Case& c : cases) {
        // A fresh entry for each row, so that a property SetupItem leaves alone shows its default
        // and not the previous row's value. Ordinal 557, one past the catalogue, leaves the entry
        // blank but enabled.
        TMenuItem entry(nullptr);
        SetupItem(entry, c.Kind);
        EXPECT_EQ(entry.Caption(), c.Caption) << c.Kind;
        EXPECT_EQ(entry.GroupIndex(), c.GroupIndex) << c.Kind;
        EXPECT_EQ(entry.ShortCut(), TextToShortCut(c.ShortCut)) << c.Kind;
        EXPECT_EQ(entry.Enabled(), c.Enabled) << c.Kind;
        EXPECT_TRUE(entry.Name().empty()) << "SetupItem names nothing";
        EXPECT_FALSE(entry.OnClick) << "SetupItem sets no click";
    }
}

// The one caption read from the message texts: the catalogue's text 1019,
// and without a catalogue the box that names the missing text.
TEST(MenuCatalog, CaptionFromTheMessageTexts) {
    {
        testkit::DialogRecorder boxes;
        TMenuItem info(nullptr);
        // The case of the missing text runs before the fixture is opened. The caption stays empty
        // and the box reports the number, but nothing is raised.
        SetupItem(info, itDoplnInfo);
        EXPECT_EQ(info.Caption(), "");
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Text, "Text číslo 1019 nenalezen !");
    }
    FirstTextTable().Open(std::string(KEL_DBF_FIXTURES) + "/texts1.dbf");
    TMenuItem info(nullptr);
    SetupItem(info, itDoplnInfo);
    EXPECT_EQ(info.Caption(), "Text 1019") << "record 1019 of the fixture";
    FirstTextTable().Close();
    // The cache is shared by the whole program. Closing the table alone would leave text 1019 to
    // be found by later tests that expect no catalogue.
    ClearTextCache();
}

TEST(MenuCatalog, ShortcutTextsAsKeys) {
    struct Case {
        const char* Text;
        Word Key;
        TShortCut Shift;
    } const cases[] = {
        {"Ctrl+PgUp", VK_PRIOR, scCtrl}, {"Ctrl+PgDn", VK_NEXT, scCtrl}, {"Ctrl+Enter", VK_RETURN, scCtrl},
        {"Ctrl+Space", VK_SPACE, scCtrl}, {"Ctrl+F5", VK_F5, scCtrl},     {"Ctrl+F9", VK_F9, scCtrl},
        {"Alt+B", 'B', scAlt},            {"F7", VK_F7, 0},               {"Ctrl+A", 'A', scCtrl},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToShortCut(c.Text), static_cast<TShortCut>(c.Shift | c.Key)) << c.Text;
    // Every shortcut of the catalogue is one the platform knows.
    int withShortCut = 0;
    for (Word kind = 0; kind <= kItemTypeHigh; ++kind) {
        const std::string text = ItemShortCutText(kind);
        if (text.empty())
            continue;
        ++withShortCut;
        EXPECT_NE(TextToShortCut(text), 0) << text;
        // The way back must give the very same text, so the catalogue has to use the spelling
        // ShortCutToText produces, such as "Ctrl+PgUp".
        EXPECT_EQ(ShortCutToText(TextToShortCut(text)), text);
    }
    // A fixed count, to be changed together with the catalogue whenever an entry gains or loses a
    // shortcut.
    EXPECT_EQ(withShortCut, 85);
}

class MenuBuilder : public ::testing::Test {
protected:
    // The application kind is global and decides which entries a menu gets, so a test that sets it
    // must not leave it to the next.
    void TearDown() override { SetApplicationKind(0); }
    TKelMenu Menu{nullptr};
};

TEST_F(MenuBuilder, ApplicationMenuOfAssets) {
    TMainMenu* menu = Menu.ComposeMenu(0);
    ASSERT_EQ(menu, Menu.MainMenu);
    EXPECT_EQ(TopCaptions(*menu),
              (std::vector<std::string>{"Majetek", "Podklady", "Konfigurace", "Speciální", "Okno", "Modul"}));
    EXPECT_EQ(menu->Items()->Items(0)->Name(), "M999isEma");
    TMenuItem* own = Menu.FindItem(itKonecEma);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Caption(), "Evidence majetku");
    // The entry that would switch to the module already running is shown but disabled, while those
    // of the other modules, such as itKonecSKL, stay usable.
    EXPECT_FALSE(own->Enabled());
    EXPECT_EQ(own->Parent(), Menu.FindItem(isKonec));
    EXPECT_TRUE(Menu.FindItem(itKonecSKL)->Enabled());
    EXPECT_EQ(SubNames(*Menu.FindItem(isOkno)), (std::vector<std::string>{"M999itKaskada", "M999itDlazdice"}));
    // Top menus order the bar by their group index.
    std::vector<int> groups;
    for (int i = 0; i < menu->Items()->Count(); ++i)
        groups.push_back(menu->Items()->Items(i)->GroupIndex());
    EXPECT_EQ(groups, (std::vector<int>{10, 25, 43, 45, 46, 50}));
    // The search returns null for an item that exists in the catalogue but is not in this menu. It
    // does not raise.
    EXPECT_EQ(Menu.FindItem(itZrusZauct), nullptr);
}

TEST_F(MenuBuilder, EveryApplicationMenuDisablesItsOwnModule) {
    struct Case {
        Byte Kind;
        TItemType Own;
        std::vector<std::string> Tops;
    } const cases[] = {
        {1, itKonecEvid, {"Evidence", "Podklady", "Kontroly", "Konfigurace", "Speciální", "Okno", "Modul"}},
        {4, itKonecJDU, {"Účtování", "Podklady", "Konfigurace", "Speciální", "Okno", "Modul"}},
        {5, itKonecMZD, {"Mzdy", "Podklady", "Konfigurace", "Speciální", "Okno", "Modul"}},
        {6, itKonecPDU, {"Účtování", "Výkazy", "Podklady", "Kontroly", "Konfigurace", "Speciální", "Okno", "Modul"}},
        {7, itKonecSKL, {"Sklad", "Podklady", "Intrastat", "Konfigurace", "Speciální", "Okno", "Modul"}},
        {8, itKonecSpravce, {"Databáze", "Systém", "Konfigurace", "Speciální", "Okno", "Modul"}},
    };
    for (const Case& c : cases) {
        // Each row needs its own builder, because ComposeMenu adds to the menu it already has.
        TKelMenu builder(nullptr);
        EXPECT_EQ(TopCaptions(*builder.ComposeMenu(c.Kind)), c.Tops) << int(c.Kind);
        int disabled = 0;
        // The positions are those of the module entries: 2 to 7 hold six modules and 9 the
        // administrator's. Number 8 is the separator between them and is left out. The count shows
        // that exactly one is disabled, and the check after it shows which.
        for (TMenuItem* konec = builder.FindItem(isKonec); TMenuItem* e : std::vector<TMenuItem*>{
                 konec->Items(2), konec->Items(3), konec->Items(4), konec->Items(5), konec->Items(6),
                 konec->Items(7), konec->Items(9)})
            disabled += e->Enabled() ? 0 : 1;
        EXPECT_EQ(disabled, 1) << int(c.Kind);
        EXPECT_FALSE(builder.FindItem(c.Own)->Enabled()) << int(c.Kind);
    }
}

TEST_F(MenuBuilder, KindsWithoutEntries) {
    // These kinds are accepted and give an empty menu, whereas kind 10 below is refused with an
    // error. A caller cannot treat the two alike.
    EXPECT_EQ(Menu.ComposeMenu(98)->Items()->Count(), 0);
    EXPECT_EQ(Menu.ComposeMenu(200)->Items()->Count(), 0);
    EXPECT_EQ(Menu.ComposeMenu(255)->Items()->Count(), 0);
    EXPECT_EQ(ErrorCode([&] { Menu.ComposeMenu(10); }), 20156) << "a kind this program does not hold";
    // A second composition appends.
    Menu.ComposeMenu(127);
    Menu.ComposeMenu(99);
    EXPECT_EQ(TopCaptions(*Menu.MainMenu), (std::vector<std::string>{"Příkazy", "Okno"}));
    EXPECT_EQ(Menu.FindItem(itPrevzit)->Caption(), "Převzít název");
}

TEST_F(MenuBuilder, FlatListAndItsSeparator) {
    Menu.ComposeMenu(3);
    EXPECT_EQ(Menu.MainMenu->Items()->Count(), 9);
    TMenuItem* separator = Menu.FindItem(itSeparator);
    ASSERT_NE(separator, nullptr);
    EXPECT_TRUE(separator->IsLine());
    EXPECT_EQ(Menu.FindItem(itCfgGrid)->ShortCut(), TextToShortCut("Ctrl+F"));
    // A second separator at the top level is a second component of one name.
    EXPECT_THROW(Menu.AddTopMenu(itSeparator), EComponentError);
    // The refused separator must leave nothing behind: the count is the same 9 as before the call.
    EXPECT_EQ(Menu.MainMenu->Items()->Count(), 9);
    // Composing appends, so the same flat kind twice brings its names in again and fails, unlike
    // two kinds whose names differ.
    EXPECT_THROW(Menu.ComposeMenu(3), EComponentError);
}

TEST_F(MenuBuilder, AnEntryWithSubentriesIsNoCommand) {
    Menu.ComposeMenu(103);
    TMenuItem* closings = Menu.FindItem(itPduUzaverky);
    ASSERT_NE(closings, nullptr);
    EXPECT_EQ(SubNames(*closings), (std::vector<std::string>{"M999itPduUzavObdobi", "M999itPduUzavDavka"}));
    // Subentries take the click away from their parent, while the leaves below it keep theirs. A
    // window that wants the parent's click has to attach its own handler.
    EXPECT_FALSE(closings->OnClick);
    EXPECT_TRUE(Menu.FindItem(itPduUzavObdobi)->OnClick);
    EXPECT_TRUE(Menu.FindItem(itPduParovani)->OnClick);
    EXPECT_FALSE(Menu.FindItem(isPdu)->OnClick) << "a top menu gets no click";
}

TEST_F(MenuBuilder, SpecialMenuByApplicationKind) {
    // The entries of "Speciální" in order; the accounting entry and the
    // price lookup follow the application kind.
    const auto entries = [](bool payroll, bool prices) {
        // The payroll flag swaps one entry in place, itUcoMzd for itUco, so the length stays the
        // same. The price flag adds one entry right after itKalkulacka.
        std::vector<Word> e{itSubject, itRA, itRS, payroll ? itUcoMzd : itUco, itAktDatum, itSeparator,
                            itPrihlaseni, itZmenaHesla, itSeparator, itIIParametry, itSeparator,
                            itMincovka, itUserInfo, itKalkulacka};
        if (prices)
            e.push_back(itCenySkl);
        for (Word w : {itSeparator, itRecCount, itCopyToClip, itRefresh, itSeparator, itRefreshCis, itSysInfo,
                       itSeparator, itF1, itF5, itF9})
            e.push_back(w);
        return e;
    };
    struct Case {
        std::uint8_t ApplicationKind;
        bool Payroll;
        bool Prices;
    } const cases[] = {{0, false, false}, {1, false, false}, {2, false, true}, {4, true, false}};
    for (const Case& c : cases) {
        // Set before the builder is made and composes, since the entries are chosen from this
        // value. Of the kinds tried, 2 brings the price lookup and 4 the payroll entry.
        SetApplicationKind(c.ApplicationKind);
        TKelMenu builder(nullptr);
        builder.ComposeMenu(173);
        TMenuItem* special = builder.FindItem(isSpec);
        ASSERT_NE(special, nullptr);
        // The separators all carry the name M999itSeparator here. Below a top menu the repeated
        // name is accepted, while at the top level it raises an error.
        std::vector<std::string> expected;
        for (Word w : entries(c.Payroll, c.Prices))
            expected.push_back("M999" + ItemName(w));
        EXPECT_EQ(SubNames(*special), expected) << int(c.ApplicationKind);
    }
}

// The popup mode, which no window selects: entries in PopupMenu numbered
// from PopupList, separators unnamed and no commands, clicks as values.
TEST_F(MenuBuilder, PopupModeNumbersItsEntries) {
    auto popup = CreateUnique<TPopupMenu>(nullptr);
    std::vector<Word> clicked;
    Menu.OnClick = [&](TObject*, TItemType Item) { clicked.push_back(Item); };
    Menu.PopupMenu = popup.get();
    Menu.Mode = 1;
    // Order matters: this entry is added while PopupList is empty and so gets number 000. The
    // subentry added later still finds it as its parent and carries the same number.
    Menu.AddTopMenu(itTisk);
    Menu.AddTopMenu(itSeparator);
    Menu.AddTopMenu(itSeparator);
    Menu.AddItem(itTisk, itTiskDe);
    // The number in a name is the list's last index and not its length. Two objects make it 001
    // for itSuma, and an empty list is held at 000 and does not go below zero.
    Menu.PopupList.push_back(std::make_unique<TObject>());
    Menu.PopupList.push_back(std::make_unique<TObject>());
    Menu.AddTopMenu(itSuma);
    TMenuItem* root = popup->Items();
    ASSERT_EQ(root->Count(), 4);
    EXPECT_EQ(root->Items(0)->Name(), "P000itTisk") << "an empty list numbers 000";
    EXPECT_EQ(SubNames(*root->Items(0)), std::vector<std::string>{"P000itTiskDe"});
    EXPECT_FALSE(root->Items(0)->OnClick) << "an entry with subentries is no command";
    for (int i : {1, 2}) {
        EXPECT_TRUE(root->Items(i)->IsLine());
        EXPECT_TRUE(root->Items(i)->Name().empty());
        EXPECT_FALSE(root->Items(i)->OnClick);
    }
    EXPECT_EQ(root->Items(3)->Name(), "P001itSuma");
    EXPECT_EQ(Menu.MainMenu, nullptr) << "nothing went into a main menu";
    root->Items(3)->Click();
    root->Items(0)->Items(0)->Click();
    // The order is that of the clicks and not of the menu: itSuma stands last but was pressed
    // first.
    EXPECT_EQ(clicked, (std::vector<Word>{itSuma, itTiskDe}));
}

TEST_F(MenuBuilder, ListingReportsAndCreatesNothing) {
    std::vector<Word> listed;
    // In this mode OnListItem takes the place of building. The main menu itself is still created,
    // so it can be asked for its count, but it stays empty.
    Menu.Listing = true;
    Menu.OnListItem = [&](TObject* Sender, TItemType Item) {
        EXPECT_EQ(Sender, &Menu);
        listed.push_back(Item);
    };
    Menu.ComposeMenu(127);
    EXPECT_EQ(listed, (std::vector<Word>{isFunkce, itPrevzit}));
    EXPECT_EQ(Menu.MainMenu->Items()->Count(), 0);
    listed.clear();
    Menu.ComposeMenu(92);
    // The included kind's entries come first, each item without its parent.
    EXPECT_EQ(listed, (std::vector<Word>{isOkno, itKaskada, itDlazdice, isKonec, itKonec, itSeparator, itKonecEvid,
                                         itKonecSKL, itKonecPDU, itKonecMZD, itKonecEma, itKonecJDU, itSeparator,
                                         itKonecSpravce, itSeparator, itKonecInfo, itSeparator, itKonecAbout}));
    EXPECT_EQ(Menu.MainMenu->Items()->Count(), 0);
}

// The active form answers WM_MENUALLOWED, its edit WM_KEEPKEY; both record
// what they were asked.
class AskingEdit : public TEdit {
public:
    using TEdit::TEdit;
    LRESULT KeepKey = 0;
    int Asked = 0;

protected:
    void WndProc(TMessage& m) override {
        // Answered here and not passed on, so that the edit's own handling cannot overwrite the
        // result. A KeepKey other than 0 says that the control still needs its keys.
        if (m.Msg == WM_KEEPKEY) {
            ++Asked;
            m.Result = KeepKey;
            return;
        }
        TEdit::WndProc(m);
    }
};

class AskingForm : public TForm {
public:
    using TForm::TForm;
    LRESULT Allowed = 0;
    std::vector<std::pair<UINT, LPARAM>> Asked;

protected:
    void WndProc(TMessage& m) override {
        // 1209 asks whether the command may run and gets Allowed as its answer. 1212 is sent for a
        // command that does run and gets 0. Both carry the item in LParam, and other messages go
        // on to the form.
        if (m.Msg == 1209 || m.Msg == 1212) {
            Asked.emplace_back(m.Msg, m.LParam);
            m.Result = m.Msg == 1209 ? Allowed : 0;
            return;
        }
        TForm::WndProc(m);
    }
};

class MenuClicks : public ::testing::Test {
protected:
    void SetUp() override {
        Form = CreateUnique<AskingForm>(nullptr);
        Form->SetBounds(0, 0, 300, 100);
        Edit = new AskingEdit(Form.get());
        Edit->SetParent(Form.get());
        Form->Show();
        testkit::Activate(Form.get());
        Edit->SetFocus();
        QApplication::processEvents();
        // A click is put to the active form and its active control, so both have to be in place
        // before a test starts. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_EQ(Screen->ActiveForm(), Form.get());
        ASSERT_EQ(Form->ActiveControl(), Edit);
        Menu = new TKelMenu(Form.get());
        Menu->OnClick = [this](TObject*, TItemType Item) { Clicked.push_back(Item); };
        Menu->ComposeMenu(173);
    }
    void Click(TItemType Item) { Menu->FindItem(Item)->Click(); }

    // The form owns the edit and the menu builder, so the two plain pointers below are valid as
    // long as this one and must not be deleted separately.
    TUniquePtr<AskingForm> Form;
    AskingEdit* Edit = nullptr;
    TKelMenu* Menu = nullptr;
    std::vector<Word> Clicked;
};

TEST_F(MenuClicks, HelpAndCodeListNeverAsk) {
    // With this answer the edit would cancel an ordinary command. That itF1 and itF5 run all the
    // same shows that they skip the question, and the form sees 1212 for them but no 1209.
    Edit->KeepKey = 1;
    Click(itF1);
    Click(itF5);
    EXPECT_EQ(Clicked, (std::vector<Word>{itF1, itF5}));
    EXPECT_EQ(Edit->Asked, 0);
    EXPECT_EQ(Form->Asked, (std::vector<std::pair<UINT, LPARAM>>{{1212, itF1}, {1212, itF5}}));
}

TEST_F(MenuClicks, AControlThatKeepsKeysCancelsTheCommand) {
    struct Case {
        const char* Name;
        LRESULT Allowed;
        LRESULT KeepKey;
        bool Runs;
        int EditAsked;
    } const cases[] = {
        {"nobody objects", 0, 0, true, 1},
        {"the control's input is not finished", 0, 1, false, 1},
        {"the form lets it run", 1, 1, true, 0},
    };
    for (const Case& c : cases) {
        // The form, the edit and the record are shared by all rows, so what the previous one left
        // must go before the next click.
        Clicked.clear();
        Form->Asked.clear();
        Edit->Asked = 0;
        Form->Allowed = c.Allowed;
        Edit->KeepKey = c.KeepKey;
        Click(itKalkulacka);
        EXPECT_EQ(!Clicked.empty(), c.Runs) << c.Name;
        EXPECT_EQ(Edit->Asked, c.EditAsked) << c.Name;
        ASSERT_FALSE(Form->Asked.empty()) << c.Name;
        EXPECT_EQ(Form->Asked.front(), (std::pair<UINT, LPARAM>{1209, itKalkulacka})) << c.Name;
        // A command that runs leaves 1209 and then 1212 in the record. A cancelled one stops after
        // 1209.
        EXPECT_EQ(Form->Asked.size(), c.Runs ? 2u : 1u) << "the quick find is closed only for a command that runs";
    }
}

TEST_F(MenuClicks, AnEntryWithoutACatalogueName) {
    TMenuItem* entry = Menu->FindItem(itKalkulacka);
    // A click finds its item through the component's name behind the four-character prefix.
    // Renamed to M999itNic the entry has no catalogue value, and the lookup raises 20156.
    entry->SetName("M999itNic");
    EXPECT_EQ(ErrorCode([&] { entry->Click(); }), 20156);
    Menu->OnClick = nullptr;
    EXPECT_EQ(ErrorCode([&] { entry->Click(); }), 0) << "without a click event nothing is asked";
}

// A module window that names its menu kind and records what its menu sent.
class KindWindow : public TFrmBase {
public:
    KindWindow(TComponent* AOwner, Byte AKind, TFormStyle AStyle = fsNormal) : TFrmBase(AOwner, 501), Kind(AKind) {
        SetFormStyle(AStyle);
    }
    void GetMenuKind(Byte& K) override { K = Kind; }
    void MenuClick(TObject*, TItemType Item) override { Clicked.push_back(Item); }
    // The 1000 on top marks the window's own handler. Had the click come through MenuClick, the
    // bare item would be in the list.
    void MenuPduVyClick(TObject*) override { Clicked.push_back(itPduVy + 1000); }
    void MenuPduUzaverkyClick(TObject*) override { Clicked.push_back(itPduUzaverky + 1000); }
    Byte Kind;
    std::vector<int> Clicked;
};

class ModuleWindowMenus : public ::testing::Test {
protected:
    void SetUp() override {
        // InitializeMenus replaces the global factory that gives windows their builder, so the
        // earlier one is kept and put back in TearDown.
        Before = MenuBuilderFactory;
        InitializeMenus();
    }
    void TearDown() override { MenuBuilderFactory = Before; }
    TMenuBuilderFactory Before;
};

TEST_F(ModuleWindowMenus, AWindowGetsTheMenuOfItsKindFromTheBuilder) {
    struct Case {
        Byte Kind;
        std::vector<std::string> Tops;
    } const cases[] = {
        {0, {"Majetek", "Podklady", "Konfigurace", "Speciální", "Okno", "Modul"}},
        {127, {"Příkazy"}},
        {92, {"Okno", "Modul"}},
    };
    for (const Case& c : cases) {
        TUniquePtr<KindWindow> window(Create<KindWindow>(nullptr, c.Kind));
        // The window hands out its builder through a base type, so the cast also proves that the
        // factory made a TKelMenu.
        auto* builder = dynamic_cast<TKelMenu*>(window->MenuBuilder());
        ASSERT_NE(builder, nullptr) << int(c.Kind);
        EXPECT_EQ(builder->Owner(), window.get());
        ASSERT_EQ(window->Menu(), builder->MainMenu) << int(c.Kind);
        EXPECT_EQ(TopCaptions(*window->Menu()), c.Tops) << int(c.Kind);
    }
    TUniquePtr<KindWindow> none(Create<KindWindow>(nullptr, Byte(98)));
    // The window does not even make a builder for kind 98, whereas a builder asked directly for 98
    // returns a menu without entries.
    EXPECT_EQ(none->MenuBuilder(), nullptr) << "kind 98 is no menu";
    EXPECT_EQ(none->Menu(), nullptr);
}

TEST_F(ModuleWindowMenus, ClicksReachTheWindowAsValues) {
    TUniquePtr<KindWindow> window(Create<KindWindow>(nullptr, Byte(0)));
    EXPECT_EQ(window->MenuItemByType(itKonecEma), window->MenuBuilder()->FindItem(itKonecEma));
    EXPECT_FALSE(window->MenuItemByType(itKonecEma)->Enabled());
    for (TItemType item : {itKalkulacka, itF1, itKonecSKL})
        window->MenuItemByType(item)->Click();
    // The three clicks arrive in order through MenuClick, with itKonecSKL among them: switching to
    // another module is handed to the window like any other command.
    EXPECT_EQ(window->Clicked, (std::vector<int>{itKalkulacka, itF1, itKonecSKL}));
    // The accounting module's two entries with submenus go to the window's
    // own handlers.
    TUniquePtr<KindWindow> accounts(Create<KindWindow>(nullptr, Byte(6)));
    accounts->MenuItemByType(itPduVy)->Click();
    accounts->MenuItemByType(itPduUzaverky)->Click();
    accounts->MenuItemByType(itPduUzavObdobi)->Click();
    EXPECT_EQ(accounts->Clicked, (std::vector<int>{itPduVy + 1000, itPduUzaverky + 1000, itPduUzavObdobi}));
}

// An MDI frame's "Okno" is its window menu, disabled while no child is open;
// a frame whose kind has no "Okno" gets none.
TEST_F(ModuleWindowMenus, TheFramesWindowMenuWaitsForAChild) {
    TUniquePtr<KindWindow> frame(Create<KindWindow>(nullptr, Byte(0), fsMDIForm));
    TMenuItem* windows = frame->MenuItemByType(isOkno);
    ASSERT_NE(windows, nullptr);
    // Just the window menu waits for a child. The module menu beside it can be used from the
    // start.
    EXPECT_FALSE(windows->Enabled());
    EXPECT_TRUE(frame->MenuItemByType(isKonec)->Enabled());
    TUniquePtr<KindWindow> plain(Create<KindWindow>(nullptr, Byte(127), fsMDIForm));
    EXPECT_EQ(plain->MenuItemByType(isOkno), nullptr);
    EXPECT_EQ(TopCaptions(*plain->Menu()), std::vector<std::string>{"Příkazy"});
}

// A module window of the assets module with its "Modul" menu open: the
// entries of kind 92 with the module's own entry disabled. Under a virtual X
// server with KEL_SCREENSHOT_DIR set, the screen is kept as menu0.png.
TEST_F(ModuleWindowMenus, ScreenshotWithTheModuleMenuOpen) {
    TUniquePtr<KindWindow> window(Create<KindWindow>(nullptr, Byte(0)));
    window->SetCaption("Evidence majetku");
    window->SetBounds(20, 20, 640, 420);
    window->Show();
    testkit::Activate(window.get());
    QApplication::processEvents();
    ASSERT_NE(dynamic_cast<TKelMenu*>(window->MenuBuilder())->MainMenu, nullptr);
    auto* bar = testkit::WidgetOf(window.get())->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 6);
    QAction* modul = bar->actions().back();
    bar->setActiveAction(modul);
    // The menu opens through the event loop, so the test waits 200 ms before it looks for the
    // active popup.
    QTest::qWait(200);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup, modul->menu());
    const QList<QAction*> entries = popup->actions();
    ASSERT_EQ(entries.size(), 14);
    std::vector<int> disabled, separators;
    for (int i = 0; i < entries.size(); ++i) {
        // Separators are sorted out first, so that they cannot turn up among the disabled entries
        // whatever state the toolkit gives them.
        if (entries[i]->isSeparator()) {
            separators.push_back(i);
            EXPECT_TRUE(entries[i]->text().isEmpty()) << "a line shows no caption beside it";
        } else if (!entries[i]->isEnabled()) {
            disabled.push_back(i);
        }
    }
    EXPECT_EQ(separators, (std::vector<int>{1, 8, 10, 12}));
    // Position 6 is the sixth module entry of kind 92, after itKonec, a separator and four other
    // modules, and it belongs to the module of kind 0.
    EXPECT_EQ(disabled, (std::vector<int>{6})) << "the assets module's own entry";
    EXPECT_EQ(entries[6]->text(), QString::fromUtf16(u"Evidence majetku"));
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(dir) + QString::fromUtf16(u"/menu0.png"));
    // Closed before the window is destroyed, so that no popup stays active for the tests that
    // follow.
    popup->close();
    QApplication::processEvents();
}

}  // namespace

// An MDI child's menu merged into its frame's bar: while the child is
// active its top menus stand in for the frame's of the same group index, the
// frame's other top menus stay, and the frame's own bar comes back after it.
TEST_F(ModuleWindowMenus, TheActiveChildsMenuMergesIntoTheFramesByGroupIndex) {
    TUniquePtr<KindWindow> frame(Create<KindWindow>(nullptr, Byte(0), fsMDIForm));
    frame->SetBounds(0, 0, 800, 600);
    // An MDI child attaches to the application's main form, so the frame has to take that role
    // before the child is created.
    Application->SetMainForm(frame.get());
    frame->Show();
    // Kept as pointers and not as captions, so the last check proves that the very same entries
    // come back.
    const std::vector<TMenuItem*> own = frame->Menu()->BarItems();

    // Kind 92 has only the frame's last two top menus, "Okno" and "Modul".
    TUniquePtr<KindWindow> child(Create<KindWindow>(nullptr, Byte(92), fsMDIChild));
    child->SetBounds(10, 10, 300, 200);
    child->Show();
    QApplication::processEvents();
    const std::vector<TMenuItem*> merged = frame->Menu()->BarItems();
    std::vector<std::string> captions;
    std::vector<bool> fromChild;
    for (TMenuItem* item : merged) {
        captions.push_back(item->Caption());
        // Both menus use the captions "Okno" and "Modul", so the text cannot tell whose entry
        // stands in the bar. The parent does, and it is read now because the child's entries are
        // destroyed with it.
        fromChild.push_back(item->Parent() == child->Menu()->Items());
    }
    child.reset();
    QApplication::processEvents();
    const std::vector<TMenuItem*> after = frame->Menu()->BarItems();
    // The application must let go of the frame before the frame is destroyed at the end of the
    // test.
    Application->SetMainForm(nullptr);

    EXPECT_EQ(captions, (std::vector<std::string>{"Majetek", "Podklady", "Konfigurace", "Speciální", "Okno", "Modul"}));
    // "Okno" and "Modul" come from the child, because its groups 46 and 50 match theirs. The
    // frame's groups 10, 25, 43 and 45 have no counterpart there and stay.
    EXPECT_EQ(fromChild, (std::vector<bool>{false, false, false, false, true, true}));
    EXPECT_EQ(after, own);
}
