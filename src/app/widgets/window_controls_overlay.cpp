/*
 * Slides a bar with the application's name and two window buttons over the page while the pointer
 * is at the window's top edge. An event filter on the application object reduces pointer moves,
 * enters and leaves to one shown-or-hidden state, and each change of it starts an animation whose
 * values place the bar. Until the window has painted once, pointer positions are only stored; an
 * event posted from that first paint then builds the bar and acts on the last position. The bar is
 * made on demand, so code here goes through ensureBar() or tests m_bar first.
 */
#include "widgets/window_controls_overlay.h"
#include "core/utils/log_categories.h"

#include "core/app_name.h"
#include "core/app_theme.h"
#include "platform/plugin_registry.h"
#include "ui/app_icon.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>

const QString WindowControlsOverlay::appName = AppName::name;

namespace {

// The type is registered once and kept: registerEventType() hands out a new number at each call,
// and customEvent() must compare with the number that was posted.
QEvent::Type firstFrameDoneEvent() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

const QColor kBarColour = AppTheme::withAlpha(AppTheme::primary, 0.95);

// The bar's translucent navy background (a style sheet would paint it opaque under the shadow).
class ControlsBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), kBarColour);
    }
};

QPushButton *controlButton(const QString &objectName, const QString &icon,
                           const QString &hoverBackground, QWidget *parent) {
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFixedSize(WindowControlsOverlay::buttonWidth, WindowControlsOverlay::barHeight);
    button->setIcon(AppIcon::icon(icon, AppTheme::white, 18));
    button->setIconSize(QSize(18, 18));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 0;"
                                         " background: transparent; padding: 0; }"
                                         " QPushButton:hover { background: %1; }")
                              .arg(hoverBackground));
    return button;
}

// The window manager is a set-up fault away from missing; a click must not take the program down.
template <typename Action> void askWindowManager(Action action, const char *what) {
    try {
        // The registry lookup stands inside the try as well, so a failing lookup and a failing
        // action both end in the log line.
        action(PluginRegistry::instance().windowManager());
    } catch (const std::exception &error) {
        qCDebug(lcShell).noquote()
            << QStringLiteral("Window manager could not %1: %2")
                   .arg(QLatin1String(what), QString::fromUtf8(error.what()));
    }
}

} // namespace

WindowControlsOverlay::WindowControlsOverlay(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_child(child) {
    setObjectName(QStringLiteral("windowControlsOverlay"));
    setLayoutDirection(Qt::LeftToRight);
    if (m_child && m_child->parentWidget() != this)
        m_child->setParent(this);

    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("hoverStrip"));
    // The strip only lends its geometry to pointerAt(); it receives no mouse events of its own.
    m_strip->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(slideDurationMs);
    m_slide->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setBarTop(value.toInt()); });
    // A slide stopped half-way does not emit finished, so this runs after a complete one, and
    // m_barVisible tells which way it went.
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        // A bar wholly above the window takes no room and no clicks.
        if (!m_barVisible && m_bar)
            m_bar->hide();
    });

    // Needs m_strip, which layOut() uses without a null test.
    layOut();
    if (qApp)
        qApp->installEventFilter(this);
}

WindowControlsOverlay::~WindowControlsOverlay() {
    if (qApp)
        qApp->removeEventFilter(this);
}

QWidget *WindowControlsOverlay::bar() {
    return ensureBar();
}

QPushButton *WindowControlsOverlay::minimizeButton() {
    ensureBar();
    return m_minimize;
}

QPushButton *WindowControlsOverlay::closeButton() {
    ensureBar();
    return m_close;
}

// Builds the bar on the first call and returns the same one afterwards. It comes out hidden at the
// current m_barTop, so asking for a button does not make the bar appear; setBarVisible() shows it.
QWidget *WindowControlsOverlay::ensureBar() {
    if (m_bar)
        return m_bar;
    auto *bar = new ControlsBar(this);
    bar->setObjectName(QStringLiteral("windowControlsBar"));
    bar->setFixedHeight(barHeight);

    auto *shadow = new QGraphicsDropShadowEffect(bar);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    shadow->setColor(AppTheme::shade(80));
    bar->setGraphicsEffect(shadow);

    auto *row = new QHBoxLayout(bar);
    // No margin at the right, top or bottom: the close button reaches the window's corner.
    row->setContentsMargins(16, 0, 0, 0);
    row->setSpacing(0);

    auto *title = new QLabel(appName, bar);
    title->setObjectName(QStringLiteral("windowControlsTitle"));
    QFont font = title->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    title->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(AppTheme::css(AppTheme::white)));
    row->addWidget(title);
    row->addStretch(1);

    m_minimize =
        controlButton(QStringLiteral("minimizeButton"), QStringLiteral("minus"),
                      AppTheme::css(AppTheme::withAlpha(AppTheme::white, 26 / 255.0)), bar);
    m_close = controlButton(QStringLiteral("closeButton"), QStringLiteral("x"),
                            AppTheme::css(AppTheme::closeHover), bar);
    row->addWidget(m_minimize);
    row->addWidget(m_close);

    connect(m_minimize, &QPushButton::clicked, this, [] {
        askWindowManager([](WindowManager &manager) { manager.minimize(); }, "minimise");
    });
    // Closing ends the program at once, without asking (unlike the exit commands of the pages).
    connect(m_close, &QPushButton::clicked, this,
            [] { askWindowManager([](WindowManager &manager) { manager.close(); }, "close"); });
    m_bar = bar;
    // An explicit hide() also keeps the bar from appearing along with the overlay if the overlay
    // is shown later.
    bar->hide();
    bar->setGeometry(0, m_barTop, width(), barHeight);
    bar->raise();
    return bar;
}

