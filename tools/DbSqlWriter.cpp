/*
 * Turns a schema model into SQL text for one engine, company and year; it returns strings and runs
 * nothing. Table and view names pass through PhysicalName, so definitions, references, indexes,
 * views and inserts agree on them, while column names go through SqlIdentifier. CreateTable puts
 * the columns, keys and references into a single statement and looks parent tables up in the model
 * to find their key columns. Because a reference stands inside the child's CREATE TABLE, Firebird
 * needs the parent table to be created first.
 */
#include "DbSqlWriter.h"

#include "DbBuildErrors.h"
#include "KelErrors.h"
#include "uScrDf.h"

namespace {

// Upper-cases the names and keeps their order: {"de", "rd"} gives "DE, RD". An empty list gives an
// empty text, which is why CreateTable tests the key before it writes the constraint.
std::string Joined(const std::vector<std::string>& Names) {
    std::string text;
    for (const std::string& name : Names) {
        if (!text.empty())
            text += ", ";
        text += SqlIdentifier(name);
    }
    return text;
}

// A text default is one blank between quotes, not an empty string; the other kinds get the number
// 0.
std::string DefaultText(TColumnDefault::TKind Kind) {
    return Kind == TColumnDefault::TKind::Text ? "' '" : "0";
}

}  // namespace

