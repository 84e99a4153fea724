#pragma once
// TGuptaDataSource links a query to the grid and the data-bound controls:
// it registers its own link record with the query and relays every notice to
// its clients' records, with itself as Sender.

#include "Classes.h"
#include "uQueryDf.h"

#include <functional>
#include <memory>
#include <vector>

class TGuptaQueryZakl;
class TGuptaDataSource;

using TRowFetched = std::function<void(TGuptaDataSource* sender)>;

class TGuptaDataSource : public TComponent {
public:
    explicit TGuptaDataSource(TComponent* AOwner);
    ~TGuptaDataSource() override;

    // Linking a query with an open result brings the clients up to date:
    // columns first, then the current row (empty values during an insert).
    void SetQuery(TGuptaQueryZakl* NewQuery);
    TGuptaQueryZakl* Query() const { return FQuery; }
    // The records belong to the clients.
    void AddLink(TDataSourceLinkRec* Link);
    void RemoveLink(TDataSourceLinkRec* Link);

    TRowFetched OnRowFetched;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    template <class F>
    void Relay(F call);
    void RelayRowFetched();
    void RelayColumnsDescribed();
    void RelayClearValues();

    TGuptaQueryZakl* FQuery = nullptr;
    std::vector<TDataSourceLinkRec*> Clients;
    TQueryLinkRec QueryLink;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
