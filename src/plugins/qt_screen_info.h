/*
 * Asks Qt afresh at each call and keeps no screen itself.
 */
#pragma once

#include "platform/screen_info.h"

class QtScreenInfo : public ScreenInfo {
public:
    QList<Screen> screens() const override;
    Screen primaryScreen() const override;
};
