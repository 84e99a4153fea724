// The code-list descriptor: its values after construction and the change
// events of its write accessors.

#include "uTCiseln.h"

#include "cQueryG.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Counts the descriptor's change events and checks their sender.
struct ChangeCounter {
    // Replaces whatever handler the descriptor had. The handler captures this counter and is not
    // taken out again, so the descriptor must raise no event once the counter is gone; the tests
    // declare the counter after the descriptor and change nothing later.
    explicit ChangeCounter(TCiselnik& d) : Descriptor(d) {
        d.OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, &Descriptor);
            ++Count;
        };
    }
    TCiselnik& Descriptor;
    // Never reset, so the expectations below give running totals, not the events of the last call.
    int Count = 0;
};

// These starting values are relied on elsewhere: a descriptor that sets nothing asks before a
// delete and commits its writes, and the order direction stays empty until a caller chooses one.
TEST(Descriptor, ValuesAfterConstruction) {
    TCiselnik d;
    EXPECT_EQ(d.ConfirmDelete(), 1);
    EXPECT_EQ(d.CommitWrites(), 1);
    EXPECT_EQ(d.RoundVatCoefficient(), 1);
    EXPECT_EQ(d.Direction(), 1);
    EXPECT_EQ(d.DialogWidth(), 492);
    EXPECT_EQ(d.DialogHeight(), 224);
    // The flag starts as the character 'A', not as 0 or 1; the test of the other kinds of value
    // sets 'A' again and counts on no event.
    EXPECT_EQ(d.SearchFlag(), 'A');
    EXPECT_EQ(d.OrderDirection(), "");
    EXPECT_EQ(d.AllowNew(), 0);
    EXPECT_EQ(d.SequentialSearch(), 0);
    EXPECT_EQ(d.ValidDate(), 0.0);
    EXPECT_EQ(d.ExternalQuery(), nullptr);
    EXPECT_EQ(d.LinkedControl(), nullptr);
    EXPECT_EQ(d.TableCode(), "");
    EXPECT_EQ(d.Captions.Count(), 0);
    EXPECT_EQ(d.LiteralRows.Count(), 0);
    EXPECT_EQ(d.YearOverride, 0);
    EXPECT_EQ(d.CompanyOverride, 0);
}

using FlagSetter = void (TCiselnik::*)(std::uint8_t);
using FlagGetter = std::uint8_t (TCiselnik::*)() const;
using TextSetter = void (TCiselnik::*)(const std::string&);
using TextGetter = const std::string& (TCiselnik::*)() const;
using NumberSetter = void (TCiselnik::*)(int);
using NumberGetter = int (TCiselnik::*)() const;

