/*
 * Fans the notices of one query out to the registered clients. The constructor fills a link record
 * with handlers, SetQuery attaches that record to a query, and a notice then runs through Relay,
 * which calls the matching handler of each client that has set one. A client handler may detach
 * clients or free the data source itself, so the loop works on a copy of the list and a shared
 * alive flag. The query is not owned: Notification forgets it when it is freed first.
 */
#include "CGDataS.h"

#include "CQueryZ.h"

#include <algorithm>
#include <memory>

TGuptaDataSource::TGuptaDataSource(TComponent* AOwner) : TComponent(AOwner) {
    // The handlers capture this, so the record has to leave the query before this object ends; the
    // destructor does that.
    QueryLink.RowFetched = [this] { RelayRowFetched(); };
    QueryLink.ColumnsDescribed = [this] { RelayColumnsDescribed(); };
    QueryLink.StateChanged = [this] {
        Relay([this](TDataSourceLinkRec& c) {
            if (c.StateChanged)
                c.StateChanged(this);
        });
    };
    QueryLink.ClearValues = [this] { RelayClearValues(); };
    QueryLink.RowRefreshed = [this](int Row) {
        Relay([this, Row](TDataSourceLinkRec& c) {
            if (c.RowRefreshed)
                c.RowRefreshed(this, Row);
        });
    };
    QueryLink.RowAdded = [this] {
        Relay([this](TDataSourceLinkRec& c) {
            if (c.RowAdded)
                c.RowAdded(this);
        });
    };
    QueryLink.CollectValues = [this] {
        Relay([this](TDataSourceLinkRec& c) {
            if (c.CollectValues)
                c.CollectValues(this);
        });
    };
}

TGuptaDataSource::~TGuptaDataSource() {
    // Marked before its parts go: the grids and controls bound to it, told
    // of its end once they are gone, see it and call nothing in it.
    Destroying();
    *FAlive = false;
    if (FQuery) {
        FQuery->RemoveLink(&QueryLink);
        FQuery->RemoveFreeNotification(this);
        FQuery = nullptr;
    }
    Clients.clear();
}

template <class F>
void TGuptaDataSource::Relay(F call) {
    const std::vector<TDataSourceLinkRec*> clients = Clients;
    // The local copy keeps the flag readable after a client has freed this object, when FAlive
    // itself is gone.
    const std::shared_ptr<bool> alive = FAlive;
    for (TDataSourceLinkRec* client : clients) {
        if (!*alive)
            return;
        // A client may leave while another one is called.
        if (std::find(Clients.begin(), Clients.end(), client) == Clients.end())
            continue;
        call(*client);
    }
}

void TGuptaDataSource::RelayRowFetched() {
    const std::shared_ptr<bool> alive = FAlive;
    Relay([this](TDataSourceLinkRec& c) {
        if (c.RowFetched)
            c.RowFetched(this);
    });
    // Runs after the clients, and the flag is tested before the member OnRowFetched is touched.
    if (*alive && OnRowFetched)
        OnRowFetched(this);
}

void TGuptaDataSource::RelayColumnsDescribed() {
    Relay([this](TDataSourceLinkRec& c) {
        if (c.ColumnsDescribed)
            c.ColumnsDescribed(this);
    });
}

void TGuptaDataSource::RelayClearValues() {
    Relay([this](TDataSourceLinkRec& c) {
        if (c.ClearValues)
            c.ClearValues(this);
    });
}

// Setting the same query again leaves the record registered once, as it is removed first, and
// repeats the notices. Null only detaches; the clients are sent nothing.
void TGuptaDataSource::SetQuery(TGuptaQueryZakl* NewQuery) {
    if (FQuery) {
        FQuery->RemoveLink(&QueryLink);
        if (FQuery != NewQuery)
            FQuery->RemoveFreeNotification(this);
    }
    if (NewQuery)
        NewQuery->AddLink(&QueryLink);
    FQuery = NewQuery;
    if (NewQuery && NewQuery->Active) {
        RelayColumnsDescribed();
        if (NewQuery->WorkStatus != wsInsert)
            RelayRowFetched();
        else
            RelayClearValues();
    }
    if (NewQuery)
        NewQuery->FreeNotification(this);
}

void TGuptaDataSource::AddLink(TDataSourceLinkRec* Link) {
    if (Link)
        Clients.push_back(Link);
}

void TGuptaDataSource::RemoveLink(TDataSourceLinkRec* Link) {
    auto it = std::find(Clients.begin(), Clients.end(), Link);
    if (it != Clients.end())
        Clients.erase(it);
}

void TGuptaDataSource::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The query is being freed: its list of links goes with it.
    if (Operation == opRemove && FQuery && AComponent == static_cast<TComponent*>(FQuery))
        FQuery = nullptr;
}
