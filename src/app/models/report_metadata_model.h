#pragma once

#include "core/utils/json.h"

#include <QList>

// The choices of the report filters, each item kept as it came. Every employee also gets
// `full_name`: its `name` and `lastname` joined by a blank and trimmed, "Unknown" when that is
// empty. A list that is not a list, or an item that is not an object, is left out.
class ReportMetadataModel {
public:
    QList<Json> employees;
    QList<Json> products;
    QList<Json> manufacturers;

    static ReportMetadataModel fromJson(const Json &data);
};
