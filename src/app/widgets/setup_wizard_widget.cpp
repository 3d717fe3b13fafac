/*
 * Draws the set-up card, a progress header over a scrollable row of step buttons, from the state
 * that SetupWizardProvider holds. Each change of the provider runs rebuild, which shows at most a
 * spinner while no status is held, makes the card's contents on the first status and passes the
 * steps to rebuildSteps. A click on a step goes to openStep, which looks up the step's form, opens
 * it as a panel, dialog or page and reloads the status if the outcome calls for it. A non-null
 * m_header marks the contents as built; code that touches them checks it or runs after buildCard.
 */
#include "widgets/setup_wizard_widget.h"

#include "records/common/record_ui.h"

#include "core/app_theme.h"
#include "providers/setup_wizard_provider.h"
#include "records/common/card_shadow.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_save.h"
#include "records/lists/app_scaffold.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/busy_ring.h"
#include "ui/leading_icon.h"
#include "ui/navigator.h"
#include "ui/pressable_by_keys.h"
#include "ui/providers.h"
#include "ui/side_panel.h"
#include "widgets/root_layout.h"
#include "widgets/setup_wizard_dialog.h"
#include "widgets/strip_scroll.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>

const QString SetupWizardWidget::title = QStringLiteral("Complete Garage Setup");
const QString SetupWizardWidget::subtitle =
    QStringLiteral("Unlock all features by completing the remaining steps.");

namespace {

constexpr QColor kWizardNavy = AppTheme::primary;
constexpr QColor kLightGrey = AppTheme::border;
constexpr QColor kPendingIcon = AppTheme::subtitleText;
constexpr QColor kSlate = AppTheme::label;
constexpr QColor kGradientTop = AppTheme::drawerTop;
constexpr QColor kGradientBottom = AppTheme::drawerBottom;

constexpr int kWizardCardRadius = 16;
constexpr int kRingSize = 56;
// Nodes and connectors both take their height from this value, which keeps the bars level with the
// circles. A 60-pixel circle fills it, and a 52-pixel one leaves 4 pixels above and below.
constexpr int kCircleArea = 60; // room for the largest circle
constexpr int kConnectorWidth = 44;
// Connectors give up width down to this before the row has to scroll: nine steps then fit the
// dashboard of a 1366-pixel window whole.
constexpr int kConnectorMinWidth = 16;
constexpr int kConnectorHeight = 4;
constexpr int kTitleGap = 8;
constexpr int kAnimationMs = 300;

// At most two lines of `width`, the second cut with an ellipsis.
QString twoLines(const QString &text, const QFont &font, int width) {
    // The text layout is used only to find where the first line breaks; the rest of the text is
    // cut by the font metrics.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (!first.isValid()) {
        layout.endLayout();
        return text;
    }
    first.setLineWidth(width);
    // Read after setLineWidth, because that call is what breaks the line; before it the length is
    // not yet known.
    const int firstEnd = first.textStart() + first.textLength();
    layout.endLayout();
    if (firstEnd >= text.size())
        return text;
    const QFontMetrics metrics(font);
    // Trimming removes the blank at the break, so that both lines centre properly. If "Add first
    // supplier" breaks after "Add first ", firstEnd is 10 and the result is "Add first", a newline
    // and "supplier", the latter shortened if it is wider than the width.
    return text.left(firstEnd).trimmed() + QLatin1Char('\n') +
           metrics.elidedText(text.mid(firstEnd).trimmed(), Qt::ElideRight, width);
}

// A step's form closed saved.
bool isTrue(const std::any &result) {
    return RecordFormSave::wasSaved(result);
}

// A white fade over one end of the step row while steps lie beyond that end: the fade shows that
// the row goes on instead of a step cut short.
class EdgeFade : public QWidget {
public:
    // As wide as a step, so a step cut by the card's edge reads as "more" rather than clipped.
    static constexpr int width = SetupStepNode::nodeWidth;

    // The fade is a child of the scroll area and not of the scrolled row, so it stays at its edge
    // while the steps move under it. The area owns it and deletes it.
    EdgeFade(QScrollArea *area, Qt::Edge edge)
        : QWidget(area)
        , m_area(area)
        , m_edge(edge) {
        setObjectName(edge == Qt::RightEdge ? QStringLiteral("setupWizardMoreRight")
                                            : QStringLiteral("setupWizardMoreLeft"));
        // Clicks must go through to the step that lies under the fade.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QScrollBar *bar = area->horizontalScrollBar();
        // Scrolling, a change of the row's length and a resize of the area can each decide whether
        // steps lie beyond the edge, so all three lead to follow.
        connect(bar, &QScrollBar::valueChanged, this, [this] { follow(); });
        connect(bar, &QScrollBar::rangeChanged, this, [this] { follow(); });
        area->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_area && event->type() == QEvent::Resize)
            follow();
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QLinearGradient gradient(rect().topLeft(), rect().topRight());
        QColor clear = AppTheme::white;
        clear.setAlphaF(0);
        // The white end lies at the card's edge and the clear end towards the middle: for the
        // right fade position 0 is clear and 1 is white, and for the left one they are swapped.
        gradient.setColorAt(m_edge == Qt::RightEdge ? 0 : 1, clear);
        gradient.setColorAt(m_edge == Qt::RightEdge ? 1 : 0, AppTheme::white);
        painter.fillRect(rect(), gradient);
    }

