#include "records/forms/record_form_frame.h"

#include "core/app_theme.h"
#include "records/common/record_ui.h"
#include "records/forms/discard_guard.h"
#include "ui/app_icon.h"
#include "ui/busy_button.h"
#include "ui/change_notifier.h"
#include "ui/form_keyboard.h"
#include "ui/navigator.h"
#include "ui/overlay_route.h"
#include "ui/providers.h"
#include "ui/tab_stops.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kFrameColumnGap = 20; // between the two halves of a row
constexpr int kFrameRowGap = 14;    // between rows, and between stacked halves

} // namespace

RecordFormFrame::RecordFormFrame(const QString &title, const QString &submitText, bool withCancel,
                                 QWidget *parent)
    : QWidget(parent)
    , m_withCancel(withCancel) {
    setObjectName(QStringLiteral("recordFormFrame"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_topBar = RecordUi::panelTopBar(
        title, [this] { closeAfterAsking(); }, this);
    layout->addWidget(m_topBar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("recordFormScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 1);

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("recordFormPage"));
    auto *pageRow = new QHBoxLayout(page);
    // The same room in a side panel as around every panel's content.
    const int room = AppTheme::sidePanelMargin;
    pageRow->setContentsMargins(room, room, room, room);
    auto *card = new QFrame(page);
    card->setObjectName(QStringLiteral("recordFormCard"));
    card->setMaximumWidth(1200);
    card->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QFrame#recordFormCard { background: @white;"
                                       " border: 1px solid @border; border-radius: 16px; }")));
    pageRow->addWidget(card, 1, Qt::AlignTop | Qt::AlignHCenter);
    scroll->setWidget(page);
    m_card = card;

    m_column = new QVBoxLayout(card);
    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(kFrameRowGap);

    m_submit = new BusyButton(submitText, card);
    m_submit->setObjectName(QStringLiteral("saveButton"));
    m_submit->setRingColor(AppTheme::white);
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setMinimumHeight(44);
    m_submit->hide();
    AppTheme::setButtonStyle(m_submit, AppTheme::ButtonStyle::Primary);
    connect(m_submit, &QPushButton::clicked, this, &RecordFormFrame::submitClicked);
    if (withCancel) {
        m_cancel = new QPushButton(QStringLiteral("Cancel"), card);
        m_cancel->setObjectName(QStringLiteral("cancelButton"));
        m_cancel->setCursor(Qt::PointingHandCursor);
        m_cancel->setMinimumHeight(44);
        m_cancel->hide();
        connect(m_cancel, &QPushButton::clicked, this, &RecordFormFrame::closeRequested);
    }
    // Tab down the card in the order it shows, the buttons last and the close cross after them;
    // Enter in a field submits.
    m_keyboard = FormKeyboard::install(this, m_submit);
    m_keyboard->addTrailing(m_topBar);
}

// Every way out of a changed form asks first (Escape, a click beside its panel, its close icon,
// the drawer); "Cancel" is the user's own word for discarding, and closes at once.
void RecordFormFrame::askBeforeDiscarding() {
    if (m_keptWhenClosed)
        return;
    QPointer<RecordFormFrame> form(this);
    DiscardGuard::install(this, [form] { return form && form->isBusy(); });
}

QCoro::Task<> RecordFormFrame::closeAfterAsking() {
    QPointer<RecordFormFrame> self(this);
    const bool allowed = co_await Navigator::mayLeave(this);
    if (self && allowed)
        emit closeRequested();
}

RecordFormFrame *RecordFormFrame::fill(QWidget *form, const QString &title) {
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new RecordFormFrame(title, QStringLiteral("SUBMIT"), false, form);
    layout->addWidget(frame);
    connect(frame, &RecordFormFrame::closeRequested, form, [form] { Navigator::popFrom(form); });
    return frame;
}

void RecordFormFrame::setCardMaximumWidth(int pixels) {
    m_card->setMaximumWidth(pixels);
    // Without a horizontal alignment the page's row gives the card all its width (up to the
    // limit) and centres it.
    if (QLayout *row = m_card->parentWidget()->layout())
        row->setAlignment(m_card, Qt::AlignTop);
}

void RecordFormFrame::setCardFlat() {
    if (QLayout *row = m_card->parentWidget()->layout())
        row->setContentsMargins(0, 0, 0, 0);
    // In line with the title bar's icon.
    m_column->setContentsMargins(16, 24, 16, 24);
    m_card->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QFrame#recordFormCard { background: @white; border: none; }")));
    m_card->parentWidget()->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QWidget#recordFormPage { background: @white; }")));
}

void RecordFormFrame::setCardShadow(bool on) {
    if (m_cardShadow == on)
        return;
    m_cardShadow = on;
    QWidget *page = m_card->parentWidget();
    if (on)
        page->installEventFilter(this);
    else
        page->removeEventFilter(this);
    page->update();
}

