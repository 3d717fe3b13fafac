/*
 * Keeps a page builder with optional settings and reads out the route's state, with defaults where
 * no settings were given.
 */
#include "ui/route.h"

#include "ui/navigator.h"

#include <QWidget>

Route::Route(RouteSettings settings, PageBuilder builder)
    : m_settings(std::move(settings))
    , m_builder(std::move(builder)) {}

Route::Route(PageBuilder builder)
    : m_builder(std::move(builder)) {}

Route::Route(Route &&) noexcept = default;
Route &Route::operator=(Route &&) noexcept = default;
Route::~Route() = default;

const RouteSettings &Route::settings() const {
    // Static, so that a route made without settings can still return a reference that stays valid;
    // arguments() relies on it too.
    static const RouteSettings none;
    return m_settings ? *m_settings : none;
}

QString Route::name() const {
    return m_settings ? m_settings->name : QString();
}

const std::any &Route::arguments() const {
    return settings().arguments;
}

QWidget *Route::page() const {
    return m_page;
}

Navigator *Route::navigator() const {
    return m_navigator;
}

bool Route::isCurrent() const {
    // A route without a navigator is never current.
    return m_navigator && m_navigator->currentRoute() == this;
}
