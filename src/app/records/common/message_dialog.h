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
// button's name. The text never breaks a line inside a hyphenated word: a number such as
// "INV-JC-0007" stays whole (`keptWhole`).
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

    // The text with a word joiner (U+2060, invisible) after every hyphen between two letters or
    // digits: a wrapped line may break after a hyphen, and would part a record's number there.
    static QString keptWhole(const QString &text);
};