bool RecordFormFrame::eventFilter(QObject *watched, QEvent *event) {
    if (m_cardShadow && watched == m_card->parentWidget() && event->type() == QEvent::Paint) {
        // Rings a few pixels wide, fainter outwards and longer below; the card covers the rest.
        QPainter painter(static_cast<QWidget *>(watched));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF card = QRectF(m_card->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = AppTheme::radiusCard;
        for (int ring = 6; ring >= 1; --ring) {
            QColor shade = AppTheme::cardShadow;
            shade.setAlphaF(shade.alphaF() * 2 / ring);
            QPainterPath band;
            band.setFillRule(Qt::OddEvenFill);
            band.addRoundedRect(card.adjusted(-ring / 2.0, -ring / 3.0, ring / 2.0, ring),
                                radius + ring / 2.0, radius + ring / 2.0);
            band.addRoundedRect(card, radius, radius);
            painter.fillPath(band, shade);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RecordFormFrame::addSection(const QString &title, const QString &iconName) {
    m_column->addWidget(RecordUi::sectionHeader(title, iconName, m_card));
}

void RecordFormFrame::addInputs(QWidget *left, QWidget *right) {
    auto *line = new QBoxLayout(QBoxLayout::LeftToRight);
    line->setSpacing(kFrameColumnGap);
    line->addWidget(left, 1, Qt::AlignTop);
    if (right) {
        line->addWidget(right, 1, Qt::AlignTop);
    } else {
        // A layout puts no spacing beside a stretch: the gap is given here, so that an input
        // alone on its row is as wide as the left input of a full row. Stacked, it is none.
        auto *gap = new QSpacerItem(kFrameColumnGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        line->addSpacerItem(gap);
        line->addStretch(1);
        m_loneGaps.append(gap);
    }
    m_column->addLayout(line);
    m_lines.append(line);
    applyStacking();
}

void RecordFormFrame::addWide(QWidget *input) {
    auto *line = new QHBoxLayout;
    line->addWidget(input);
    m_column->addLayout(line);
}

void RecordFormFrame::setStackBelow(int pixels) {
    m_stackBelow = pixels;
    applyStacking();
}

void RecordFormFrame::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    applyStacking();
}

void RecordFormFrame::applyStacking() {
    const bool stacked = m_stackBelow > 0 && width() < m_stackBelow;
    const auto direction = stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    for (QBoxLayout *line : std::as_const(m_lines)) {
        if (line->direction() == direction)
            continue;
        line->setDirection(direction);
        line->setSpacing(stacked ? kFrameRowGap : kFrameColumnGap);
    }
    for (QSpacerItem *gap : std::as_const(m_loneGaps))
        gap->changeSize(stacked ? 0 : kFrameColumnGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

void RecordFormFrame::addLayout(QLayout *layout) {
    m_column->addLayout(layout);
}

void RecordFormFrame::addButtons() {
    if (m_withCancel) {
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(m_cancel);
        buttons->addWidget(m_submit);
        m_column->addLayout(buttons);
        m_cancel->show();
    } else {
        m_column->addWidget(m_submit);
    }
    m_submit->show();
}

void RecordFormFrame::setBusy(bool busy) {
    m_submit->setBusy(busy);
    if (m_cancel)
        m_cancel->setEnabled(!busy);
}

bool RecordFormFrame::isBusy() const {
    return m_submit->isBusy();
}

void RecordFormFrame::setTopBarVisible(bool visible) {
    m_topBar->setVisible(visible);
}

void RecordFormFrame::setBackArrow() {
    auto *close = m_topBar->findChild<QToolButton *>(QStringLiteral("panelClose"));
    close->setIcon(AppIcon::icon(QStringLiteral("arrow-left"), AppTheme::appBarForeground, 22));
    close->setToolTip(QStringLiteral("Back"));
    close->setAccessibleName(QStringLiteral("Back"));
}

void RecordFormFrame::follow(Following following) {
    m_following = std::move(following);
    QTimer::singleShot(0, this, &RecordFormFrame::followTurn);
}

void RecordFormFrame::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    askBeforeDiscarding();
    focusFirstInput();
    if (!m_following.find)
        return;
    // A form made before it joined the window finds its holders now and shows what they already
    // hold (a holder that already has its lists does not notify again).
    if (findHolders() && m_following.refresh)
        m_following.refresh();
    if (!m_started)
        QTimer::singleShot(0, this, &RecordFormFrame::followTurn);
}

void RecordFormFrame::focusFirstInput() {
    // A form page starts with the keyboard in its first field, once; in a panel or a dialog the
    // overlay does that.
    if (m_firstFocusPlaced || OverlayRoute::of(this))
        return;
    m_firstFocusPlaced = true;
    QWidget *focused = window()->focusWidget();
    if (focused && isAncestorOf(focused))
        return;
    if (QWidget *first = TabStops::initial(this))
        first->setFocus(Qt::OtherFocusReason);
}

void RecordFormFrame::startAtFirstInput() {
    m_firstFocusPlaced = true;
    // After the turn that shows the step: until then it has no size to scroll within.
    QTimer::singleShot(0, this, [this] {
        QWidget *first = isVisible() ? TabStops::initial(this) : nullptr;
        if (!first)
            return;
        first->setFocus(Qt::TabFocusReason);
        m_keyboard->reveal(first);
    });
}

bool RecordFormFrame::findHolders() {
    if (m_holdersFound)
        return true;
    ProviderRoot *root = Providers::of(this);
    if (!root || !m_following.find)
        return false;
    m_holdersFound = true;
    for (ChangeNotifier *holder : m_following.find(*root))
        connect(holder, &ChangeNotifier::changed, this, [this] {
            if (m_following.refresh)
                m_following.refresh();
        });
    return true;
}

void RecordFormFrame::followTurn() {
    if (m_started || !findHolders())
        return;
    m_started = true;
    if (m_following.refresh)
        m_following.refresh();
    if (m_following.start)
        m_following.start();
}
