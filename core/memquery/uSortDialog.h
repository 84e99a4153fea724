#pragma once
// The sort dialog as the window that owns a query reaches it: through two
// procedure variables that the window side of the program fills at start,
// so that the widget-free query layer knows the dialog only as a form.

#include <functional>
#include <string>
#include <vector>

class TComponent;
class TForm;
class TGuptaQuery;
class TObject;

// Rewrites the order text that the dialog completes and hands on.
using TAdjustOrderByEvent = std::function<void(TObject* Sender, std::string& OrderBy)>;

// Makes the dialog for a query and loads its stored order into OrderBy and
// SortInfo (the query's sOrderBy and sSortInfo). Columns are column-kind
// names without their "ac", at most 256; the five qualifiers address the
// stored order in the configuration.
using TCreateSortDialogProc = TForm* (*)(TComponent* Owner, TGuptaQuery* Query, const std::vector<std::string>& Columns,
                                         std::string& OrderBy, std::string& SortInfo, int Idm, const std::string& DE,
                                         int RR, const std::string& RD, const std::string& OP);
extern TCreateSortDialogProc CreateSortDialog;

// Installs the order hook on a dialog that CreateSortDialog made.
using TSetSortOrderHookProc = void (*)(TForm* Dialog, TAdjustOrderByEvent Hook);
extern TSetSortOrderHookProc SetSortOrderHook;