std::string SqlIdentifier(const std::string& Name) {
    std::string upper = Name;
    // Only a to z are changed, by arithmetic instead of toupper, so the result does not depend on
    // the locale and bytes outside ASCII pass through as they are.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// The model is kept by reference and must outlive the writer, since CreateTable searches it for
// parent tables.
TSqlWriter::TSqlWriter(const TSchemaModel& Model, TSqlEngine Engine, int Company, int FullYear)
    : FModel(Model), FEngine(Engine), FCompany(Company), FFullYear(FullYear) {
    // Checks the company and the year once, with the names' own errors.
    MakePhysicalTableName("HVFA", FCompany, FFullYear);
}

std::string TSqlWriter::PhysicalName(const std::string& Logical) const {
    return MakePhysicalTableName(Logical, FCompany, FFullYear);
}

std::string TSqlWriter::ColumnType(const TColumnSpec& Column) const {
    const bool firebird = FEngine == TSqlEngine::Firebird;
    switch (Column.Type) {
    case TSqlType::Text: return "VARCHAR(" + std::to_string(Column.Width) + ")";
    case TSqlType::SmallInt: return "SMALLINT";
    case TSqlType::Integer: return "INTEGER";
    case TSqlType::Float: return "DOUBLE PRECISION";
    case TSqlType::Decimal: return "DECIMAL(15,2)";
    case TSqlType::Date: return "DATE";
    case TSqlType::Time: return "TIME";
    case TSqlType::Timestamp: return "TIMESTAMP";
    // The only type whose SQL differs between the engines.
    case TSqlType::LongText: return firebird ? "BLOB SUB_TYPE TEXT" : "LONG VARCHAR";
    }
    // Reached only when the type holds a value outside the cases above; the column then becomes a
    // text of the default width.
    return "VARCHAR(" + std::to_string(kDefaultTextWidth) + ")";
}

std::string TSqlWriter::ColumnDefinition(const TColumnSpec& Column) const {
    // Firebird wants DEFAULT before NOT NULL and COLLATE last; SQLite takes
    // either order.
    std::string text = SqlIdentifier(Column.Name) + " " + ColumnType(Column);
    // With a text default, NOT NULL and width 10, a Firebird column KDZV becomes "KDZV VARCHAR(10)
    // DEFAULT ' ' NOT NULL COLLATE PXW_CSY".
    if (Column.Default)
        text += " DEFAULT " + DefaultText(*Column.Default);
    if (Column.NotNull)
        text += " NOT NULL";
    if (FEngine == TSqlEngine::Firebird && Column.Type == TSqlType::Text)
        text += std::string(" COLLATE ") + kFirebirdCollation;
    return text;
}

std::string TSqlWriter::CreateTable(const TTableSpec& Table) const {
    const std::string name = PhysicalName(Table.Name);
    std::string sql = "CREATE TABLE " + name + " (";
    bool first = true;
    // Puts the comma before each part except the first, so columns and constraints can follow one
    // another without knowing which of them came before.
    auto add = [&](const std::string& part) {
        sql += first ? "" : ", ";
        sql += part;
        first = false;
    };
    for (const TColumnSpec& column : Table.Columns)
        add(ColumnDefinition(column));
    // A table whose model already has an IDROW column keeps its own; a second column of that name
    // would make the statement fail.
    if (FEngine == TSqlEngine::Firebird && !Table.FindColumn("IDROW"))
        add("IDROW COMPUTED BY (RDB$DB_KEY)");
    // Constraint names include the physical table name, because Firebird wants them unique in the
    // whole database and the same logical table may exist for several companies or years.
    if (!Table.Key.empty())
        add("CONSTRAINT PK_" + name + " PRIMARY KEY (" + Joined(Table.Key) + ")");
    for (const TReferenceSpec& reference : Table.References) {
        const TTableSpec* parent = FModel.FindTable(reference.Parent);
        // The reference points at the parent's primary key, column by column in key order. A
        // reference of two columns to a key of three is refused here, before any SQL for the table
        // is returned.
        if (!parent || parent->Key.size() != reference.Columns.size())
            throw EKel(errBuildScript, "reference " + std::to_string(reference.Number) + " of " + Table.Name +
                                           " to " + reference.Parent + " without a matching key");
        std::string part = "CONSTRAINT FK" + std::to_string(reference.Number) + "_" + name + " FOREIGN KEY (" +
                           Joined(reference.Columns) + ") REFERENCES " + PhysicalName(parent->Name) + " (" +
                           Joined(parent->Key) + ")";
        // Any other rule adds no clause and leaves the engine's default action on delete.
        if (reference.Rule == 1)
            part += " ON DELETE CASCADE";
        else if (reference.Rule == 2)
            part += " ON DELETE SET NULL";
        add(part);
    }
    return sql + ")";
}

// Index number 3 of a table ends in "_U3" when unique and in "_I3" otherwise, so a unique and a
// plain index may share a number.
std::string TSqlWriter::IndexName(const TTableSpec& Table, const TIndexSpec& Index) const {
    return PhysicalName(Table.Name) + (Index.Unique ? "_U" : "_I") + std::to_string(Index.Number);
}

std::vector<std::string> TSqlWriter::CreateIndexes(const TTableSpec& Table) const {
    std::vector<std::string> statements;
    for (const TIndexSpec& index : Table.Indexes) {
        std::string sql = std::string("CREATE ") + (index.Unique ? "UNIQUE " : "");
        // Firebird orders a whole index one way; the script never mixes the
        // orders within one index.
        const bool descending = !index.Orders.empty() && index.Orders[0] == 'D';
        if (FEngine == TSqlEngine::Firebird && descending)
            sql += "DESCENDING ";
        sql += "INDEX " + IndexName(Table, index) + " ON " + PhysicalName(Table.Name) + " (";
        for (std::size_t i = 0; i < index.Columns.size(); ++i) {
            sql += (i ? ", " : "") + SqlIdentifier(index.Columns[i]);
            // SQLBase takes the order per column; columns beyond the end of Orders stay ascending.
            if (FEngine == TSqlEngine::SqlBase && i < index.Orders.size() && index.Orders[i] == 'D')
                sql += " DESC";
        }
        statements.push_back(sql + ")");
    }
    return statements;
}

std::string TSqlWriter::CreateView(const std::string& View) const {
    const std::string name = PhysicalName(View);
    if (View == "VDRDK_1") {
        // Every document series with its document kind, where it has one.
        const std::string series = PhysicalName("RD"), kinds = PhysicalName("DRDK");
        return "CREATE VIEW " + name + " (DRDK, DE, RD, NZRD, II) AS SELECT K.DRDK, S.DE, S.RD, S.NZRD, S.II FROM " +
               series + " S LEFT OUTER JOIN " + kinds + " K ON K.DE = S.DE AND K.RD = S.RD";
    }
    if (View == "VRVYDKAS1") {
        // The till's recapitulation: base and VAT of each receipt per VAT code and rate.
        return "CREATE VIEW " + name + " (RD, CSDK, KDDP, SZDP, ZDTU, DPTU) AS SELECT RD, CSDK, KDDP, SZDP, "
               "SUM(ZDTU), SUM(DPTU) FROM " + PhysicalName("RKAS") + " GROUP BY RD, CSDK, KDDP, SZDP";
    }
    throw EKel(errBuildScript, "CreateView " + View);
}

// Two columns give "VALUES (:1, :2)". The numbers follow the order of Columns, so the values must
// be bound in that same order.
std::string TSqlWriter::Insert(const std::string& Table, const std::vector<std::string>& Columns) const {
    std::string values;
    for (std::size_t i = 0; i < Columns.size(); ++i)
        values += (i ? ", :" : ":") + std::to_string(i + 1);
    return "INSERT INTO " + PhysicalName(Table) + " (" + Joined(Columns) + ") VALUES (" + values + ")";
}
