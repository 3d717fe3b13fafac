/*
 * Passes each request on to the window, and does nothing when there is none.
 */
#include "plugins/qt_window_manager.h"

QtWindowManager::QtWindowManager(QWidget *window)
    : m_window(window) {}

void QtWindowManager::ensureInitialized() {
    // A window already visible is left alone, so repeated calls do no harm.
    if (m_window && !m_window->isVisible())
        m_window->show();
}

void QtWindowManager::setTitle(const QString &title) {
    if (m_window)
        m_window->setWindowTitle(title);
}

void QtWindowManager::minimize() {
    if (m_window)
        m_window->showMinimized();
}

void QtWindowManager::close() {
    if (m_window)
        m_window->close();
}
