#pragma once
// The system tables and the declarations of the server functions that the
// Firebird form of the SQL calls.

#include <array>
#include <string_view>

// LUMOXSYS, CFDXGRID, PRAVO.
const std::array<std::string_view, 3>& SystemTableNames();
// The fourteen "declare external function" statements, in order.
const std::array<std::string_view, 14>& ServerFunctionDeclarations();
