#pragma once
// The country list: the table KDZETR read once, on the first lookup, and
// every later lookup answered from memory. A country is asked for by its
// two-letter, three-letter or three-digit code.

#include "Classes.h"

#include <memory>
#include <string>

class TGuptaQuery;
class TKelDatabase;
class TQueryMemOnly;

class TGetKDZETR : public TObject {
public:
    // Reads the whole table; errors of the read pass on.
    explicit TGetKDZETR(TComponent* AOwner);
    ~TGetKDZETR() override;
    TGetKDZETR(const TGetKDZETR&) = delete;
    TGetKDZETR& operator=(const TGetKDZETR&) = delete;

    // The form of an upper-case code: 0 empty or two letters, 1 three
    // letters, 2 three digits, 3 two characters not both letters. EKel
    // 21447 for four characters or more, 21448 for one, 21450 for three
    // that are neither letters nor digits.
    static int CodeKind(const std::string& Code);
    // The first row whose code of the kind's column equals the code, -1 for
    // none; EKel 21451 for a kind other than 0 to 2.
    int FindRow(const std::string& Code, int Kind);
    // The two-letter code of the country, empty when the table lacks it.
    std::string GetKDZE2C(const std::string& Code);

    bool FirstRowFetched = false;
    std::unique_ptr<TKelDatabase> Database;
    std::unique_ptr<TGuptaQuery> Query;
    std::unique_ptr<TQueryMemOnly> MemQuery;
};

// The process-wide list, none until the first lookup.
extern TGetKDZETR* CountryList;
// Creates CountryList when there is none; a failed read leaves none.
void EnsureCountryList();
// The two-letter code of a country typed in any of its three forms, in
// either case.
std::string CountryCode2C(const std::string& Code);
// Frees CountryList; the next lookup reads the table again.
void FreeCountryList();
