#pragma once
// TKelNewCiselnikMain, the lookup component of every code-list edit: it
// forwards each request to one of the two shared fronts and answers the
// neutral value without one. Destroying it never frees the front.

#include "CodeListLookup.h"

class TKelNewCiselnik;

class TKelNewCiselnikMain : public TCodeListLookup {
public:
    // On the first shared front.
    explicit TKelNewCiselnikMain(TComponent* AOwner);
    // On the second shared front.
    static TKelNewCiselnikMain* CreateSecondary(TComponent* AOwner);

    TKelNewCiselnik* Engine = nullptr;

    bool CreateBrowser(TCiselnik* Descriptor) override;
    void SetCaption(const std::string& Caption) override;
    void SetInitialValue(const std::string& Value) override;
    void Execute(TWinControl* Edit, Byte& NotFound, TCiselnikResult& Result, std::string& Code) override;
    // The ATMD of the picked row for the lists that carry one.
    std::string GetSelectedKey() override;
    int GetSelectedCardId() override;
    bool CloseBrowser() override;
    bool IsBrowserShown() override;
    void SetCurrentCode(const std::string& Code) override;
    bool LocateCode(const std::string& Value, bool Prefix, bool Flag, TCiselnik* Descriptor,
                    bool AltColumn) override;
    bool ModifyEntry(const std::string& Key, int Mode, TCiselnik* Descriptor, int Year, Byte Flag) override;
    std::string LookupValue(TCiselnik* Descriptor, const std::string& Key, const std::string& Column,
                            bool Flag) override;
    void SetYear(int Year) override;
    void SetCompany(int Company) override;
    void SetAddressSeries(const std::string& Series) override;
    void SetStockSeries(const std::string& Series) override;
    int GetYear() override;
    std::string GetAddressSeries() override;
    std::string GetStockSeries() override;
    void InvalidateList(TCiselnik* Descriptor) override;
    void OpenList(TCiselnik* Descriptor) override;
    int GetRecordCount(TCiselnik* Descriptor) override;
    std::string GetListCondition(TCiselnik* Descriptor) override;
    void ApplyConfiguredOptions(PIDG IDG, int IDM, TCiselnik* Descriptor, const std::string& KOP,
                                const std::string& RADA, int ROK, const std::string& DRE) override;
    void SetConfigContext(PIDG IDG, int IDM, const std::string& KOP, const std::string& RADA, int ROK,
                          const std::string& DRE) override;
    void CloseAllLists();

    // On the given front.
    TKelNewCiselnikMain(TComponent* AOwner, TKelNewCiselnik* Front);
};

// The maker of the lookups on the two shared fronts.
TCodeListLookupMaker KelNewCiselnikMaker();

// The program's start installs the code-list lookups once for both of their
// owners: the code-list edits and the grid columns make theirs with this
// maker, so that a column of a code-list kind reaches the shared fronts as
// an edit does; the value checks of the common library (units, yes/no
// flags, address series, addresses) ask the engine's cached lists. Removing
// takes both away and frees the fronts.
void InstallCodeListLookups();
void RemoveCodeListLookups();
