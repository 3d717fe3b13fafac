#pragma once

#include <QObject>

// Enter (either key) on a focused push or tool button presses it, as Space does: Qt presses a
// button on Enter only inside its own dialogs. Installed once for the whole program.
class EnterPressesButton : public QObject {
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
