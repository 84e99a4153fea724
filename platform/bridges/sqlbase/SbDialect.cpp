/*
 * Translates one SQLBase statement by rewriting its token list in place and emitting the result as
 * SQLite text. Run picks the command from the first word, then sends the shared tokens through a
 * fixed sequence of passes that also fill the shared result with parameters, tables and flags.
 * COMMIT, ROLLBACK, LOAD and UNLOAD leave before those passes, so their sql stays empty. A pass
 * may insert or erase tokens, so an index found before such a change cannot be relied on after it.
 */
#include "SbDialect.h"

#include "SbDialect_p.h"
#include "SbText.h"

#include <algorithm>
#include <map>

namespace sb {
namespace dialect {

// The name takes over the blank and the source offset of SYSADM, so SYSADM.T is spaced and
// reported as starting where the qualifier did. After the erase i stays put, because the name now
// stands at i.
void Translator::StripQualifiers() {
    for (std::size_t i = 0; i + 1 < t_.size();) {
        if (IsKw(t_, i, "SYSADM") && IsOp(t_, i + 1, ".") && i + 2 < t_.size()) {
            t_[i + 2].space = t_[i].space;
            t_[i + 2].src = t_[i].src;
            t_.erase(t_.begin() + static_cast<long>(i), t_.begin() + static_cast<long>(i) + 2);
        } else {
            ++i;
        }
    }
}

Translation Translator::Run() {
    // Nothing but blanks, comments and ";" marks: an empty statement.
    if (std::all_of(t_.begin(), t_.end(), [](const Token& tok) { return tok.kind == Tk::Op && tok.text == ";"; }))
        Fail("prázdný příkaz", 0);
    StripQualifiers();
    // A reference into t_: the qualifiers must be gone before it is taken, and it is read for the
    // last time before the passes below change the tokens.
    const std::string& first = t_[0].up;
    static const std::map<std::string, Command> commands = {
        {"SELECT", Command::Select}, {"INSERT", Command::Insert},     {"UPDATE", Command::Update},
        {"DELETE", Command::Delete}, {"CREATE", Command::Create},     {"DROP", Command::Drop},
        {"COMMIT", Command::Commit}, {"ROLLBACK", Command::Rollback}, {"LOAD", Command::Load},
        {"UNLOAD", Command::Unload}, {"WITH", Command::Select},       {"ALTER", Command::Create}};
    auto found = commands.find(first);
    r_.command = found == commands.end() ? Command::Other : found->second;
    r_.setting = first == "PRAGMA";
    switch (r_.command) {
    case Command::Commit:
    case Command::Rollback:
        return r_;
    case Command::Load:
    case Command::Unload:
        LoadUnloadStatement(r_.command == Command::Load);
        return r_;
    default:
        break;
    }
    // ALTER is mapped to Create, so both skip the query passes and CONSTRAINT stays a keyword in
    // their definitions.
    if (r_.command != Command::Create) {
        DateKeywords();
        // A catalogue column that SQLite reads as a keyword.
        for (Token& tok : t_)
            if (tok.kind == Tk::Ident && tok.up == "CONSTRAINT")
                tok = Make(Tk::QuotedIdent, "CONSTRAINT", tok.src, tok.space);
    }
    if (r_.command == Command::Select)
        SelectInto(0);
    Binds();
    Functions();
    if (r_.command != Command::Create)
        EmptyComparisons();
    if (r_.command != Command::Create && r_.command != Command::Insert)
        NullComparisons();
    switch (r_.command) {
    case Command::Select:
        Select(0);
        break;
    case Command::Update:
    case Command::Delete: {
        // The table name is token 1 in UPDATE T and DELETE T, token 2 in DELETE FROM T.
        std::size_t name = r_.command == Command::Update ? 1 : (IsKw(t_, 1, "FROM") ? 2 : 1);
        CollectTables(name, ClauseEnd(name));
        std::string q = tables_.empty() ? "" : (tables_.front().alias.empty() ? tables_.front().name : tables_.front().alias);
        std::size_t where = FindKw(t_, name, t_.size(), {"WHERE"});
        if (where < t_.size() && IsKw(t_, where + 1, "CURRENT") && IsKw(t_, where + 2, "OF") && where + 3 < t_.size()) {
            // The row the named cursor stands on, by its row number.
            BindRef ref;
            ref.currentOf = true;
            ref.name = t_[where + 3].up;
            // Pushed before the number is taken, as SQLite counts parameters from 1: after two
            // earlier ones this is ?3.
            r_.params.push_back(ref);
            std::string text = "rowid = ?" + std::to_string(r_.params.size());
            // Built before the erase, since it takes its offset from CURRENT, which goes together
            // with OF and the cursor name.
            Token tok = Opaque(text, t_[where + 1].src, true);
            t_.erase(t_.begin() + static_cast<long>(where) + 1, t_.begin() + static_cast<long>(where) + 4);
            t_.insert(t_.begin() + static_cast<long>(where) + 1, tok);
            r_.rowidCondition = true;
        } else if (where < t_.size() && !q.empty()) {
            RowIdConditions(where + 1, t_.size(), q);
        }
        break;
    }
    case Command::Insert: {
        if (IsKw(t_, 1, "INTO"))
            CollectTables(2, 3);
        std::size_t adjusting = FindKw(t_, 1, t_.size(), {"ADJUSTING"});
        if (adjusting < t_.size()) {
            if (adjusting + 1 >= t_.size() || t_[adjusting + 1].kind != Tk::Ident)
                Fail("ADJUSTING očekává název kurzoru", t_[adjusting].src);
            r_.adjustingCursor = t_[adjusting + 1].up;
            t_.erase(t_.begin() + static_cast<long>(adjusting), t_.end());
        }
        break;
    }
    case Command::Create:
        Create();
        break;
    default:
        break;
    }
    if (r_.command != Command::Create) {
        InnerTables();
        Divisions();
        Arithmetic();
        DecimalAggregates();
        StoreValues();
    }
    if (r_.command == Command::Select && IsKw(t_, 0, "SELECT"))
        Items(0);
    r_.sql = Emit(t_, 0, t_.size(), &r_.positions);
    return r_;
}

}  // namespace dialect

int Translation::SourcePosition(int sqlOffset) const {
    int result = 0;
    // The last pair at or before the offset wins, which needs the ascending order: with (0, 0),
    // (7, 12), (15, 20) offset 9 gives 12. An offset before the first pair gives 0.
    for (const auto& [out, in] : positions) {
        if (out > sqlOffset)
            break;
        result = in;
    }
    return result;
}

Translation TranslateSql(const std::string& cp1250, SchemaLookup& schema, bool rowNumbers) {
    dialect::Translator translator(cp1250, schema, rowNumbers);
    return translator.Run();
}

DateKind DateKindOfType(const std::string& declType) {
    std::string up = Upper(declType);
    while (!up.empty() && up.front() == ' ')
        up.erase(0, 1);
    // The longer names go first, because TIMESTAMP also begins with TIME and DATETIME with DATE.
    if (up.rfind("TIMESTAMP", 0) == 0 || up.rfind("DATETIME", 0) == 0)
        return DateKind::DateTime;
    if (up.rfind("DATE", 0) == 0)
        return DateKind::Date;
    if (up.rfind("TIME", 0) == 0)
        return DateKind::Time;
    return DateKind::None;
}

}  // namespace sb
