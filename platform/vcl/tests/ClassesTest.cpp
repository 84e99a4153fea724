// Components: owners free what they own, free notification, names, Loaded;
// string lists.
#include "Classes.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Tests how components own, notify, name and load each other, and how string lists split, sort and
// report changes. A probe component keeps the notices and Loaded calls it gets in its own fields;
// its destruction goes to the log this pointer names, as its fields are gone by then. The tests
// build small trees of owners, free parts of them and read these records. The pointer is null
// except inside the one test that sets it, and it must be cleared before that test's local log
// goes out of scope.
std::vector<std::string>* journal = nullptr;

class TProbe : public TComponent {
public:
    explicit TProbe(TComponent* owner, std::string tag = {}) : TComponent(owner), Label(std::move(tag)) {}
    ~TProbe() override {
        if (journal)
            journal->push_back("free " + Label);
    }
    std::string Label;
    std::vector<std::pair<TComponent*, TOperation>> Told;
    int LoadedCount = 0;

protected:
    // The pointers kept in Told are for comparing only; after opRemove the component behind one is
    // gone.
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        Told.emplace_back(c, op);
    }
    void Loaded() override {
        TComponent::Loaded();
        ++LoadedCount;
    }
};

class TfrmProbe : public TForm {
public:
    // Inner is made inside the constructor, so it counts as part of the form's creation and gets
    // Loaded with it. The form owns and frees it.
    explicit TfrmProbe(TComponent* owner) : TForm(owner) {
        Inner = new TProbe(this, "inner");
        Inner->SetName("Inner");
    }
    TProbe* Inner;
};

TEST(ClassName, IsTheSystemsSpelling) {
    TUniquePtr<TfrmProbe> form = CreateUnique<TfrmProbe>(nullptr);
    auto* button = new TButton(form.get());
    EXPECT_EQ(form->ClassName(), "TfrmProbe");
    EXPECT_EQ(button->ClassName(), "TButton");
    // ClassNameIs ignores case, while ClassName gives the exact spelling.
    EXPECT_TRUE(button->ClassNameIs("tbutton"));
    TStringList list;
    EXPECT_EQ(list.ClassName(), "TStringList");
}

TEST(Ownership, OwnerFreesItsComponentsLastFirst) {
    std::vector<std::string> log;
    journal = &log;
    {
        // The inner block ends the owner's life while the journal is still set.
        TProbe owner(nullptr, "owner");
        new TProbe(&owner, "a");
        auto* b = new TProbe(&owner, "b");
        new TProbe(b, "b1");
        // Only direct components count: "b1" belongs to b, so the owner has two.
        EXPECT_EQ(owner.ComponentCount(), 2);
        EXPECT_EQ(b->Owner(), &owner);
    }
    journal = nullptr;
    // Each destructor's own part runs first, then what it owns goes, the last made first.
    EXPECT_EQ(log, (std::vector<std::string>{"free owner", "free b", "free b1", "free a"}));
}

TEST(Ownership, FreedComponentLeavesItsOwnerAndTellsTheSiblings) {
    TProbe owner(nullptr);
    auto* a = new TProbe(&owner, "a");
    auto* b = new TProbe(&owner, "b");
    b->Free();
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), a);
    ASSERT_FALSE(a->Told.empty());
    // Only the latest notice is looked at, as others may have come before it.
    EXPECT_EQ(a->Told.back().first, b);
    EXPECT_EQ(a->Told.back().second, opRemove);
}

TEST(Ownership, FreeNotificationReachesComponentsOfAnotherOwner) {
    TProbe ownerA(nullptr), ownerB(nullptr);
    auto* watcher = new TProbe(&ownerA, "watcher");
    auto* watched = new TProbe(&ownerB, "watched");
    // The two have different owners, so the watcher has to register to hear of the other's end.
    watched->FreeNotification(watcher);
    watched->Free();
    ASSERT_FALSE(watcher->Told.empty());
    EXPECT_EQ(watcher->Told.back(), std::make_pair(static_cast<TComponent*>(watched), opRemove));
    // Freed the other way round, the watched one forgets the watcher and lives on.
    auto* watched2 = new TProbe(&ownerB, "watched2");
    auto* watcher2 = new TProbe(&ownerA, "watcher2");
    watched2->FreeNotification(watcher2);
    watcher2->Free();
    // Were the freed watcher still registered, this would send a notice to a dead object.
    watched2->Free();
    EXPECT_EQ(ownerB.ComponentCount(), 0);
}