private:
    void follow() {
        const QScrollBar *bar = m_area->horizontalScrollBar();
        const QRect port = m_area->viewport()->geometry();
        // QRect's right() is the last pixel inside, hence the added 1. With a viewport from 0 and
        // 800 wide, right() is 799, and a fade 100 wide would start at 700.
        const int x = m_edge == Qt::RightEdge ? port.right() + 1 - width : port.left();
        setGeometry(x, port.top(), width, port.height());
        // The right fade shows until the bar reaches its maximum, the left one as soon as it has
        // left its minimum. When the whole row fits, both ends are equal and neither fade shows.
        setVisible(m_edge == Qt::RightEdge ? bar->value() < bar->maximum()
                                           : bar->value() > bar->minimum());
        raise();
    }

    QScrollArea *m_area;
    Qt::Edge m_edge;
};

} // namespace

namespace SetupWizardParts {

// The 56-pixel ring of the header: the done part filled, the rounded percentage in its centre.
class ProgressRing : public QWidget {
public:
    explicit ProgressRing(QWidget *parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("setupWizardProgress"));
        setFixedSize(kRingSize, kRingSize);
    }
    void setProgress(qreal progress) {
        // Limited to the range 0 to 1, so the arc makes at most one full turn.
        m_progress = qBound<qreal>(0, progress, 1);
        // The class exists only in this source, so the property is the way for outside code to
        // read the share.
        setProperty("progress", m_progress);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal line = 5;
        // Qt centres a stroke on its path, so the box is drawn in by half the pen's width;
        // otherwise the outer half of the ring would be clipped at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
        painter.setPen(QPen(AppTheme::withAlpha(AppTheme::white, 50 / 255.0), line));
        painter.drawEllipse(box);
        if (m_progress > 0) {
            QPen pen(AppTheme::white, line);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock.
            // The start of 90 * 16 is therefore the top, and the negative span runs clockwise: a
            // progress of 0.25 gives -1440, a quarter turn.
            painter.drawArc(box, 90 * 16, -qRound(m_progress * 360 * 16));
        }
    }

private:
    qreal m_progress = 0;
};

// The dark header of the card. A click anywhere on it but on its button reports clicked().
class Header : public QWidget {
    Q_OBJECT
public:
    explicit Header(QWidget *parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("setupWizardHeader"));
        setCursor(Qt::PointingHandCursor);
    }
    void setExpanded(bool expanded) {
        m_expanded = expanded;
        update();
    }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        const qreal r = kWizardCardRadius;
        // Square lower corners while the steps hang below.
        const qreal lower = m_expanded ? 0 : r;
        // The outline runs clockwise from just below the upper left corner, each arc turning by
        // -90 degrees. With a lower radius of 0 the arcs are skipped and the straight lines meet
        // in the corner.
        QPainterPath path;
        path.moveTo(box.left(), box.top() + r);
        path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
        path.lineTo(box.right() - r, box.top());
        path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
        path.lineTo(box.right(), box.bottom() - lower);
        if (lower > 0)
            path.arcTo(
                QRectF(box.right() - 2 * lower, box.bottom() - 2 * lower, 2 * lower, 2 * lower), 0,
                -90);
        path.lineTo(box.left() + lower, box.bottom());
        if (lower > 0)
            path.arcTo(QRectF(box.left(), box.bottom() - 2 * lower, 2 * lower, 2 * lower), 270,
                       -90);
        path.closeSubpath();
        QLinearGradient gradient(box.topLeft(), box.bottomLeft());
        gradient.setColorAt(0, kGradientTop);
        gradient.setColorAt(1, kGradientBottom);
        painter.fillPath(path, gradient);
    }
    void mousePressEvent(QMouseEvent *event) override {
        // Only a press of the left button arms a click. Accepting the event keeps it from going on
        // to the parent.
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        // A click needs a left press here and a left release inside the header, so dragging off
        // before letting go cancels it.
        const bool click = m_pressed && event->button() == Qt::LeftButton &&
                           rect().contains(event->position().toPoint());
        // Cleared before the signal goes out, so the header is ready for the next press whatever
        // the receiver does.
        m_pressed = false;
        event->accept();
        if (click)
            emit clicked();
    }

