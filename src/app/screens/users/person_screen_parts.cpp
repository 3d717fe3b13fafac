/*
 * Turns a stored gender value into the word to show: missing values first, then the digit codes,
 * then the spelled forms.
 */
#include "screens/users/person_screen_parts.h"

namespace PersonUi {

QString formatGender(const std::optional<QString> &gender) {
    if (!gender || gender->isEmpty())
        return QStringLiteral("-");
    if (*gender == QLatin1String("0"))
        return QStringLiteral("Male");
    if (*gender == QLatin1String("1"))
        return QStringLiteral("Female");
    if (*gender == QLatin1String("2"))
        return QStringLiteral("Other");
    const QString lower = gender->toLower();
    // Servers also store the words themselves, often lower-cased.
    if (lower == QLatin1String("m") || lower == QLatin1String("male"))
        return QStringLiteral("Male");
    if (lower == QLatin1String("f") || lower == QLatin1String("female"))
        return QStringLiteral("Female");
    if (lower == QLatin1String("other"))
        return QStringLiteral("Other");
    // The stored text is returned, not its lower-case copy, so an unknown value such as
    // "Non-Binary" keeps its capitals.
    return *gender;
}

} // namespace PersonUi
