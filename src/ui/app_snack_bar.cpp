#include "ui/app_snack_bar.h"

#include "ui/app_icon.h"
#include "ui/snack_bar_host.h"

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
        return QColor(0xFFDC3545);
    case Type::Success:
        return QColor(0xFF44CB7F);
    case Type::Info:
        break;
    }
    return QColor(0xFF1E293B);
}

void AppSnackBar::show(QWidget *context, const QString &message, bool isError, bool isSuccess) {
    show(context, message, typeFor(isError, isSuccess));
}

void AppSnackBar::show(QWidget *context, const QString &message, Type type) {
    SnackBarHost *host = SnackBarHost::of(context);
    if (!host)
        return;
    SnackBarOptions options;
    options.text = message;
    options.background = colorFor(type);
    options.foreground = Qt::white;
    options.durationMs = durationMs;
    options.icon = AppIcon::icon(iconNameFor(type), Qt::white, iconSize);
    options.iconSize = iconSize;
    options.radius = 30;
    options.shadow = true;
    options.fontPixelSize = 13.5;
    options.semiBold = true;
    options.padding = QMargins(20, 12, 20, 12);
    options.spacing = 10;
    host->show(std::move(options));
}
