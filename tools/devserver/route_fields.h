#pragma once

#include "request_body.h"

#include <QStringList>

// The fields every create and update route of the backend keeps, each with its kind: one row per
// route, in one table, so that every write is judged alike (request_body.h, `judgeBody`) before
// its handler sees it. A new route's row names the keys the program sends it and the keys of its
// records.
//
// The fields of the route `segments` (a path under /api/v1, split) names; none for a path that no
// create or update reaches.
const KnownFields *knownFieldsOf(const QStringList &segments);
