#pragma once

#include <QString>

// The one name the program calls itself by (window bar, exit questions, help). The garage's own
// name, printed on its documents, is a setting, not this.
namespace AppName {
inline const QString name = QStringLiteral("Kestrove");
} // namespace AppName