private:
    bool m_expanded = true;
    bool m_pressed = false;
};

// The bar between two nodes, level with the circles' centres.
class Connector : public QWidget {
public:
    Connector(bool done, QWidget *parent)
        : QWidget(parent)
        , m_done(done) {
        setObjectName(QStringLiteral("setupStepConnector"));
        setProperty("done", done);
        // The layout may squeeze the bar from 44 down to 16 pixels. With nine steps there are
        // eight bars, which gives up to 224 pixels before the row has to scroll.
        setMinimumSize(kConnectorMinWidth, kCircleArea);
        setMaximumSize(kConnectorWidth, kCircleArea);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {kConnectorWidth, kCircleArea}; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor colour = m_done ? kWizardNavy : kLightGrey;
        if (!m_done)
            colour.setAlphaF(0.5);
        // The top is (60 - 4) / 2 = 28, so the bar covers 28 to 32 and its middle, 30, is the
        // centre line of the circles.
        const QRectF bar(0, (kCircleArea - kConnectorHeight) / 2.0, width(), kConnectorHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(bar, 2, 2);
    }

private:
    bool m_done;
};

} // namespace SetupWizardParts

using SetupWizardParts::Connector;
using SetupWizardParts::Header;
using SetupWizardParts::ProgressRing;

// ---------------------------------------------------------------------------------------------
// SetupStepNode

SetupStepNode::SetupStepNode(const SetupWizardStep &step, bool isCurrent, QWidget *parent)
    : QAbstractButton(parent)
    , m_step(step)
    , m_isCurrent(isCurrent) {
    setObjectName(QStringLiteral("setupStepNode"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(step.title);

    QFont titleFont = font();
    titleFont.setPixelSize(11);
    QColor titleColour;
    // Being completed is tested first, so a step that is both completed and current gets the check
    // mark with the larger circle. rebuildSteps makes such a node only when every step is done and
    // the last one counts as current.
    if (step.isCompleted) {
        m_state = isCurrent ? State::Current : State::Done;
        m_circleSize = isCurrent ? 60 : 52;
        m_ringWidth = isCurrent ? 3 : 2;
        m_ringColor = kWizardNavy;
        m_iconName = QStringLiteral("check");
        m_iconColor = kWizardNavy;
        m_iconSize = 28;
        titleColour = isCurrent ? AppTheme::black : kWizardNavy;
        titleFont.setWeight(isCurrent ? QFont::Black : QFont::ExtraBold);
    } else if (isCurrent) {
        m_state = State::Current;
        m_circleSize = 60;
        m_ringWidth = 3;
        m_ringColor = AppTheme::black;
        m_iconName = SetupWizardWidget::iconForStep(step.stepKey);
        m_iconColor = AppTheme::black;
        m_iconSize = 26;
        titleColour = AppTheme::black;
        titleFont.setWeight(QFont::ExtraBold);
    } else {
        m_state = State::Pending;
        m_circleSize = 52;
        m_ringWidth = 2;
        m_ringColor = kLightGrey;
        m_iconName = SetupWizardWidget::iconForStep(step.stepKey);
        m_iconColor = kPendingIcon;
        m_iconSize = 22;
        titleColour = kSlate;
        titleFont.setWeight(QFont::DemiBold);
    }

    // Indexed by the numeric value of the state, so the order of the names has to follow the order
    // of the enum.
    static const char *const stateNames[] = {"done", "current", "pending"};
    // The circle, icon and title are painted and not child widgets, so these properties are how
    // their look can be read from outside.
    setProperty("stepKey", step.stepKey);
    setProperty("stepState", QString::fromLatin1(stateNames[int(m_state)]));
    setProperty("circleSize", m_circleSize);
    setProperty("ringWidth", m_ringWidth);
    setProperty("ringColor", m_ringColor);
    setProperty("iconName", m_iconName);
    setProperty("iconColor", m_iconColor);
    setProperty("iconSize", m_iconSize);

    // The title is painted with the circle: a label of its own per step would be styled and
    // laid out each time the card is built.
    m_titleFont = titleFont;
    m_titleColor = titleColour;
    setProperty("titleColor", titleColour);
    // The node's width is fixed, so the title is broken and shortened once here instead of at each
    // paint. The full title stays available as the tool tip.
    m_shownTitle = twoLines(step.title, titleFont, nodeWidth);
    // Room for two lines is kept even for a short title, so that all nodes are equally tall. A
    // line spacing of 13 gives 13 * 2 + 2 = 28 pixels.
    const int titleHeight = QFontMetrics(titleFont).lineSpacing() * 2 + 2;
    m_titleBox = QRect(0, kCircleArea + kTitleGap, nodeWidth, titleHeight);
    setFixedSize(nodeWidth, kCircleArea + kTitleGap + titleHeight);
    // The drawn values are what paintEvent uses, while m_circleSize and m_ringWidth stay the
    // targets. They start out equal, so a node that is not animated appears at its final size.
    m_drawnCircle = m_circleSize;
    m_drawnRing = m_ringWidth;
}

// Makes a new node start with the size of the one it replaces and ease to its own. The sizes
// passed in are those of the old node; when they equal the new ones there is nothing to animate.
void SetupStepNode::animateFrom(int circleSize, int ringWidth) {
    if (circleSize == m_circleSize && ringWidth == m_ringWidth)
        return;
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(kAnimationMs);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    const qreal fromCircle = circleSize;
    const qreal fromRing = ringWidth;
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this, fromCircle, fromRing](const QVariant &value) {
                const qreal t = value.toReal();
                // A node shrinking from 60 to 52 is drawn at 56 when t is 0.5. The target is read
                // from the member, so the last tick lands on it exactly.
                m_drawnCircle = fromCircle + (m_circleSize - fromCircle) * t;
                m_drawnRing = fromRing + (m_ringWidth - fromRing) * t;
                update();
            });
    // Set before the animation's first tick, so that a paint in between shows the old size and not
    // a flash of the final one.
    m_drawnCircle = fromCircle;
    m_drawnRing = fromRing;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QString SetupStepNode::shownTitle() const {
    return m_shownTitle;
}

QSize SetupStepNode::sizeHint() const {
    // The constructor has fixed the size, so the current size is also the one to ask for.
    return size();
}

void SetupStepNode::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal size = m_drawnCircle;
    // The circle is centred in the area above the title, so it grows and shrinks around a fixed
    // point while animated.
    const QRectF circle((nodeWidth - size) / 2.0, (kCircleArea - size) / 2.0, size, size);
    // Half the ring's width is taken off on each side, so that the stroke's outer edge, and not
    // its middle, has the circle's size.
    const qreal inset = m_drawnRing / 2.0;
    painter.setPen(QPen(m_ringColor, m_drawnRing));
    painter.setBrush(AppTheme::white);
    painter.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    // Made for the screen's pixel ratio, while the icon's place is worked out in logical pixels.
    const QPixmap icon = AppIcon::pixmap(m_iconName, m_iconColor, m_iconSize, devicePixelRatioF());
    if (!icon.isNull()) {
        const QPointF topLeft(circle.center().x() - m_iconSize / 2.0,
                              circle.center().y() - m_iconSize / 2.0);
        painter.drawPixmap(topLeft, icon);
    }
    painter.setFont(m_titleFont);
    painter.setPen(m_titleColor);
    painter.drawText(m_titleBox, Qt::AlignHCenter | Qt::AlignTop, m_shownTitle);
}

