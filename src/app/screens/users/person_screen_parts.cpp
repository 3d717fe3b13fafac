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
    if (lower == QLatin1String("m"))
        return QStringLiteral("Male");
    if (lower == QLatin1String("f"))
        return QStringLiteral("Female");
    return *gender;
}

} // namespace PersonUi
