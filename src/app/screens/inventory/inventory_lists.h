#pragma once

// What the inventory's list pages share: each follows one of the holder's stores, loads through
// the holder (which clears its error first) and tells a failed delete by the holder's error.

#include "providers/inventory_provider.h"
#include "records/lists/record_list_page.h"

#include <QCoroTask>
#include <utility>

namespace InventoryLists {

template <class Record, class Store>
RecordListSource<InventoryProvider, Record> source(Store store,
                                                   QCoro::Task<> (InventoryProvider::*load)()) {
    auto source = RecordListSource<InventoryProvider, Record>::ofStore(std::move(store));
    source.load = [load](InventoryProvider &holder) { return (holder.*load)(); };
    source.error = [](const InventoryProvider &holder) { return holder.errorMessage(); };
    return source;
}

} // namespace InventoryLists
