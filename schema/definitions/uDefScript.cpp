/*
 * Replays stored schema steps as method calls on a TDefinitionTarget. StepTokens finds the token
 * run for a step number, and TStepWalker reads it from front to back: an optional condition, an
 * operation, then that operation's arguments, after which it makes the call. Tokens are checked as
 * they are read, so a malformed step throws only when the walk reaches the bad token, and calls
 * made before that stay made. One walker can serve many steps because Run resets its position and
 * each list is cleared before it is filled.
 */
#include "uDefScript.h"

#include "uDefTokens.h"

#include <string>
#include <vector>

namespace {

// Reads the calls of one step and makes them on the target. The lists are
// rebuilt for every call in buffers that live for the whole step.
class TStepWalker {
public:
    void Run(TDefinitionTarget& Target, int Step, std::span<const TDefToken> Tokens) {
        FStep = Step;
        FTokens = Tokens;
        FPos = 0;
        // Starts as true, so a conditional call that comes before any TryCreateTable in the step
        // is made. The answer does not carry over to the next step.
        bool created = true;
        while (FPos < FTokens.size()) {
            // Set afresh for each call: an IfCreated token covers just the one operation after it,
            // so a group of conditional calls needs one token apiece.
            bool onlyIfCreated = false;
            if (FTokens[FPos].Tag == TDefTag::IfCreated) {
                onlyIfCreated = true;
                ++FPos;
            }
            const auto op = static_cast<TDefOp>(Take(TDefTag::Op).Code);
            // A skipped call must still read all its arguments. Otherwise the next round would
            // find a text or column where it expects an operation and throw.
            const bool skip = onlyIfCreated && !created;
            switch (op) {
            case TDefOp::AddPrimaryKey: {
                // Arguments are read into locals one statement at a time because C++ does not fix
                // the order in which function arguments are evaluated; reading them inside the
                // call could take tokens in the wrong order.
                const auto table = Text();
                const auto columns = Columns(0);
                if (!skip) Target.AddPrimaryKey(table, columns);
                break;
            }
            case TDefOp::AddForeignKey: {
                const auto table = Text();
                const auto parent = Text();
                const int number = Number();
                const auto columns = Columns(0);
                const int rule = Number();
                if (!skip) Target.AddForeignKey(table, parent, number, columns, rule);
                break;
            }
            case TDefOp::CreateTable:
            case TDefOp::TryCreateTable: {
                const auto table = Text();
                const int kind = Number();
                // Lists of the same call need different slots. Reading both into slot 0 would
                // overwrite the first list while its span is still to be passed on.
                const auto notNull = Columns(0);
                const auto nullable = Columns(1);
                // Leaving here also keeps created unchanged, so a skipped TryCreateTable does not
                // affect later conditional calls.
                if (skip) break;
                if (op == TDefOp::CreateTable)
                    Target.CreateTable(table, kind, notNull, nullable);
                else
                    created = Target.TryCreateTable(table, kind, notNull, nullable);
                break;
            }
            case TDefOp::CreateTableWithDefaults: {
                const auto table = Text();
                const int kind = Number();
                const auto notNull = Columns(0);
                const auto defaulted = Columns(1);
                const auto nullable = Columns(2);
                const auto defaults = Defaults();
                if (!skip) Target.CreateTableWithDefaults(table, kind, notNull, defaulted, nullable, defaults);
                break;
            }
            // The three index operations share one argument layout and differ only in the method
            // called. The same grouping is used below for column changes and for operations that
            // take a single name.
            case TDefOp::CreateKeyIndex:
            case TDefOp::CreateUniqueIndex:
            case TDefOp::CreateIndex: {
                const auto table = Text();
                const int number = Number();
                const auto columns = Columns(0);
                const auto orders = Text();
                if (skip) break;
                if (op == TDefOp::CreateKeyIndex)
                    Target.CreateKeyIndex(table, number, columns, orders);
                else if (op == TDefOp::CreateUniqueIndex)
                    Target.CreateUniqueIndex(table, number, columns, orders);
                else
                    Target.CreateIndex(table, number, columns, orders);
                break;
            }
            case TDefOp::InsertRow: {
                const auto table = Text();
                const auto columns = Columns(0);
                const auto values = Values(0);
                if (!skip) Target.InsertRow(table, columns, values);
                break;
            }
            case TDefOp::UpdateRows: {
                const auto table = Text();
                const auto setColumns = Columns(0);
                const auto keyColumns = Columns(1);
                // The tokens hold both column lists first and then both value lists, so the reads
                // cannot be regrouped by set and key.
                const auto setValues = Values(0);
                const auto keyValues = Values(1);
                if (!skip) Target.UpdateRows(table, setColumns, keyColumns, setValues, keyValues);
                break;
            }
            case TDefOp::InsertKeyedRow: {
                const auto table = Text();
                const auto keyTable = Text();
                const auto columns = Columns(0);
                const auto keyColumns = Columns(1);
                const auto keyTableColumns = Columns(2);
                const auto values = Values(0);
                const auto keyValues = Values(1);
                if (!skip)
                    Target.InsertKeyedRow(table, keyTable, columns, keyColumns, keyTableColumns, values, keyValues);
                break;
            }
            case TDefOp::AddLanguageItem: {
                const auto table = Text();
                const int number = Number();
                const int number2 = Number();
                const auto name = Text();
                const auto text = Text();
                const auto defaultText = Text();
                if (!skip) Target.AddLanguageItem(table, number, number2, name, text, defaultText);
                break;
            }
            case TDefOp::AddColumns:
            case TDefOp::SetColumnDefaults:
            case TDefOp::AlterColumns: {
                const auto table = Text();
                const auto columns = Columns(0);
                if (skip) break;
                if (op == TDefOp::AddColumns)
                    Target.AddColumns(table, columns);
                else if (op == TDefOp::SetColumnDefaults)
                    Target.SetColumnDefaults(table, columns);
                else
                    Target.AlterColumns(table, columns);
                break;
            }
            case TDefOp::RenameColumn: {
                const auto table = Text();
                const TFldDf oldColumn = Column();
                const TFldDf newColumn = Column();
                if (!skip) Target.RenameColumn(table, oldColumn, newColumn);
                break;
            }
            case TDefOp::DropColumn: {
                const auto table = Text();
                const TFldDf column = Column();
                if (!skip) Target.DropColumn(table, column);
                break;
            }
            case TDefOp::FillTable:
            case TDefOp::ConvertTable:
            case TDefOp::CreateView:
            case TDefOp::DropView: {
                const auto name = Text();
                if (skip) break;
                if (op == TDefOp::FillTable)
                    Target.FillTable(name);
                else if (op == TDefOp::ConvertTable)
                    Target.ConvertTable(name);
                else if (op == TDefOp::CreateView)
                    Target.CreateView(name);
                else
                    Target.DropView(name);
                break;
            }
            case TDefOp::SetStepOption: {
                const int value = Number();
                if (!skip) Target.SetStepOption(value);
                break;
            }
            case TDefOp::AfterSystemTableCreated:
                if (!skip) Target.AfterSystemTableCreated();
                break;
            case TDefOp::AfterSystemTableCheck:
                if (!skip) Target.AfterSystemTableCheck();
                break;
            // Reached when the code matches no known operation. A new TDefOp needs a case here
            // that reads exactly the arguments its data holds.
            default:
                Malformed();
            }
        }
    }

private:
    // Reports the step and the token index. When Take finds a wrong tag, that is the offending
    // token; when an operation or column code is rejected, Take has already advanced, so the index
    // is one higher.
    [[noreturn]] void Malformed() const {
        throw EScript::CreateCodeText(errScrScript,
                                      "Step = " + std::to_string(FStep) + ", token " + std::to_string(FPos));
    }

