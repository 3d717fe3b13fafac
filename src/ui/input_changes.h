#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <utility>

class QWidget;

// Whether the user changed anything in a form. Each input the user reaches (by focus, a press or
// a key) is remembered with the value it held then, before the user's change; the form has
// changes when one of them now holds another value or has gone (a line taken away). Values the
// program fills in before the user reaches an input (an edit form's record) are not changes.
// Inputs: the form fields of this layer, line and text edits, combo and spin boxes, check boxes.
class InputChanges : public QObject {
    Q_OBJECT
public:
    // Watches the inputs inside `form` for as long as both live.
    explicit InputChanges(QWidget *form);
    ~InputChanges() override;

    bool changed() const;
    // What the inputs hold now counts as unchanged (sent in a save that may have been made): only
    // a change after this one is a change.
    void settle();

    // The value an input shows, as text; none for a widget that is no input.
    static std::optional<QString> valueOf(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reached(QWidget *widget);

    QPointer<QWidget> m_form;
    QList<std::pair<QPointer<QWidget>, QString>> m_reached;
};