// ---------------------------------------------------------------------------------------------
// SetupWizardWidget

const SetupStepForm *SetupWizardWidget::stepFormFor(const QString &stepKey) {
    // A table given to the constructor wins, and the shell is searched for only without one. The
    // search is repeated at each call, so the widget need not be inside the shell when it is made.
    // The result points into the table; a caller that suspends must copy it first, as openStep
    // does.
    const RootLayout *shell = m_steps ? nullptr : RootLayout::of(this);
    const QList<SetupStepForm> *steps =
        m_steps ? &*m_steps : (shell ? &shell->tables().setupSteps : nullptr);
    if (!steps)
        return nullptr;
    for (const SetupStepForm &form : *steps) {
        if (form.stepKey == stepKey)
            return &form;
    }
    return nullptr;
}

QString SetupWizardWidget::iconForStep(const QString &stepKey) {
    static const QHash<QString, QString> icons = {
        {QStringLiteral("settings"), QStringLiteral("settings")},
        {QStringLiteral("customer"), QStringLiteral("users")},
        {QStringLiteral("employee"), QStringLiteral("id-card")},
        {QStringLiteral("supplier"), QStringLiteral("truck")},
        {QStringLiteral("vehicle"), QStringLiteral("car")},
        {QStringLiteral("product"), QStringLiteral("package")},
        {QStringLiteral("purchase"), QStringLiteral("shopping-bag")},
        {QStringLiteral("observation_library"), QStringLiteral("list-checks")},
        {QStringLiteral("job_card"), QStringLiteral("wrench")},
    };
    // A step key that is not listed gets a plain circle, so an unknown step still has an icon.
    return icons.value(stepKey, QStringLiteral("circle"));
}

