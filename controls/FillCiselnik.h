#pragma once
// The code-list set-up by column kind: applies a kind's row of the set-up
// table to the descriptor of a code-list owner (a code-list edit or a grid
// column), creating the owner's lookup component on first use.

#include "ActionCode.h"

#include <string>

class TCiselnik;

// What both kinds of owner give the set-up.
class TCodeListOwner {
public:
    virtual ~TCodeListOwner() = default;
    // The owner's descriptor, made with the owner; the set-up never replaces it.
    virtual TCiselnik& Ciselnik() = 0;
    // True while the owner is in design state.
    virtual bool IsDesigning() const = 0;
    virtual bool HasLookup() const = 0;
    // Makes the owner's lookup component, owned by the owner, bound to the
    // first shared engine or, with Secondary, to the second, and keeps it
    // in the owner's slot.
    virtual void CreateLookup(bool Secondary) = 0;
};

// True when the table has a row for the kind (also acUnknown's, which resets
// the descriptor, and a row skipped on an owner in design state); false, with
// nothing changed, when it has none. The VAT-rate rows raise the
// configuration's error when no company variant is set, with Where, the
// order and the companion control not yet written.
bool FillCiselnikForActionCode(TCodeListOwner& Owner, TActionCode Kind);

// The source files a kind without a row of the set-up table has to be
// entered in, one to a line.
std::string CodeListSetupSourceFiles();
// The information box of a kind the dictionaries or the set-up table lack:
// "Hodnota <OwnerName>.ActionCode  - nenalezena !", then the files.
void TellKindNotFound(const std::string& OwnerName, const std::string& SourceFiles);
