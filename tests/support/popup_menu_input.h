#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

// The shown entry of an open popup menu in `window` whose value is `value`, or null.
inline QAbstractButton *popupMenuEntry(QWidget *window, const QString &value) {
    for (auto *item : window->findChildren<QAbstractButton *>(QStringLiteral("popupMenuItem")))
        if (item->isVisible() && item->property("value").toString() == value)
            return item;
    return nullptr;
}
