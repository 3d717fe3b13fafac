/*
 * Builds the main window around an empty host widget, whose layout has no margins, so that content
 * added to that layout can reach the edges of the central area.
 */
#include "launcher/main_window.h"

#include <QVBoxLayout>

const QString MainWindow::title = QStringLiteral("Kestrove - Car & Bike Workshop ERP");

MainWindow::MainWindow()
    : m_host(new QWidget(this)) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(title);
    resize(initialSize);
    const QRect frame = geometry();
    m_host->setObjectName(QStringLiteral("contentHost"));
    auto *layout = new QVBoxLayout(m_host);
    layout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(m_host);
    // Installing content must not change the window's size or place.
    setGeometry(frame);
}