SetupWizardWidget::SetupWizardWidget(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("setupWizardWidget"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_spinner = new BusyRing(this);
    m_spinner->setObjectName(QStringLiteral("setupWizardSpinner"));
    m_spinner->setFixedSize(32, 32);
    m_spinner->setColor(kWizardNavy);
    outer->addWidget(m_spinner, 0, Qt::AlignCenter);

    // The card's contents are made when a checklist first arrives: until then the card stays
    // hidden, and every widget in it would be styled on the page's first show for nothing.
    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("setupWizardCard"));
    m_card->hide();
    outer->addWidget(m_card);

    // A widget made before it is put into its tree may not find the provider root yet. Both calls
    // are therefore repeated on the first show.
    connectHolder();
    rebuild();
}

SetupWizardWidget::SetupWizardWidget(QList<SetupStepForm> steps, QWidget *parent)
    : SetupWizardWidget(parent) {
    // Set after the delegated constructor has finished, which is early enough: openStep consults
    // the table when a step is clicked, not while the widget is built.
    m_steps = std::move(steps);
}

SetupWizardWidget::~SetupWizardWidget() = default;

void SetupWizardWidget::buildCard() {
    // rebuild calls this for each status it shows, so the contents must be made only once; the
    // header pointer tells whether they exist.
    if (m_header)
        return;
    m_card->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QFrame#setupWizardCard { background: @white;"
                                       " border: 1px solid @softBorder; border-radius: 16px; }")));
    new CardShadow(m_card,
                   {.radius = 16, .blur = 16, .offset = {0, 4}, .colour = AppTheme::shade(18)});

    auto *cardColumn = new QVBoxLayout(m_card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);

    m_header = new Header(m_card);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(20, 18, 20, 18);
    headerRow->setSpacing(16);
    m_progress = new ProgressRing(m_header);
    m_percent = new QLabel(m_progress);
    m_percent->setObjectName(QStringLiteral("setupWizardPercent"));
    m_percent->setAlignment(Qt::AlignCenter);
    // The label covers the whole ring and centres its text, so the percentage sits in the middle
    // without a layout in the ring.
    m_percent->setGeometry(0, 0, kRingSize, kRingSize);
    m_percent->setStyleSheet(AppTheme::sheet(
        QStringLiteral("color: @white; font-weight: bold; font-size: 13px; background: none;")));
    headerRow->addWidget(m_progress, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *titleLabel = new QLabel(title, m_header);
    titleLabel->setObjectName(QStringLiteral("setupWizardTitle"));
    titleLabel->setStyleSheet(AppTheme::sheet(
        QStringLiteral("color: @white; font-weight: bold; font-size: 18px; background: none;")));
    auto *subtitleLabel = new QLabel(subtitle, m_header);
    subtitleLabel->setObjectName(QStringLiteral("setupWizardSubtitle"));
    subtitleLabel->setWordWrap(true);
    subtitleLabel->setStyleSheet(
        AppTheme::sheet(QStringLiteral("color: @white/204; font-size: 13px; background: none;")));
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    m_sampleButton = new QPushButton(QStringLiteral("Add Sample Data"), m_header);
    m_sampleButton->setObjectName(QStringLiteral("addSampleDataButton"));
    LeadingIcon::set(m_sampleButton, QStringLiteral("sparkles"), kWizardNavy, 16);
    m_sampleButton->setCursor(Qt::PointingHandCursor);
    m_sampleButton->setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QPushButton { background: @white; color: @primary; border: none; border-radius: 8px;"
        " padding: 6px 12px; font-weight: 600; }"
        " QPushButton:disabled { background: @white/140; color: @label; }")));
    texts->addSpacing(6);
    texts->addWidget(m_sampleButton, 0, Qt::AlignLeft);
    headerRow->addLayout(texts, 1);

    m_chevron = new QLabel(m_header);
    m_chevron->setObjectName(QStringLiteral("setupWizardChevron"));
    m_chevron->setFixedSize(36, 36);
    m_chevron->setAlignment(Qt::AlignCenter);
    m_chevron->setStyleSheet(
        AppTheme::sheet(QStringLiteral("background: @white/38; border-radius: 18px;")));
    headerRow->addWidget(m_chevron, 0, Qt::AlignVCenter);
    cardColumn->addWidget(m_header);

    m_stepsArea = new QScrollArea(m_card);
    m_stepsArea->setObjectName(QStringLiteral("setupWizardSteps"));
    m_stepsArea->setFrameShape(QFrame::NoFrame);
    // Lets the row follow the viewport's width down to its own minimum, so the connectors shrink
    // first and the scroll bar comes only when that is not enough.
    m_stepsArea->setWidgetResizable(true);
    m_stepsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stepsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_stepsArea->setStyleSheet(QStringLiteral("QScrollArea, QWidget#setupWizardStepRow {"
                                              " background: transparent; border: none; }"));
    // Made without a parent; setWidget below gives it to the scroll area, after its layout has
    // been set.
    m_stepsRow = new QWidget;
    m_stepsRow->setObjectName(QStringLiteral("setupWizardStepRow"));
    m_stepsLayout = new QHBoxLayout(m_stepsRow);
    m_stepsLayout->setContentsMargins(20, 20, 20, 16);
    m_stepsLayout->setSpacing(0);
    m_stepsLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_stepsArea->setWidget(m_stepsRow);
    cardColumn->addWidget(m_stepsArea);
    // Only on while the row fades: an opacity effect makes every paint go through a pixmap.
    m_stepsOpacity = new QGraphicsOpacityEffect(m_stepsArea);
    m_stepsOpacity->setEnabled(false);
    m_stepsArea->setGraphicsEffect(m_stepsOpacity);
    new EdgeFade(m_stepsArea, Qt::LeftEdge);
    new EdgeFade(m_stepsArea, Qt::RightEdge);
    // The wheel, the arrows over the fades and a drag move the row.
    m_stripScroll = StripScroll::install(m_stepsArea);

    connect(m_header, &Header::clicked, this, [this] { setExpanded(!m_isExpanded); });
    // The chevron is the header's button for the keyboard.
    PressableByKeys::make(m_chevron, QStringLiteral("Show or hide the set-up steps"),
                          [this] { setExpanded(!m_isExpanded); });
    m_chevron->setProperty("focusRingRadius", 18);
    connect(m_sampleButton, &QPushButton::clicked, this, [this] { addSampleData(); });

    // Brings the header's corners, the row and the chevron into line with the stored state,
    // without a fade since the card has only just been built.
    showExpanded(false);
}

