/*
 * The destructor empties the owner's reference before it frees the dialog, so the owner's variable
 * never points to a form already being destroyed.
 */
#include "uDialogScope.h"

#include "ApplicationServices.h"

TDialogScope::~TDialogScope() {
    TForm* dialog = FDialog;
    FDialog = nullptr;
    if (dialog)
        ApplicationServices().Free(dialog);
}
