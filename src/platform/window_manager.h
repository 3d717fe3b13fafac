#pragma once

#include <QString>

// The desktop window manager for the main window.
class WindowManager {
public:
    virtual ~WindowManager() = default;
    virtual void ensureInitialized() = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual void minimize() = 0;
    virtual void close() = 0;
};
