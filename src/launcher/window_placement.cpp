#include "launcher/window_placement.h"

#include "platform/plugin_registry.h"

#include <QApplication>
#include <QEvent>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <optional>

namespace {

std::optional<QRect> savedGeometry(const Preferences &preferences) {
    const std::optional<QVariant> value = preferences.value(WindowPlacement::geometryKey);
    if (!value)
        return std::nullopt;
    const QStringList parts = value->toStringList();
    if (parts.size() != 4)
        return std::nullopt;
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const QRect rect(numbers[0], numbers[1], numbers[2], numbers[3]);
    if (rect.width() <= 0 || rect.height() <= 0)
        return std::nullopt;
    return rect;
}

bool fitsSomeScreen(const QRect &rect, const ScreenInfo &screens) {
    for (const ScreenInfo::Screen &screen : screens.screens()) {
        if (screen.visibleFrame.contains(rect))
            return true;
    }
    return false;
}

int titleBarHeight() {
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

// Keeps the window's size and place when it closes, from its normal (not maximised) geometry.
class PlacementKeeper : public QObject {
public:
    explicit PlacementKeeper(QWidget *window)
        : QObject(window)
        , m_window(window) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_window && event->type() == QEvent::Close)
            keep();
        return false;
    }

private:
    void keep() {
        const QRect rect = m_window->normalGeometry();
        if (!rect.isValid())
            return;
        Preferences &preferences = PluginRegistry::instance().preferences();
        preferences.setValue(WindowPlacement::geometryKey,
                             QStringList{QString::number(rect.x()), QString::number(rect.y()),
                                         QString::number(rect.width()),
                                         QString::number(rect.height())});
        preferences.setValue(WindowPlacement::maximizedKey, m_window->isMaximized());
        preferences.flush();
    }

    QWidget *m_window;
};

} // namespace

QRect WindowPlacement::initialGeometry(const ScreenInfo &screens, const Preferences &preferences,
                                       QSize wanted, int titleBarHeight) {
    if (const std::optional<QRect> saved = savedGeometry(preferences);
        saved && fitsSomeScreen(*saved, screens))
        return *saved;
    const QRect available = screens.primaryScreen().visibleFrame;
    if (available.isEmpty())
        return QRect(QPoint(0, 0), wanted);
    // The title bar sits above the content: both together fit the available area.
    const QRect room = available.adjusted(0, titleBarHeight, 0, 0);
    const QSize size = wanted.boundedTo(room.size());
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(room.center());
    return rect;
}

void WindowPlacement::apply(QWidget *window, QSize wanted) {
    const PluginRegistry &registry = PluginRegistry::instance();
    window->setGeometry(
        initialGeometry(registry.screenInfo(), registry.preferences(), wanted, titleBarHeight()));
    const std::optional<QVariant> maximized = registry.preferences().value(maximizedKey);
    if (maximized && maximized->toBool())
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    new PlacementKeeper(window);
}