// Each accessor stores into its own field: the getter of the same name
// gives the value back, one event per effective change, none for the same value.
TEST(Descriptor, EveryFlagAccessorStoresAndTellsOnce) {
    // Setter and getter are paired by name, so a setter that stores into a neighbouring field
    // shows up as a getter still giving the old value. An accessor without a row here is not
    // checked.
    struct Case {
        const char* Name;
        FlagSetter Set;
        FlagGetter Get;
    } const cases[] = {
        {"NoValidation", &TCiselnik::SetNoValidation, &TCiselnik::NoValidation},
        {"AutoOpen", &TCiselnik::SetAutoOpen, &TCiselnik::AutoOpen},
        {"NewDisabled", &TCiselnik::SetNewDisabled, &TCiselnik::NewDisabled},
        {"CreateWithoutAsking", &TCiselnik::SetCreateWithoutAsking, &TCiselnik::CreateWithoutAsking},
        {"KeepRowsInMemory", &TCiselnik::SetKeepRowsInMemory, &TCiselnik::KeepRowsInMemory},
        {"OpenOnEnter", &TCiselnik::SetOpenOnEnter, &TCiselnik::OpenOnEnter},
        {"StayAfterPick", &TCiselnik::SetStayAfterPick, &TCiselnik::StayAfterPick},
        {"SequentialSearch", &TCiselnik::SetSequentialSearch, &TCiselnik::SequentialSearch},
        {"ConfirmDelete", &TCiselnik::SetConfirmDelete, &TCiselnik::ConfirmDelete},
        {"AllowNew", &TCiselnik::SetAllowNew, &TCiselnik::AllowNew},
        {"ShowArchived", &TCiselnik::SetShowArchived, &TCiselnik::ShowArchived},
        {"AllowModify", &TCiselnik::SetAllowModify, &TCiselnik::AllowModify},
        {"AllowDelete", &TCiselnik::SetAllowDelete, &TCiselnik::AllowDelete},
        {"AllowDetail", &TCiselnik::SetAllowDetail, &TCiselnik::AllowDetail},
        {"ReservedOption", &TCiselnik::SetReservedOption, &TCiselnik::ReservedOption},
        {"CommitWrites", &TCiselnik::SetCommitWrites, &TCiselnik::CommitWrites},
        {"MergeLiteralRows", &TCiselnik::SetMergeLiteralRows, &TCiselnik::MergeLiteralRows},
        {"CompressedSearch", &TCiselnik::SetCompressedSearch, &TCiselnik::CompressedSearch},
        {"NoExitCheck", &TCiselnik::SetNoExitCheck, &TCiselnik::NoExitCheck},
        {"SwiftFlag", &TCiselnik::SetSwiftFlag, &TCiselnik::SwiftFlag},
        {"RoundVatCoefficient", &TCiselnik::SetRoundVatCoefficient, &TCiselnik::RoundVatCoefficient},
        {"SearchByKeyColumn", &TCiselnik::SetSearchByKeyColumn, &TCiselnik::SearchByKeyColumn},
        {"NoSavedLayout", &TCiselnik::SetNoSavedLayout, &TCiselnik::NoSavedLayout},
    };
    for (const Case& c : cases) {
        // A new descriptor for each case keeps the starting values and the count free of the case
        // before.
        TCiselnik d;
        ChangeCounter changes(d);
        // Flags start differently, so the new value is the opposite of the current one:
        // ConfirmDelete goes from 1 to 0, AllowNew from 0 to 1. A fixed 1 would be no change for
        // ConfirmDelete, and its event would be missing.
        const std::uint8_t other = (d.*c.Get)() ? 0 : 1;
        (d.*c.Set)((d.*c.Get)());
        // Writing back the value just read must be silent, even for a field never set before.
        EXPECT_EQ(changes.Count, 0) << c.Name << ": the same value";
        (d.*c.Set)(other);
        EXPECT_EQ((d.*c.Get)(), other) << c.Name;
        EXPECT_EQ(changes.Count, 1) << c.Name;
        (d.*c.Set)(other);
        // The third call repeats the value of the second, so the total stays at 1.
        EXPECT_EQ(changes.Count, 1) << c.Name << ": the same value again";
    }
}

TEST(Descriptor, EveryTextAccessorStoresAndTellsOnce) {
    struct Case {
        const char* Name;
        TextSetter Set;
        TextGetter Get;
    } const cases[] = {
        {"CodeColumn", &TCiselnik::SetCodeColumn, &TCiselnik::CodeColumn},
        {"KeyColumn", &TCiselnik::SetKeyColumn, &TCiselnik::KeyColumn},
        {"TableCode", &TCiselnik::SetTableCode, &TCiselnik::TableCode},
        {"SelectColumns", &TCiselnik::SetSelectColumns, &TCiselnik::SelectColumns},
        {"TableTemplate", &TCiselnik::SetTableTemplate, &TCiselnik::TableTemplate},
        {"FromTable", &TCiselnik::SetFromTable, &TCiselnik::FromTable},
        {"Where", &TCiselnik::SetWhere, &TCiselnik::Where},
        {"JoinCondition", &TCiselnik::SetJoinCondition, &TCiselnik::JoinCondition},
        {"OrderBy", &TCiselnik::SetOrderBy, &TCiselnik::OrderBy},
        {"OrderDirection", &TCiselnik::SetOrderDirection, &TCiselnik::OrderDirection},
        {"DocTypeModule", &TCiselnik::SetDocTypeModule, &TCiselnik::DocTypeModule},
        {"ModuleCode", &TCiselnik::SetModuleCode, &TCiselnik::ModuleCode},
        {"RateDate", &TCiselnik::SetRateDate, &TCiselnik::RateDate},
        {"BankCode", &TCiselnik::SetBankCode, &TCiselnik::BankCode},
    };
    // Kdme differs from the starting text of each accessor, so the first call is one change and
    // the second none. KDME then makes it two; a comparison that ignored letter case would stop at
    // one and keep the old spelling.
    for (const Case& c : cases) {
        TCiselnik d;
        ChangeCounter changes(d);
        (d.*c.Set)("Kdme");
        EXPECT_EQ((d.*c.Get)(), "Kdme") << c.Name;
        (d.*c.Set)("Kdme");
        EXPECT_EQ(changes.Count, 1) << c.Name;
        // Texts compare exactly: another letter case is a change.
        (d.*c.Set)("KDME");
        EXPECT_EQ(changes.Count, 2) << c.Name;
        EXPECT_EQ((d.*c.Get)(), "KDME") << c.Name;
    }
}

