#pragma once

#include <QString>
#include <QWidget>

// The line under a choice field whose list could not be loaded: what failed, in red, and "Retry".
// Hidden until the list fails; the field keeps what it holds meanwhile.
//
// Object names: `<field>LoadFailure` for the line, `<field>Retry` for its button.
class ChoiceLoadFailure : public QWidget {
    Q_OBJECT
public:
    ChoiceLoadFailure(const QString &fieldName, const QString &text, QWidget *parent = nullptr);

    // Puts a hidden line under `field`, which already sits in its parent's layout: the two take
    // the field's place as one column. None when the field is in no layout.
    static ChoiceLoadFailure *attach(QWidget *field, const QString &text);

    void setFailed(bool failed);

signals:
    void retryClicked();
};
