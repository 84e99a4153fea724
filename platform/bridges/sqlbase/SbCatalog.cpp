#include "SbCatalog.h"

#include "SbErrors.h"

#include <sqlite3.h>

namespace sb {

void CreateCatalogViews(sqlite3* db) {
    // Key names follow SQLite's foreign key ids: two keys of one table to parent FIRMA with ids 0
    // and 1 become FIRMA and FIRMA1, as the lowest id goes without a number.
    static const char* views[] = {
        "CREATE TEMP VIEW SYSTABLES AS SELECT upper(m.name) AS NAME, 'SYSADM' AS CREATOR, "
        "CASE m.type WHEN 'view' THEN 'V' ELSE 'T' END AS TYPE, "
        "(SELECT count(*) FROM pragma_table_info(m.name, 'main')) AS COLCOUNT, NULL AS REMARKS "
        "FROM main.sqlite_master m WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite_%'",

        "CREATE TEMP VIEW SYSCOLUMNS AS SELECT upper(p.name) AS NAME, upper(m.name) AS TBNAME, "
        "'SYSADM' AS TBCREATOR, p.cid + 1 AS COLNO, kel_typename(p.type) AS COLTYPE, "
        "kel_typelength(p.type) AS LENGTH, kel_typescale(p.type) AS SCALE, "
        "CASE WHEN p.\"notnull\" THEN 'N' ELSE 'Y' END AS NULLS, NULL AS REMARKS "
        "FROM main.sqlite_master m JOIN pragma_table_info(m.name, 'main') p "
        "WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite_%'",

        // A foreign key is named after its parent table (a number follows
        // when a table has several keys to one parent), as SQLBase names
        // keys declared without a name.
        "CREATE TEMP VIEW SYSFKCONSTRAINTS AS SELECT upper(m.name) AS NAME, 'SYSADM' AS CREATOR, "
        "upper(f.\"table\") || CASE WHEN f.id = (SELECT min(g.id) FROM pragma_foreign_key_list(m.name, 'main') g "
        "WHERE g.\"table\" = f.\"table\") THEN '' ELSE f.id END AS \"CONSTRAINT\", "
        "upper(f.\"from\") AS REFSCOLUMN, f.seq + 1 AS REFSCOLNO, 'SYSADM' AS REFDTBCREATOR, "
        "upper(f.\"table\") AS REFDTBNAME, upper(coalesce(f.\"to\", (SELECT p.name FROM "
        "pragma_table_info(f.\"table\", 'main') p WHERE p.pk = f.seq + 1))) AS REFDCOLUMN "
        "FROM main.sqlite_master m JOIN pragma_foreign_key_list(m.name, 'main') f WHERE m.type = 'table'",

        "CREATE TEMP VIEW SYSTABCONSTRAINTS AS "
        "SELECT k.NAME AS NAME, 'SYSADM' AS CREATOR, k.\"CONSTRAINT\" AS \"CONSTRAINT\", 'F' AS TYPE, "
        "CASE upper(f.on_delete) WHEN 'CASCADE' THEN 'C' WHEN 'SET NULL' THEN 'S' ELSE 'R' END AS DELETERULE "
        "FROM (SELECT DISTINCT NAME, \"CONSTRAINT\", REFDTBNAME FROM SYSFKCONSTRAINTS) k "
        "JOIN pragma_foreign_key_list(k.NAME, 'main') f ON upper(f.\"table\") = k.REFDTBNAME AND f.seq = 0 "
        "UNION ALL SELECT upper(m.name), 'SYSADM', 'PRIMARY', 'P', NULL FROM main.sqlite_master m "
        "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' "
        "AND EXISTS (SELECT 1 FROM pragma_table_info(m.name, 'main') p WHERE p.pk > 0)",
    };
    // Run this once per connection: there is no IF NOT EXISTS, so a second run fails on the first
    // name.
    for (const char* sql : views) {
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        // The first failure ends the loop by an exception; views made before it stay in the
        // connection.
        if (rc != SQLITE_OK)
            throw MapSqliteError(db, rc, StatementKind::Other);
    }
}

}  // namespace sb