// -1 serves as a value that differs from the starting ones, such as 492 for the width, 224 for the
// height and 1 for the direction. It must come back unaltered: the setters do not limit the range.
TEST(Descriptor, EveryNumberAccessorStoresAndTellsOnce) {
    struct Case {
        const char* Name;
        NumberSetter Set;
        NumberGetter Get;
    } const cases[] = {
        {"DialogWidth", &TCiselnik::SetDialogWidth, &TCiselnik::DialogWidth},
        {"DialogHeight", &TCiselnik::SetDialogHeight, &TCiselnik::DialogHeight},
        {"Direction", &TCiselnik::SetDirection, &TCiselnik::Direction},
        {"PriceLevel", &TCiselnik::SetPriceLevel, &TCiselnik::PriceLevel},
        {"PriceListId", &TCiselnik::SetPriceListId, &TCiselnik::PriceListId},
    };
    for (const Case& c : cases) {
        TCiselnik d;
        ChangeCounter changes(d);
        (d.*c.Set)((d.*c.Get)());
        // Each number is first set to itself, so the case needs no knowledge of where the field
        // starts.
        EXPECT_EQ(changes.Count, 0) << c.Name;
        (d.*c.Set)(-1);
        EXPECT_EQ((d.*c.Get)(), -1) << c.Name;
        EXPECT_EQ(changes.Count, 1) << c.Name;
    }
}

// The count runs through the whole test: 1 after the date, still 1 after the search flag 'A', 2
// after 'B', 3 after the action code and 4 after the query, with the repeated calls adding
// nothing.
TEST(Descriptor, OtherKindsOfValueTellOnlyOnChange) {
    TCiselnik d;
    ChangeCounter changes(d);
    d.SetValidDate(45000.0);
    d.SetValidDate(45000.0);
    EXPECT_EQ(changes.Count, 1) << "the same date";
    d.SetSearchFlag('A');
    d.SetSearchFlag('B');
    EXPECT_EQ(d.SearchFlag(), 'B');
    d.SetActionCode(TActionCode::acSKREPO);
    d.SetActionCode(TActionCode::acSKREPO);
    EXPECT_EQ(d.ActionCode(), TActionCode::acSKREPO);
    // Three is the date, the flag 'B' and the action code; a fourth would mean that 'A' or one of
    // the repeats raised an event.
    EXPECT_EQ(changes.Count, 3);
    // The query lives on the stack and goes away before the descriptor does, so the descriptor may
    // only keep the pointer and must not free it.
    TGuptaQuery own(nullptr);
    // Held as the base type that the accessor works with, so the comparison below is between equal
    // pointer types. The query counts as changed by its address, not by its contents.
    TGuptaQueryZakl* const query = &own;
    d.SetExternalQuery(query);
    d.SetExternalQuery(query);
    EXPECT_EQ(d.ExternalQuery(), query);
    EXPECT_EQ(changes.Count, 4);
}

// These members are written without a setter, so nobody is told. Code that changes them and needs
// its listeners to react has to call Changed itself afterwards.
TEST(Descriptor, DirectWritesAndListsTellNothing) {
    TCiselnik d;
    ChangeCounter changes(d);
    d.FullSql = "SELECT 1 FROM LUMOXSYS";
    d.YearOverride = 2006;
    d.Captions.Add("Kód");
    d.LiteralRows.Add("A;Ano");
    d.HiddenColumns.Clear();
    EXPECT_EQ(changes.Count, 0);
    // Raises the event unconditionally, without comparing any value, and with the descriptor as
    // sender like the setters do.
    d.Changed();
    EXPECT_EQ(changes.Count, 1);
}

}  // namespace