void SetupWizardWidget::connectHolder() {
    // May be called repeatedly: once a holder is found it is kept and the signal is connected a
    // single time, since a second connection would run rebuild twice for each change.
    if (m_provider)
        return;
    ProviderRoot *root = Providers::of(this);
    if (!root || !root->isRegistered<SetupWizardProvider>())
        return;
    m_provider = &root->read<SetupWizardProvider>();
    connect(m_provider, &ChangeNotifier::changed, this, &SetupWizardWidget::rebuild);
}

void SetupWizardWidget::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Later shows, such as a return to the page, neither look for the holder nor ask for the
    // status again.
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    connectHolder();
    rebuild();
    // After the first frame: the card asks once, and a checklist already held stays as it is.
    QTimer::singleShot(0, this, &SetupWizardWidget::afterFirstFrame);
}

void SetupWizardWidget::afterFirstFrame() {
    // The pointer is tested because no holder may have been found, and because this runs from the
    // event loop, after the show has ended.
    if (m_provider)
        m_provider->fetchStatus(false);
}

void SetupWizardWidget::setExpanded(bool expanded) {
    const bool changed = m_isExpanded != expanded;
    // The state is stored even when the card has no contents yet: showExpanded then returns at
    // once, and buildCard applies the stored state later.
    m_isExpanded = expanded;
    showExpanded(changed);
}

void SetupWizardWidget::showExpanded(bool animated) {
    if (!m_header)
        return;
    m_header->setExpanded(m_isExpanded);
    // A fade makes sense only for a change that can be seen; otherwise the row is shown or hidden
    // at once.
    if (animated && isVisible())
        fadeSteps(m_isExpanded);
    else
        m_stepsArea->setVisible(m_isExpanded);
    m_chevron->setPixmap(AppIcon::pixmap(m_isExpanded ? QStringLiteral("chevron-up")
                                                      : QStringLiteral("chevron-down"),
                                         AppTheme::white, 20));
    m_chevron->setProperty("direction",
                           m_isExpanded ? QStringLiteral("up") : QStringLiteral("down"));
    m_chevron->setAccessibleName(m_isExpanded ? QStringLiteral("Hide the set-up steps")
                                              : QStringLiteral("Show the set-up steps"));
}

