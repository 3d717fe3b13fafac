#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// A painted control that is not a button (a tile, a header's chevron) taken into the Tab chain:
// Enter or Space on it does what a tap does, and its accessible name says what that is. The
// window's focus ring shows around it like around a button.
class PressableByKeys : public QObject {
    Q_OBJECT
public:
    static void make(QWidget *widget, const QString &name, std::function<void()> press);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PressableByKeys(QWidget *widget, std::function<void()> press);

    std::function<void()> m_press;
};
