#pragma once

#include "core/utils/json.h"

#include <QList>

// The list answers of the administration collections: one answer, no paging, confirmed by a
// flag of its own (`status` or `success`) being the JSON value true.
namespace FlaggedList {

// The object entries of `data`, in the server's order; entries that are not objects are left out
// and counted in `skipped`. A confirmed answer without `data` (or with null) is an empty list.
// Throws ListNotConfirmed when `flag` is not true and std::runtime_error when `data` is neither a
// list nor null, so that a holder keeps what it has.
QList<Json> objects(const Json &answer, const char *flag, qsizetype *skipped = nullptr);

} // namespace FlaggedList
