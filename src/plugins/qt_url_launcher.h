#pragma once

#include "platform/url_launcher.h"

// Opens only web addresses (http and https) in the external browser.
class QtUrlLauncher : public UrlLauncher {
public:
    static bool isWebAddress(const QUrl &url);
    QCoro::Task<bool> canLaunch(QUrl url) override;
    QCoro::Task<bool> launch(QUrl url) override;
};