    // The single place where a token of a required kind is consumed. The length is tested before
    // the tag, so a step that ends in the middle of a call throws instead of reading past the
    // span.
    const TDefToken& Take(TDefTag Tag) {
        if (FPos >= FTokens.size() || FTokens[FPos].Tag != Tag)
            Malformed();
        return FTokens[FPos++];
    }

    std::string_view Text() { return Take(TDefTag::Text).Text; }
    int Number() { return Take(TDefTag::Number).Number; }

    TFldDf Column() {
        const std::uint16_t code = Take(TDefTag::Column).Code;
        // The code is range checked before the cast, so a target never receives a TFldDf at or
        // beyond FldDfCount.
        if (code >= FldDfCount)
            Malformed();
        return static_cast<TFldDf>(code);
    }

    // Collects columns up to the end token: two column tokens and an end token give a list of two,
    // an end token alone gives an empty one. A different tag inside the list stops the loop and
    // makes Take throw. The returned span points into the slot's buffer and holds until that slot
    // is read again, so a target that keeps the list must copy it.
    TColumns Columns(int Slot) {
        auto& list = FColumns[Slot];
        list.clear();
        while (FPos < FTokens.size() && FTokens[FPos].Tag == TDefTag::Column)
            list.push_back(Column());
        Take(TDefTag::End);
        return list;
    }

