#pragma once

#include <QMainWindow>

// The program's one window. Its content area hosts whatever App installs into it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static const QString title;
    static constexpr QSize initialSize{1366, 768};

    MainWindow();
    QWidget *contentHost() const { return m_host; }

private:
    QWidget *m_host;
};
