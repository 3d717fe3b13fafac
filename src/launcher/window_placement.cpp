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

// The rectangle is kept in the screen's own pixels, the ones the user saw: a run under another
// scale (QT_SCALE_FACTOR, a high-density screen) measures the window in units of that scale, and
// its size read back as units of 1 opened the next run at a fraction of it. A screen's corner
// stands at the same place in both measures.
qreal scaleOf(const ScreenInfo::Screen &screen) {
    return screen.scaleFactor > 0 ? screen.scaleFactor : 1.0;
}

QRect toPixels(const QRect &rect, const ScreenInfo::Screen &screen) {
    const qreal scale = scaleOf(screen);
    const QPoint corner = screen.frame.topLeft();
    const QPoint place = corner + (rect.topLeft() - corner) * scale;
    return QRect(place, (QSizeF(rect.size()) * scale).toSize());
}

QRect fromPixels(const QRect &rect, const ScreenInfo::Screen &screen) {
    const qreal scale = scaleOf(screen);
    const QPoint corner = screen.frame.topLeft();
    const QPoint place = corner + (rect.topLeft() - corner) / scale;
    return QRect(place, (QSizeF(rect.size()) / scale).toSize());
}

// The kept rectangle in this run's units, on the screen it fits wholly.
std::optional<QRect> fittingPlace(const QRect &pixels, const ScreenInfo &screens) {
    for (const ScreenInfo::Screen &screen : screens.screens()) {
        const QRect rect = fromPixels(pixels, screen);
        if (!rect.isEmpty() && screen.visibleFrame.contains(rect))
            return rect;
    }
    return std::nullopt;
}

// The screen the window mostly stands on, else the primary one.
ScreenInfo::Screen screenUnder(const QRect &rect, const ScreenInfo &screens) {
    for (const ScreenInfo::Screen &screen : screens.screens())
        if (screen.frame.contains(rect.center()))
            return screen;
    return screens.primaryScreen();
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
        const QRect shown = m_window->normalGeometry();
        if (!shown.isValid())
            return;
        const PluginRegistry &registry = PluginRegistry::instance();
        const QRect rect = toPixels(shown, screenUnder(shown, registry.screenInfo()));
        Preferences &preferences = registry.preferences();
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
    if (const std::optional<QRect> saved = savedGeometry(preferences))
        if (const std::optional<QRect> place = fittingPlace(*saved, screens))
            return *place;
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