    // Works like Columns, with text tokens. The buffer holds views, so the characters stay in the
    // token data and are not copied.
    TValues Values(int Slot) {
        auto& list = FValues[Slot];
        list.clear();
        while (FPos < FTokens.size() && FTokens[FPos].Tag == TDefTag::Text)
            list.push_back(Text());
        Take(TDefTag::End);
        return list;
    }

    TDefaults Defaults() {
        FDefaults.clear();
        for (;;) {
            // This loop looks at the token directly to tell three tags apart, so it needs its own
            // length check before indexing.
            if (FPos >= FTokens.size())
                Malformed();
            const TDefToken& token = FTokens[FPos];
            if (token.Tag == TDefTag::DefaultText)
                FDefaults.push_back({TColumnDefault::TKind::Text, token.Text, 0});
            else if (token.Tag == TDefTag::DefaultInteger)
                FDefaults.push_back({TColumnDefault::TKind::Integer, {}, token.Number});
            else if (token.Tag == TDefTag::DefaultCurrency)
                FDefaults.push_back({TColumnDefault::TKind::Currency, {}, token.Number});
            else
                break;
            // Only the three default tags get here. Another tag leaves the loop unconsumed, and
            // Take below accepts it only if it is the end token.
            ++FPos;
        }
        Take(TDefTag::End);
        return FDefaults;
    }

    int FStep = 0;
    std::span<const TDefToken> FTokens;
    std::size_t FPos = 0;
    // Sized for the operations with the most lists: three of columns, as in
    // CreateTableWithDefaults, and two of values, as in UpdateRows. Slot is not checked, so an
    // operation with more lists needs larger arrays.
    std::vector<TFldDf> FColumns[3];
    std::vector<std::string_view> FValues[2];
    std::vector<TColumnDefault> FDefaults;
};

// Steps 599 and 600 are stored apart from the versioned list and are tested first. An unknown
// number such as 549 or 597 yields an empty span, on which Run makes no call and raises no error.
std::span<const TDefToken> StepTokens(int Step) {
    if (Step == 599)
        return TableDefinitionTokens();
    if (Step == 600)
        return SeedRowTokens();
    for (const TDefStep& step : IncrementalDefinitionSteps())
        if (step.Version == Step)
            return step.Tokens;
    return {};
}

}  // namespace

void RunDefinitionStep(TDefinitionTarget& Target, int Step) {
    TStepWalker().Run(Target, Step, StepTokens(Step));
}

void RunDefinitionSteps(TDefinitionTarget& Target, int First, int Last) {
    // Shared by all steps so that the list buffers keep their capacity. Both ends are included,
    // and nothing runs when First is greater than Last.
    TStepWalker walker;
    for (int step = First; step <= Last; ++step)
        walker.Run(Target, step, StepTokens(step));
}
