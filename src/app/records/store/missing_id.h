#pragma once

#include <QString>

// A record the server sent without an id (null or blank) names no address a request could go to:
// it can be neither changed nor deleted. The store refuses such a write with these texts and sends
// nothing; the list pages say so before asking anything.
namespace MissingId {

inline bool of(const QString &id) {
    const QString trimmed = id.trimmed();
    return trimmed.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String("..");
}

inline QString deleteText() {
    return QStringLiteral("This record has no id, so it cannot be deleted.");
}

inline QString editText() {
    return QStringLiteral("This record has no id, so it cannot be edited.");
}

} // namespace MissingId
