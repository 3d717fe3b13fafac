#pragma once

// The records the benchmarks serve, in the shapes and sizes the development backend sends: each
// list benchmark's own, and the scale benchmark's for every list type.

#include "core/utils/json.h"

#include <QString>

namespace BenchRecords {

QString customerName(int i);
Json customers(int count);
Json vehicles(int count);
Json jobCards(int count);
Json gatePasses(int count);
Json products(int count);
Json purchases(int count);
Json partSales(int count);
Json vehicleSales(int count);
Json taxRecords(int count);
// The administration lists: 0 custom fields, 1 notes, 2 branches, 3 e-mail templates.
Json adminRecords(int list, int count);
Json invoices(int count);
Json quotations(int count);

} // namespace BenchRecords
