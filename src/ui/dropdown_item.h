#pragma once

#include <QMetaType>
#include <QString>

// One choice of a dropdown or suggestion list: the id that the program keeps and the text that
// the user sees.
struct DropdownItem {
    QString value;
    QString text;

    bool operator==(const DropdownItem &) const = default;
};
Q_DECLARE_METATYPE(DropdownItem)
