#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// One row of the business hours or holidays table: its three texts and its id. Only a row whose id
// is a whole number can be deleted.
struct HoursEntry {
    QString id;
    std::optional<qint64> wholeId;
    QString first;
    QString second;
    QString third;

    // The entries of `list` (objects only) read under the three keys.
    static QList<HoursEntry> listOf(const Json &hours, const char *list,
                                    const std::array<const char *, 3> &keys);
    // The hours section's two tables: by day ("day", "from", "to") and the holidays ("date",
    // "title", "description").
    static QList<HoursEntry> businessHoursOf(const Json &hours);
    static QList<HoursEntry> holidaysOf(const Json &hours);
};
