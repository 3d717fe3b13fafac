#pragma once

#include <QString>

class AppDropdown;
class AppTextField;
class ChoiceLoadFailure;
class QLabel;
class QToolButton;
class QWidget;

// The small pieces the service form lays out its own way: named fields and pickers, a labelled
// box, a picker with a "+" beside it, a heading, a list's failure line.
struct ServiceFormParts {
    static AppTextField *field(const QString &name, const QString &label, QWidget *parent);
    static AppDropdown *picker(const QString &name, const QString &label, QWidget *parent);
    // A labelled box holding `content` (for inputs that are not form fields).
    static QWidget *labelled(const QString &label, QWidget *content, QWidget *parent);
    // A picker with a "+" beside it.
    static QWidget *withAdd(AppDropdown *picker, QToolButton *add, QWidget *parent);
    static QLabel *heading(const QString &text, QWidget *parent);
    // The failure line of `picker`'s list, named after the picker; under the picker and its "+"
    // when `withAdd`, so that the "+" stays level with the picker's box.
    static ChoiceLoadFailure *failureLine(AppDropdown *picker, bool withAdd, const QString &text);
};