TEST(Names, FindComponentIgnoresCaseAndNamesAreChecked) {
    TProbe owner(nullptr);
    auto* a = new TProbe(&owner);
    a->SetName("btnExec");
    auto* b = new TProbe(&owner);
    b->SetName("edDatabaze");
    EXPECT_EQ(owner.FindComponent("BTNEXEC"), a);
    EXPECT_EQ(owner.FindComponent("edDatabaze"), b);
    EXPECT_EQ(owner.FindComponent("missing"), nullptr);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
    // Names are compared without case within one owner, so this clashes with "btnExec". The next
    // two fail on a leading digit and on a space; a refused name leaves the old one in place.
    EXPECT_THROW(b->SetName("BtnExec"), EComponentError);
    EXPECT_THROW(b->SetName("1abc"), EComponentError);
    EXPECT_THROW(b->SetName("a b"), EComponentError);
    EXPECT_EQ(b->Name(), "edDatabaze");
}

TEST(Loaded, RunsOnceForWhatTheFormsCreationMadeAndNeverForLaterComponents) {
    // Loaded has run by the time CreateUnique returns, and csLoading is cleared again. A component
    // added to the finished form afterwards gets no Loaded call.
    TUniquePtr<TfrmProbe> form = CreateUnique<TfrmProbe>(nullptr);
    EXPECT_EQ(form->Inner->LoadedCount, 1);
    EXPECT_FALSE(form->Inner->ComponentState().Contains(csLoading));
    EXPECT_FALSE(form->ComponentState().Contains(csLoading));
    auto* later = new TProbe(form.get());
    EXPECT_EQ(later->LoadedCount, 0);
    EXPECT_EQ(form->FindComponent("inner"), form->Inner);
}

TEST(StringList, SplitsAndJoinsLines) {
    struct Case {
        const char* Text;
        std::vector<std::string> Lines;
    };
    // "\r", "\n", "\r\n" and "\n\r" each count as one break, so "a\n\rb" has two lines but
    // "a\n\nb" has an empty one between. A break at the end opens no further line.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\rb", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\rb\n", {"a", "b"}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetText(c.Text);
        std::vector<std::string> got;
        for (int i = 0; i < list.Count(); ++i)
            got.push_back(list[i]);
        EXPECT_EQ(got, c.Lines) << c.Text;
    }
    TStringList list;
    list.Add("x");
    list.Add("y");
    // The last line gets its break too; since a final break adds no line, the text reads back as
    // the same two lines.
    EXPECT_EQ(list.Text(), "x\r\ny\r\n");
}

TEST(StringList, SortedListFindsAndRefusesDuplicatesAsAsked) {
    TStringList list;
    list.SetSorted(true);
    // "apple" is dropped without an error, as it equals "Apple" when case is ignored; what stays
    // is Apple, fig, pear.
    for (const char* s : {"pear", "Apple", "fig", "apple"})
        list.Add(s);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], "Apple");
    EXPECT_EQ(list[2], "pear");
    int index = -1;
    EXPECT_TRUE(list.Find("FIG", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find("grape", index));
    // A failed Find gives the place where the string would go: "grape" belongs between fig at 1
    // and pear at 2, so 2.
    EXPECT_EQ(index, 2);
    list.SetDuplicates(dupError);
    EXPECT_THROW(list.Add("Pear"), EStringListError);
    // A sorted list refuses a position chosen by the caller, as it could break the order.
    EXPECT_THROW(list.Insert(0, "zzz"), EStringListError);
    EXPECT_THROW(list.Get(3), EStringListError);
}

TEST(StringList, ChangeEventsFollowUpdates) {
    TStringList list;
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    list.Add("a");
    list.BeginUpdate();
    list.Add("b");
    list.Add("c");
    // Still 1 from the first Add: the two adds inside the update are held back and reported as a
    // single change by EndUpdate.
    EXPECT_EQ(changes, 1);
    list.EndUpdate();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(list.CommaText(), "a,b,c");
}

}  // namespace
