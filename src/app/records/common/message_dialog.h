#pragma once

#include "core/app_theme.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <any>

class QWidget;

// The content of the application's small dialogs (exit, logout, delete confirmations): a bold
// title, a wrapped text and a row of buttons at the right, each closing the dialog with its
// result. Object names for tests: the content's own name, "dialogTitle", "dialogText" and each
// button's name.
struct MessageDialog {
    struct Button {
        QString text;
        QString objectName;
        AppTheme::ButtonStyle style = AppTheme::ButtonStyle::Text;
        std::any result; // what the dialog closes with; empty for none (Cancel)
        QIcon icon = {};
    };

    QString objectName;
    QString title;
    QString text;
    QList<Button> buttons;
    int maximumWidth = 460;

    QWidget *build(QWidget *parent) const;
};
