#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QScrollArea;
class QWidget;

// The keyboard of a form. Tab and Shift+Tab walk its controls in the order they show: down the
// form as it is laid out, left to right along a row, a column's controls before the next
// column's; parts set as trailing (a top bar's close button) come after everything else. Enter
// on a one-line field, a dropdown or a check box presses the form's submit button, as its click
// would; a multi-line field keeps Enter for its new line, and an open pop-up (a list, a
// calendar) takes it first. The order is worked out again before each Tab, so rows a form adds
// later take their places. The control Tab lands on is scrolled wholly into view, with its label
// and error line and room for its focus ring.
class FormKeyboard : public QObject {
    Q_OBJECT
public:
    // Watches `form`; the object is its child.
    static FormKeyboard *install(QWidget *form, QAbstractButton *submit);

    void setSubmit(QAbstractButton *submit) { m_submit = submit; }
    QAbstractButton *submit() const { return m_submit; }
    void addTrailing(QWidget *part);
    // A trailing part that comes before those added so far: a submit button laid out amid the
    // inputs (at the foot of one column) still comes after every input, before the close cross.
    void addTrailingFirst(QWidget *part);

    // The controls Tab reaches in `root`, in the order they show.
    static QList<QWidget *> stopsInOrder(QWidget *root, const QList<QWidget *> &trailing = {});
    // Puts Qt's focus chain of the form's controls into their order on screen.
    void applyOrder();
    // Scrolls every scroll area of the form that `control` sits in to show it whole, with its
    // label.
    void reveal(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FormKeyboard(QWidget *form, QAbstractButton *submit);
    bool submitByEnter();
    static void showWhole(QScrollArea *area, QWidget *shown);

    QPointer<QWidget> m_form;
    QPointer<QAbstractButton> m_submit;
    QList<QPointer<QWidget>> m_trailing;
};
