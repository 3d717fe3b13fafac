#pragma once

#include "ui/completer.h"
#include "ui/route_settings.h"

#include <QPointer>
#include <QString>
#include <any>
#include <functional>
#include <optional>

class Navigator;
class QWidget;

// One entry of a navigator's stack: how to build its page, the settings it carries and, once
// shown, the page itself. A route without settings (a page pushed directly, or one that keeps its
// request to itself) has no name, so observers that follow names leave it out.
class Route {
public:
    // Builds the page under the given parent (the navigator), so that the page can look up its
    // navigator and state holders while it is being made.
    using PageBuilder = std::function<QWidget *(QWidget *parent)>;

    Route(RouteSettings settings, PageBuilder builder);
    explicit Route(PageBuilder builder);
    Route(Route &&) noexcept;
    Route &operator=(Route &&) noexcept;
    Route(const Route &) = delete;
    Route &operator=(const Route &) = delete;
    ~Route();

    bool hasSettings() const { return m_settings.has_value(); }
    // The settings, or empty ones for a route made without.
    const RouteSettings &settings() const;
    QString name() const;
    const std::any &arguments() const;

    // The page, once the route has been shown; null before and after it is gone.
    QWidget *page() const;
    Navigator *navigator() const;
    bool isCurrent() const;

private:
    friend class Navigator;

    std::optional<RouteSettings> m_settings;
    PageBuilder m_builder;
    QPointer<QWidget> m_page;
    QPointer<Navigator> m_navigator;
    Completer<std::any> m_result;
};
