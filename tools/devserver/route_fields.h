#pragma once

#include "request_body.h"

#include <QStringList>

// The routes that take a write, each with the fields it keeps and their kinds: one row per route,
// in one table, so that every write is judged alike (request_body.h, `judgeBody`) before its
// handler sees it, and a write to a path without a row is refused. A new route's row names the
// keys the program sends it and the keys of its records.
//
// One route that writes: its path under /api/v1 ("{id}" standing for any one segment) and the
// fields its creates and updates keep; none for an action that keeps nothing it is sent (the
// sample data).
struct WriteRoute {
    QString path;
    const KnownFields *fields = nullptr;
};

// Every route a POST, PUT or PATCH reaches, in the order they are matched: a write to any other
// path is answered 404 and stores nothing.
const QList<WriteRoute> &writeRoutes();

// The route `segments` (a path under /api/v1, split) names; none for a path that no write reaches.
const WriteRoute *writeRouteOf(const QStringList &segments);

// Every route as GET "/api/v1/dev/write-routes" lists it, for the backend's own tests: its path
// and its fields, each with its kind ("text", "number", "money", "flag", "list", "amounts",
// "object", "file", "any"), or null for an action.
Json writeRouteList();
