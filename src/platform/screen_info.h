#pragma once

#include <QList>
#include <QRect>

// Information about the displays, for placing and sizing the main window.
class ScreenInfo {
public:
    struct Screen {
        QRect frame;
        QRect visibleFrame;
        qreal scaleFactor = 1.0;
    };

    virtual ~ScreenInfo() = default;
    virtual QList<Screen> screens() const = 0;
    virtual Screen primaryScreen() const = 0;
};
