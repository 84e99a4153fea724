#pragma once
// The warehouse function library: a stock card's membership in the price
// lists of its price group, the change notices of stock cards and of price
// list membership, and numbers shown in the display format of a grid column.
//
// Every compared or written value goes to the server as a bind variable.
// None of the routines commits: the caller's transaction decides.

#include <cstdint>
#include <string>

class TColumnsGrid;
class TGuptaQuery;

// The change notice of a stock card (pchKARS): Operation 0 a new card, 1 a
// changed card or cards (IDKA 0 for many); Text is the cursor name of the
// list query that caused the change (cut to 6 characters, RS to 2).
void NotifyCardChange(std::uint8_t Operation, const std::string& RS, int IDKA, const std::string& Text);
// The change notice of a card in a price list (pchKACN): Operation 0 added,
// 2 removed; IDCN -1 for all price lists, IDKA -1 for all cards.
void NotifyPriceListCardChange(std::uint8_t Operation, const std::string& RS, int IDCN, const std::string& Text,
                               int IDKA);

// The value in the display format of the grid's column of that name; empty
// for 0. EKel 24010 when the grid has no such column.
void FormatByColumnFormat(TColumnsGrid* Grid, const std::string& ColumnName, std::string& Result, double Value);

// Some price list of the series covers the price group.
bool IsGroupInPriceLists(const std::string& RS, const std::string& CNSK);
// After a new card: asks "Přidat kartu do ceníků, které obsahují skupinu
// "CNSK"?" when the group is in price lists, and on Yes adds the card.
void OfferAddKarToGroupPriceLists(const std::string& RS, const std::string& CNSK, int IDKA);
// After the card's group changed: the card leaves the price lists of the
// old group that do not cover the new one and joins those of the new group
// that did not cover the old one; a price list covering both keeps the
// card's row with its prices.
void MoveKarBetweenGroups(const std::string& RS, const std::string& OldCNSK, const std::string& NewCNSK, int IDKA);
// The card into (out of) every price list that covers the group.
void AddKarToGroupPriceLists(const std::string& RS, const std::string& CNSK, int IDKA);
void DelKarFromGroupPriceLists(const std::string& RS, const std::string& CNSK, int IDKA);

// One card into one price list: its row with FLVA and FLDP "N" and no
// prices. RS must have 2 characters and IDCN and IDKA be above 0, else the
// plain error "Chyba parametrů v uSklFnc.AddKarToCN". Query may be null: a
// work query of the routine's own then runs the statement.
void AddKarToCN(TGuptaQuery* Query, const std::string& RS, int IDCN, bool Notify, int IDKA);
// One card out of one price list, the price list stamped as changed. On the
// same query over many price lists the statement is prepared once.
void DelKarFromCN(TGuptaQuery* Query, const std::string& RS, int IDCN, bool Notify, int IDKA);

// The discount method that the discount rules of the series select for a
// card and a customer address: the rules of the card's price group, then of
// the address, then of the address's properties, kept only when their own
// address, property and group match; repeated methods count once, and two
// or more different ones are offered in the discount picker (Cancel leaves
// the first). False, MESL unchanged, when no rule applies. Every statement
// runs on Query.
bool FindDiscountMethod(TGuptaQuery& Query, const std::string& RS, const std::string& RA, std::string& MESL, int IDKA,
                        const std::string& AD);