// The step row fades in under the header, or fades out and then leaves its space.
void SetupWizardWidget::fadeSteps(bool in) {
    // Two animations must not drive the same opacity. A fade stopped short of its end does not
    // emit finished, so its closing steps cannot hide or show the row against the new direction.
    if (m_stepsFade)
        m_stepsFade->stop();
    // A fade that is reversed half-way goes on from its current opacity, say 0.4, instead of
    // jumping, and a hidden row starts from 0.
    const qreal from = m_stepsArea->isVisible() ? m_stepsOpacity->opacity() : 0.0;
    m_stepsOpacity->setEnabled(true);
    m_stepsOpacity->setOpacity(from);
    // A row that fades in has to take its space first. One that fades out stays visible until the
    // finished handler hides it.
    m_stepsArea->show();
    auto *fade = new QPropertyAnimation(m_stepsOpacity, "opacity", this);
    fade->setDuration(kAnimationMs);
    fade->setStartValue(from);
    fade->setEndValue(in ? 1.0 : 0.0);
    connect(fade, &QPropertyAnimation::finished, this, [this, in] {
        // A finished fade-in drops the effect: the row then paints straight to the window.
        m_stepsOpacity->setEnabled(false);
        // Set back to full after a fade-out too. The row is hidden in the same step, and the next
        // fade-in starts from 0 because it goes by visibility first.
        m_stepsOpacity->setOpacity(1.0);
        m_stepsArea->setVisible(in);
    });
    m_stepsFade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void SetupWizardWidget::rebuild() {
    const bool loading = m_provider && m_provider->isLoading;
    // A copy is taken, so the whole pass works on one state, and a missing holder is treated like
    // a status that has not arrived.
    const std::optional<SetupWizardStatus> status =
        m_provider ? m_provider->status : std::optional<SetupWizardStatus>();
    // Without a status the card is hidden and the spinner shows only during a load. With no
    // holder, or after a load that brought nothing, the widget stays blank.
    if (!status) {
        m_card->hide();
        m_spinner->setVisible(loading);
        if (loading)
            m_spinner->start();
        else
            m_spinner->stop();
        return;
    }
    // From here on a status is held, so a reload keeps the card on screen without a spinner and
    // merely disables the sample button.
    m_spinner->stop();
    m_spinner->hide();
    buildCard();
    m_card->show();

    // The status counts from 0 to 100 and the ring from 0 to 1: 66.7 fills 0.667 of the ring and
    // reads "67%".
    m_progress->setProgress(status->progressPercentage / 100.0);
    m_percent->setText(QString::number(qRound(status->progressPercentage)) + QStringLiteral("%"));
    m_sampleButton->setVisible(status->canAddSampleData);
    m_sampleButton->setEnabled(!loading);
    rebuildSteps(*status);
}

void SetupWizardWidget::rebuildSteps(const SetupWizardStatus &status) {
    // The holder also reports changes that leave the steps alone, such as the start of a load.
    // Keeping the nodes then avoids a needless rebuild and lets a running animation finish.
    if (m_shownSteps == status.steps)
        return;
    m_shownSteps = status.steps;
    // What each step's node showed, so that a node that changes grows or shrinks into place.
    QHash<QString, std::pair<int, int>> shown;
    // Has to come before the layout is emptied, because stepNodes finds the nodes through it. The
    // target sizes are noted, not those drawn in the middle of an animation.
    for (SetupStepNode *old : stepNodes())
        shown.insert(old->step().stepKey, {old->circleSize(), old->ringWidth()});

    // A node may be the sender of the click that led here: the old ones go later.
    while (QLayoutItem *item = m_stepsLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Hidden at once, because deleteLater acts only when control is back in the event loop
            // and the old node would otherwise show beside the new ones.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands the layout item over to the caller, and deleting the item does not delete
        // its widget.
        delete item;
    }

    // The current step: the first one not done; the last one when all are done.
    qsizetype current = status.steps.size() - 1;
    // With two of four steps done the index becomes 2, and with all four done it stays 3. For an
    // empty list it is -1, which matches no node in the loop below.
    for (qsizetype i = 0; i < status.steps.size(); ++i) {
        if (!status.steps.at(i).isCompleted) {
            current = i;
            break;
        }
    }

    for (qsizetype i = 0; i < status.steps.size(); ++i) {
        const SetupWizardStep &step = status.steps.at(i);
        auto *node = new SetupStepNode(step, i == current, m_stepsRow);
        // The handler keeps its own copy of the step, since the status passed in lives only as
        // long as the current rebuild.
        connect(node, &QAbstractButton::clicked, this, [this, step] { openStep(step); });
        m_stepsLayout->addWidget(node, 0, Qt::AlignTop);
        m_stripScroll->watch(node);
        // Old and new nodes are matched by step key, not by position. A step that was not shown
        // before has no entry and appears at its final size.
        if (const auto before = shown.constFind(step.stepKey); before != shown.constEnd())
            node->animateFrom(before->first, before->second);
        node->show();
        // A connector follows each step but the last and takes its colour from the step on its
        // left, so four steps get three bars.
        if (i + 1 < status.steps.size()) {
            auto *connector = new Connector(step.isCompleted, m_stepsRow);
            m_stepsLayout->addWidget(connector, 0, Qt::AlignTop);
            connector->show();
        }
    }
    // The vertical scroll bar is switched off, so the area is fixed to the row's full height; a
    // lower one would cut the titles. A list with steps gets 12 pixels more.
    m_stepsArea->setFixedHeight(m_stepsRow->sizeHint().height() +
                                (status.steps.isEmpty() ? 0 : 12));
}

QList<SetupStepNode *> SetupWizardWidget::stepNodes() const {
    QList<SetupStepNode *> nodes;
    // Before the first status there is no layout, and the list is empty.
    if (!m_stepsLayout)
        return nodes;
    for (int i = 0; i < m_stepsLayout->count(); ++i) {
        // The connectors lie in the same layout; the cast leaves them out, and the nodes come in
        // their order on screen.
        if (auto *node = qobject_cast<SetupStepNode *>(m_stepsLayout->itemAt(i)->widget()))
            nodes.append(node);
    }
    return nodes;
}

SetupStepNode *SetupWizardWidget::stepNode(const QString &stepKey) const {
    for (SetupStepNode *node : stepNodes()) {
        if (node->step().stepKey == stepKey)
            return node;
    }
    return nullptr;
}

QCoro::Task<> SetupWizardWidget::reload() {
    QPointer<SetupWizardProvider> provider = m_provider;
    // Passes true where the first load passes false, so a checklist already held is asked for
    // again. The new steps reach the card through the holder's change signal, not through this
    // call.
    if (provider)
        co_await provider->fetchStatus(true);
}

QCoro::Task<> SetupWizardWidget::addSampleData() {
    QPointer<SetupWizardProvider> provider = m_provider;
    // Lets one request run at a time, and also covers a click that arrives before the button has
    // been disabled.
    if (!provider || provider->isLoading)
        co_return;
    // No confirmation and no message when added: the holder reloads the checklist itself. One
    // not added says why, and one whose outcome is unknown says so.
    QPointer<SetupWizardWidget> self(this);
    const WriteOutcome outcome = co_await provider->addSampleData();
    // The card may have been destroyed during the request, so the guard is tested before this is
    // used to show the message.
    if (self && !outcome.ok)
        RecordUi::showFailure(this, outcome.message);
}

QCoro::Task<std::any> SetupWizardWidget::openSidePanel(const SetupStepForm &form) {
    SidePanelOptions options;
    // The width is given as a function of the window's width, not as a fixed number.
    options.width = [](int windowWidth) { return sidePanelWidth(windowWidth); };
    options.durationMs = 300;
    options.curve = QEasingCurve::OutCubic;
    options.barrierColor = AppTheme::black;
    options.barrierOpacity = 0.5;
    options.barrierLabel = QStringLiteral("Close");
    // Hands on the panel's task without waiting for it. openStep keeps its own copy of the form
    // until that task is done, so the reference stays valid.
    return showSidePanel(this, form.build, options);
}

QCoro::Task<> SetupWizardWidget::openStep(SetupWizardStep step) {
    // The step comes in by value, so the coroutine owns it even if a rebuild deletes the clicked
    // node and its handler meanwhile. The guard tells after each wait whether the card still
    // exists.
    QPointer<SetupWizardWidget> self(this);
    const SetupStepForm *known = stepFormFor(step.stepKey);
    if (!known) {
        // The dialog submits the step and reloads the checklist itself.
        co_await SetupWizardDialog::open(this, step);
        co_return;
    }
    // Copied because the pointer leads into a table owned by this widget or by the shell, and
    // either can be gone before the opened form closes.
    const SetupStepForm form = *known;
    bool reloadAfter = false;
    switch (form.opening) {
    case SetupStepForm::Opening::SidePanel:
        // Saved or cancelled, the checklist is asked for again.
        co_await openSidePanel(form);
        reloadAfter = true;
        break;
    case SetupStepForm::Opening::Dialog: {
        const std::any result = co_await showAppDialog(this, form.build);
        reloadAfter = isTrue(result);
        break;
    }
    case SetupStepForm::Opening::Page: {
        Navigator *navigator = Navigator::of(this);
        // Without a navigator nothing has been opened, so there is no reason to reload either.
        if (!navigator)
            co_return;
        // Unnamed: the drawer keeps showing the dashboard as the current page.
        const std::any result = co_await navigator->push(Route(form.build));
        reloadAfter = isTrue(result);
        break;
    }
    }
    // Reached after the form has closed, when the page with this card may be gone; the reload
    // therefore goes through the tested guard.
    if (reloadAfter && self)
        co_await self->reload();
}

#include "setup_wizard_widget.moc"
