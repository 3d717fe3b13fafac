#pragma once

#include <QCoroTask>
#include <QUrl>

// Opens web addresses in the external browser.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual QCoro::Task<bool> canLaunch(QUrl url) = 0;
    virtual QCoro::Task<bool> launch(QUrl url) = 0;
};
