#pragma once
// What a code-list edit asks of its lookup component: the front of one of
// the two shared code-list engines, with its browser window, its list
// operations and the entry editors behind it. The browser and the entry
// editors live above the controls, so the edit holds its lookup through this
// interface; the program's start installs the maker of the real ones
// (SetCodeListLookupMaker). Without a maker no edit gets a lookup, and every
// code-list step of the edits is skipped.

#include "Classes.h"
#include "CodeListResult.h"
#include "uCfgDef.h"

#include <functional>
#include <string>

class TCiselnik;
class TWinControl;

class TCodeListLookup : public TComponent {
public:
    using TComponent::TComponent;

    virtual bool CreateBrowser(TCiselnik* Descriptor) = 0;
    virtual void SetCaption(const std::string& Caption) = 0;
    virtual void SetInitialValue(const std::string& Value) = 0;
    // Shows the browser modally over Edit; NotFound is the search edit's
    // miss at the end, Code the picked key when Result is a pick.
    virtual void Execute(TWinControl* Edit, Byte& NotFound, TCiselnikResult& Result, std::string& Code) = 0;
    virtual std::string GetSelectedKey() = 0;
    virtual int GetSelectedCardId() = 0;
    virtual bool CloseBrowser() = 0;
    virtual bool IsBrowserShown() = 0;
    virtual void SetCurrentCode(const std::string& Code) = 0;

    // True when the value is in the list: a code that begins with it in
    // prefix mode, the code itself otherwise; AltColumn looks in the
    // descriptor's key column instead of the list's code column.
    virtual bool LocateCode(const std::string& Value, bool Prefix, bool Flag, TCiselnik* Descriptor,
                            bool AltColumn) = 0;
    // Runs the entry editor of the list; mode 4 is a new entry whose key is
    // Key. True when an entry was written.
    virtual bool ModifyEntry(const std::string& Key, int Mode, TCiselnik* Descriptor, int Year, Byte Flag) = 0;
    virtual std::string LookupValue(TCiselnik* Descriptor, const std::string& Key, const std::string& Column,
                                    bool Flag) = 0;

    virtual void SetYear(int Year) = 0;
    virtual void SetCompany(int Company) = 0;
    virtual void SetAddressSeries(const std::string& Series) = 0;
    virtual void SetStockSeries(const std::string& Series) = 0;
    virtual int GetYear() = 0;
    virtual std::string GetAddressSeries() = 0;
    virtual std::string GetStockSeries() = 0;

    virtual void InvalidateList(TCiselnik* Descriptor) = 0;
    virtual void OpenList(TCiselnik* Descriptor) = 0;
    // Rows of the opened list; -1 without an engine.
    virtual int GetRecordCount(TCiselnik* Descriptor) = 0;
    // The configured extra condition of the list.
    virtual std::string GetListCondition(TCiselnik* Descriptor) = 0;
    // Sets the descriptor's AutoOpen and OpenOnEnter from the configured options.
    virtual void ApplyConfiguredOptions(PIDG IDG, int IDM, TCiselnik* Descriptor, const std::string& KOP,
                                        const std::string& RADA, int ROK, const std::string& DRE) = 0;
    virtual void SetConfigContext(PIDG IDG, int IDM, const std::string& KOP, const std::string& RADA, int ROK,
                                  const std::string& DRE) = 0;
};

// Makes the lookup component of an edit, owned by Owner, on the first shared
// engine or, with Secondary, on the second.
using TCodeListLookupMaker = std::function<TCodeListLookup*(TComponent* Owner, bool Secondary)>;
// Installed by the program's start (tests install a stand-in); empty: none.
void SetCodeListLookupMaker(TCodeListLookupMaker Maker);
const TCodeListLookupMaker& CodeListLookupMaker();
