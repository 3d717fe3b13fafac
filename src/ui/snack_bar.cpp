/*
 * Builds a message bar from a SnackBarOptions: an optional icon, the text and an optional action
 * button in one row, over a rounded background painted by the bar itself. The text is shortened
 * before anything else uses it, so the label, text() and the measuring all see the same string.
 * The bar neither places nor hides itself: its owner asks sizeForMaxWidth() for a size, sets the
 * geometry and listens to actionTriggered().
 */
#include "ui/snack_bar.h"

#include "ui/ui_theme.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {
SnackBarOptions withShortText(SnackBarOptions options) {
    if (options.text.size() > SnackBar::maxTextLength) {
        // The first unit to drop. If it is the second half of a pair, the first half at 299 goes
        // too, so the result is 299 or 300 units plus the ellipsis. A text of exactly 300 is left
        // whole.
        qsizetype cut = SnackBar::maxTextLength;
        if (options.text.at(cut).isLowSurrogate()) // never split a character in two
            --cut;
        options.text.truncate(cut);
        options.text += QChar(0x2026);
    }
    return options;
}
} // namespace

SnackBar::SnackBar(SnackBarOptions options, QWidget *parent)
    : QFrame(parent)
    , m_options(withShortText(std::move(options)))
    , m_text(new QLabel(m_options.text, this)) {
    setObjectName(QStringLiteral("snackBar"));
    // Leaves the corners outside the rounded shape see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(m_options.padding);
    layout->setSpacing(m_options.spacing);

    if (!m_options.icon.isNull()) {
        m_icon = new QLabel(this);
        m_icon->setObjectName(QStringLiteral("snackBarIcon"));
        m_icon->setPixmap(m_options.icon.pixmap(m_options.iconSize, m_options.iconSize));
        m_icon->setFixedSize(m_options.iconSize, m_options.iconSize);
        layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    }

    m_text->setObjectName(QStringLiteral("snackBarText"));
    m_text->setWordWrap(true);
    // Markup in a message shows as typed, and the width measured from the raw text stays right.
    m_text->setTextFormat(Qt::PlainText);
    // The colour and size are the caller's, so they travel with the label rather than the theme.
    // Sizes are pixels.
    m_text->setStyleSheet(QStringLiteral("QLabel#snackBarText { color: %1; font-size: %2px; "
                                         "font-weight: %3; background: transparent; }")
                              .arg(m_options.foreground.name(QColor::HexArgb))
                              .arg(qRound(m_options.fontPixelSize))
                              .arg(m_options.semiBold ? 600 : 400));
    layout->addWidget(m_text, 1, Qt::AlignVCenter);

    if (!m_options.actionLabel.isEmpty()) {
        m_action = new QPushButton(m_options.actionLabel, this);
        m_action->setObjectName(QStringLiteral("snackBarAction"));
        m_action->setFlat(true);
        m_action->setCursor(Qt::PointingHandCursor);
        layout->addWidget(m_action, 0, Qt::AlignVCenter);
        connect(m_action, &QPushButton::clicked, this, [this] {
            // Calling an empty std::function would throw; the signal goes out either way.
            if (m_options.onAction)
                m_options.onAction();
            emit actionTriggered();
        });
    }

    if (m_options.shadow) {
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(12);
        shadow->setOffset(0, 4);
        shadow->setColor(UiTheme::shade(40));
        setGraphicsEffect(shadow);
    }
}

QSize SnackBar::sizeForMaxWidth(int maxWidth) {
    // The style sheet's font must be in force before measuring, as this may run before the bar is
    // first shown.
    ensurePolished();
    m_text->ensurePolished();
    const QMargins margins = layout()->contentsMargins();
    // The width without wrapping. With side margins of 16, text 100 wide and an icon of 18 with
    // spacing 10, it is 32 + 100 + 2 + 28 = 162; a maxWidth of 150 then gives 150 and the text
    // wraps.
    int natural = margins.left() + margins.right() +
                  m_text->fontMetrics()
                      .boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), 0,
                                    m_options.text)
                      .width() +
                  2; // rounding of the text's advance
    if (m_icon)
        natural += m_options.iconSize + layout()->spacing();
    if (m_action)
        natural += m_action->sizeHint().width() + layout()->spacing();
    // A negative maxWidth gives 0.
    const int width = qMax(0, qMin(natural, maxWidth));
    // Wrapped text grows taller as it narrows, so the height follows from the width chosen.
    const int height =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    return QSize(width, height);
}

void SnackBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Capped at half the height: at 48 high, a radius of 99 becomes 24 and the ends are half
    // circles.
    const qreal radius = qMin<qreal>(m_options.radius, height() / 2.0);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, m_options.background);
}
