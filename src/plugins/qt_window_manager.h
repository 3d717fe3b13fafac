/*
 * Forwards window requests to a widget it does not own.
 */
#pragma once

#include "platform/window_manager.h"

#include <QPointer>
#include <QWidget>

class QtWindowManager : public WindowManager {
public:
    explicit QtWindowManager(QWidget *window);
    void ensureInitialized() override;
    void setTitle(const QString &title) override;
    void minimize() override;
    void close() override;

private:
    /* Turns null when the widget is destroyed, so test it before use. */
    QPointer<QWidget> m_window;
};