// Only observes: every case ends in the base class, which returns false, so the watched object
// still gets its event.
bool WindowControlsOverlay::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::Enter: {
        // Guards the cast to QSinglePointEvent below.
        if (!event->isSinglePointEvent())
            break;
        auto *widget = qobject_cast<QWidget *>(watched);
        // The filter sees the whole application: this drops objects that are no widgets and
        // widgets of other windows, such as dialogs.
        if (!widget || widget->window() != window())
            break;
        const QPoint position = static_cast<QSinglePointEvent *>(event)->globalPosition().toPoint();
        if (m_firstFrameDrawn) {
            m_pointerBeforeFirstFrame.reset();
            pointerAt(position);
        } else
            m_pointerBeforeFirstFrame = position;
        break;
    }
    case QEvent::Leave:
        // The window itself only sees a Leave when the pointer goes out of it altogether.
        if (watched == window()) {
            // A position from before the Leave is out of date; customEvent() then asks QCursor
            // instead.
            m_pointerBeforeFirstFrame.reset();
            setBarVisible(false);
        }
        break;
    case QEvent::Paint:
        // A window that opens under the pointer gets its page on screen first and the bar after:
        // the bar answers once everything queued while drawing that first frame is done.
        if (!m_firstFramePainted && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == window()) {
            // Set before posting, so that later paints do not post the event again.
            m_firstFramePainted = true;
            QCoreApplication::postEvent(this, new QEvent(firstFrameDoneEvent()),
                                        Qt::LowEventPriority);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void WindowControlsOverlay::customEvent(QEvent *event) {
    if (event->type() != firstFrameDoneEvent()) {
        QWidget::customEvent(event);
        return;
    }
    m_firstFrameDrawn = true;
    ensureBar();
    // A window mapped under a pointer that never moves may get no Enter at all from the platform:
    // where the pointer rests is then asked for once.
    const QPoint position = m_pointerBeforeFirstFrame ? *m_pointerBeforeFirstFrame : QCursor::pos();
    m_pointerBeforeFirstFrame.reset();
    if (rect().contains(mapFromGlobal(position)))
        pointerAt(position);
}

// Opening and keeping open use different areas. With a 3-pixel strip and a 40-pixel bar, a pointer
// at y = 10 leaves a hidden bar hidden, y = 2 opens it, y = 30 then keeps it, and y = 40 sends it
// away.
void WindowControlsOverlay::pointerAt(const QPoint &globalPosition) {
    const QPoint position = mapFromGlobal(globalPosition);
    const bool onStrip = m_strip->geometry().contains(position);
    // Where the bar stands once shown: a pointer that moves down from the edge while the bar
    // still slides in keeps it.
    const bool onBar = m_barVisible && QRect(0, 0, width(), barHeight).contains(position);
    setBarVisible(onStrip || onBar);
}

void WindowControlsOverlay::setBarVisible(bool visible) {
    // Pointer moves arrive here in a stream; without this return each one would restart the slide
    // and emit the signal again.
    if (visible == m_barVisible)
        return;
    m_barVisible = visible;
    if (visible) {
        ensureBar()->show();
        m_bar->raise();
    }
    m_slide->stop();
    // Starts from where the bar stands now. One sent away while at -15 slides from -15 to -40,
    // still over the full duration.
    m_slide->setStartValue(m_barTop);
    m_slide->setEndValue(visible ? 0 : -barHeight);
    m_slide->start();
    // Announces the new state as the slide begins; when hiding, the bar stays on screen until the
    // slide ends.
    emit barVisibleChanged(visible);
}

void WindowControlsOverlay::setBarTop(int top) {
    // Kept even without a bar, since ensureBar() and layOut() place the bar from it.
    m_barTop = top;
    if (m_bar)
        m_bar->setGeometry(0, m_barTop, width(), barHeight);
}

void WindowControlsOverlay::setChild(QWidget *child) {
    m_child = child;
    if (m_child && m_child->parentWidget() != this)
        m_child->setParent(this);
    // A widget given a new parent lands on top of its siblings; layOut() raises the strip and the
    // bar above it again.
    layOut();
}

// Stacks from bottom to top: the child, the strip, the bar. The child may be null, either never
// given or deleted elsewhere, which the QPointer notices.
void WindowControlsOverlay::layOut() {
    if (m_child)
        m_child->setGeometry(rect());
    m_strip->setGeometry(0, 0, width(), stripHeight);
    m_strip->raise();
    if (m_bar) {
        m_bar->setGeometry(0, m_barTop, width(), barHeight);
        m_bar->raise();
    }
}

// The overlay has no layout to work out a size from, so it passes on the child's.
QSize WindowControlsOverlay::sizeHint() const {
    return m_child ? m_child->sizeHint() : QWidget::sizeHint();
}

QSize WindowControlsOverlay::minimumSizeHint() const {
    return m_child ? m_child->minimumSizeHint() : QWidget::minimumSizeHint();
}

void WindowControlsOverlay::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // For the same reason each resize places the children by hand; a bar in mid-slide takes the
    // new width and keeps its height on screen.
    layOut();
}
