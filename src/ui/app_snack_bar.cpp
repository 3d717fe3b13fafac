/*
 * Turns a message and its kind into the options of a pill and hands them to the snack bar host
 * found for the calling widget. The flag form of show() reduces its two flags to a type first, so
 * both forms build the pill in one place.
 */
#include "ui/app_snack_bar.h"

#include "ui/app_icon.h"
#include "ui/snack_bar_host.h"
#include "ui/ui_theme.h"

namespace {

constexpr int iconSize = 18;

QString iconNameFor(AppSnackBar::Type type) {
    switch (type) {
    case AppSnackBar::Type::Error:
        return QStringLiteral("alert-circle");
    case AppSnackBar::Type::Success:
        return QStringLiteral("check-circle");
    case AppSnackBar::Type::Info:
        break;
    }
    // Info leaves the switch to land here, as would a value outside the enum, so there is always
    // an icon name to return.
    return QStringLiteral("info");
}

} // namespace

AppSnackBar::Type AppSnackBar::typeFor(bool isError, bool isSuccess) {
    if (isError)
        return Type::Error;
    return isSuccess ? Type::Success : Type::Info;
}

QColor AppSnackBar::colorFor(Type type) {
    switch (type) {
    case Type::Error:
        return UiTheme::error;
    case Type::Success:
        return UiTheme::success;
    case Type::Info:
        break;
    }
    return UiTheme::snackInfo;
}

void AppSnackBar::show(QWidget *context, const QString &message, bool isError, bool isSuccess) {
    show(context, message, typeFor(isError, isSuccess));
}

void AppSnackBar::show(QWidget *context, const QString &message, Type type) {
    SnackBarHost *host = SnackBarHost::of(context);
    // Without a host the message is dropped silently; the caller gets no result to tell.
    if (!host)
        return;
    SnackBarOptions options;
    options.text = message;
    options.background = colorFor(type);
    options.foreground = UiTheme::white;
    options.durationMs = durationMs;
    options.icon = AppIcon::icon(iconNameFor(type), UiTheme::white, iconSize);
    // The same constant sizes the drawn icon and its place in the pill; change both together.
    options.iconSize = iconSize;
    options.radius = 30;
    options.shadow = true;
    options.fontPixelSize = 13.5;
    options.semiBold = true;
    options.padding = QMargins(20, 12, 20, 12);
    options.spacing = 10;
    host->show(std::move(options));
}
