#include "ui/snack_bar_host.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

SnackBarHost::SnackBarHost(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("snackBarHost"));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SnackBarHost::hideCurrent);
    window->installEventFilter(this);
}

SnackBarHost *SnackBarHost::of(QWidget *context) {
    if (!context)
        return nullptr;
    QWidget *window = context->window();
    if (auto *host = window->findChild<SnackBarHost *>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new SnackBarHost(window);
}

SnackBar *SnackBarHost::show(SnackBarOptions options) {
    hideCurrent();
    const int duration = options.durationMs;
    auto *bar = new SnackBar(std::move(options), m_window);
    m_current = bar;
    connect(bar, &SnackBar::actionTriggered, this, &SnackBarHost::hideCurrent);
    place();
    bar->show();
    bar->raise();
    if (duration > 0)
        m_timer->start(duration);
    return bar;
}

void SnackBarHost::hideCurrent() {
    m_timer->stop();
    if (SnackBar *bar = m_current) {
        m_current = nullptr;
        bar->hide();
        bar->deleteLater();
    }
}

void SnackBarHost::raiseBar() {
    if (m_current)
        m_current->raise();
}

void SnackBarHost::place() {
    SnackBar *bar = m_current;
    if (!bar)
        return;
    const QSize size = bar->sizeForMaxWidth(qMax(0, m_window->width() - 2 * sideMargin));
    bar->setGeometry((m_window->width() - size.width()) / 2,
                     m_window->height() - bottomMargin - size.height(), size.width(),
                     size.height());
}

bool SnackBarHost::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && event->type() == QEvent::Resize)
        place();
    // Content added to the window later would stack above the bar.
    if (watched == m_window && event->type() == QEvent::ChildAdded && m_current)
        QMetaObject::invokeMethod(this, &SnackBarHost::raiseBar, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void showSnackBar(QWidget *context, const QString &text, const QColor &background, int durationMs) {
    SnackBarHost *host = SnackBarHost::of(context);
    if (!host)
        return;
    SnackBarOptions options;
    options.text = text;
    options.background = background;
    options.durationMs = durationMs;
    host->show(std::move(options));
}
