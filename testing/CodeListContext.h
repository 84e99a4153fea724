#pragma once
// The code-list environment in the work context: a test program calls
// UseCodeListEnvironment() once from its start, and every work context then
// has a fresh environment with its company, year and series, the companies
// and years of the work database, and no environment once no context is left.

namespace testkit {

void UseCodeListEnvironment();

}  // namespace testkit
