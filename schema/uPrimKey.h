#pragma once
// The primary-key catalogue: which columns form the key of a logical table,
// found by running the whole definition script against a recorder.

#include "definitions/uDefTarget.h"

#include <string>
#include <vector>

class TPrimaryKey : public TDefinitionTarget {
public:
    // Fills List with the key columns of Table, in key order. The caller clears
    // List and upper-cases Table; a table without a key leaves List as it was.
    // "OP" gives the single name "ROWID".
    void GetKeyColumns(std::vector<std::string>& List, const std::string& Table);
    // As GetKeyColumns for a caller that needs a key: List is replaced, and a
    // table without a key raises EScript 20137.
    void GetRequiredKeyColumns(std::vector<std::string>& List, const std::string& Table);

    // The key recorder: every key definition of the asked table replaces the list.
    void AddPrimaryKey(std::string_view Table, TColumns Columns) override;
    void AddForeignKey(std::string_view Table, std::string_view Parent, int Number, TColumns Columns,
                       int Rule) override;

    // The generated table definitions (step 599) and seed rows (step 600).
    void DefinitionPart1();
    void DefinitionPart2();

private:
    std::vector<std::string>* FKeyColumns = nullptr;
    std::string FTableName;
};
