/*
 * Draws a dashboard row in a single widget, from parts its setters store. A setter that changes
 * the row's size asks the layout to measure again, and those that change a spoken part also
 * rebuild the accessible name. Size hints and painting share the same measuring helpers (leadSize,
 * trailingWidth, linesHeight, contentTop), so the room asked for matches what is drawn. A trailing
 * control is the one real child widget; it has no layout, so placeControl positions it by hand.
 * Mouse clicks and the keyboard both end in clicked().
 */
#include "screens/dashboard/dashboard_row.h"

#include "core/app_theme.h"
#include "records/lists/status_badge.h"
#include "ui/app_icon.h"
#include "ui/pressable_by_keys.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int clockSize = 38;
constexpr int clockIcon = 18;
constexpr int dateWidth = 48;
constexpr int dateHeight = 52;
constexpr int dateBand = 18; // the month's band at the top of the date block
constexpr int avatarSize = 40;
// Between the lead, the lines and the end of the row.
constexpr int partGap = 12;
// The least room the lines keep when the row is narrow.
constexpr int leastLineWidth = 40;

} // namespace

DashboardRow::DashboardRow(QWidget *parent)
    : QWidget(parent) {
    // Fixed in height: a layout gives the row exactly the height of sizeHint(), while its width
    // may grow or shrink.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void DashboardRow::setMargins(int top, int bottom) {
    m_top = top;
    m_bottom = bottom;
    updateGeometry();
}

void DashboardRow::setDivided(bool divided) {
    m_divided = divided;
    updateGeometry();
}

// The early return keeps a second call from adding the keyboard handling twice. Keys emit the same
// signal as a mouse click, so a listener needs one connection. The name handed over is the one
// built so far, so lines and trailing parts belong before this call.
void DashboardRow::setClickable() {
    if (m_clickable)
        return;
    m_clickable = true;
    setCursor(Qt::PointingHandCursor);
    PressableByKeys::make(this, accessibleName(), [this] { emit clicked(); });
}

void DashboardRow::setClockLead() {
    m_lead = Lead::Clock;
    updateGeometry();
}

void DashboardRow::setDateLead(const QString &month, const QString &day) {
    m_lead = Lead::Date;
    m_dateMonth = month;
    m_dateDay = day;
    updateAccessibleName();
    updateGeometry();
}

// The letter is left out of the accessible name, so unlike setDateLead this has no name to
// refresh.
void DashboardRow::setAvatarLead(const QString &letter) {
    m_lead = Lead::Avatar;
    m_leadText = letter;
    updateGeometry();
}

void DashboardRow::addLine(const Line &line) {
    m_lines << line;
    updateAccessibleName();
    updateGeometry();
}

void DashboardRow::setTrailingText(const QString &text, bool italic) {
    m_trailingText = text;
    m_trailingItalic = italic;
    updateAccessibleName();
    updateGeometry();
}

// The name serves only texts(); it is the status that decides whether a pill is measured, painted
// and spoken.
void DashboardRow::setTrailingBadge(const QString &name, const QString &status, qreal pixels) {
    m_badgeName = name;
    m_badgeStatus = status;
    m_badgePixels = pixels;
    updateAccessibleName();
    updateGeometry();
}

// The row becomes the control's parent and so deletes it with itself. m_control is a QPointer, so
// it reads as null if the control is destroyed earlier, and the row then measures as if it had
// none.
void DashboardRow::setTrailingControl(QWidget *control) {
    m_control = control;
    if (control) {
        control->setParent(this);
        placeControl();
    }
    updateGeometry();
}

// Gives stored texts, not the shortened ones on screen, so a title cut with an ellipsis still
// comes back in full. Several lines may share a name; each match is added in the order it was put
// in.
QStringList DashboardRow::texts(const QString &name) const {
    QStringList found;
    for (const Line &line : m_lines)
        if (line.name == name)
            found << line.text;
    if (name == QLatin1String("rowTrailing") && !m_trailingText.isEmpty())
        found << m_trailingText;
    // Without the check for an empty name, asking for "" would match a row that has no badge and
    // return an empty status.
    if (!m_badgeName.isEmpty() && name == m_badgeName)
        found << m_badgeStatus;
    if (m_lead == Lead::Date && name == QLatin1String("dateMonth"))
        found << m_dateMonth;
    if (m_lead == Lead::Date && name == QLatin1String("dateDay"))
        found << m_dateDay;
    if (m_lead == Lead::Avatar && name == QLatin1String("customerAvatar"))
        found << m_leadText;
    return found;
}

QSize DashboardRow::leadSize() const {
    switch (m_lead) {
    case Lead::Clock:
        return {clockSize, clockSize};
    case Lead::Date:
        return {dateWidth, dateHeight};
    case Lead::Avatar:
        return {avatarSize, avatarSize};
    case Lead::None:
        break;
    }
    // A width of 0 tells the callers that there is no lead, and so no gap after it either.
    return {0, 0};
}

QFont DashboardRow::lineFont(const Line &line) const {
    return AppTheme::pixelFont(font(), line.pixels, line.weight);
}

QFont DashboardRow::trailingFont() const {
    QFont trailing = AppTheme::pixelFont(font(), AppTheme::fontSmall);
    trailing.setItalic(m_trailingItalic);
    return trailing;
}

// The first part found decides the width: control, then pill, then text. The text gets one spare
// pixel beyond its advance. 0 means the end is empty and the lines may run to the right edge.
int DashboardRow::trailingWidth() const {
    if (m_control)
        return m_control->sizeHint().width();
    if (!m_badgeStatus.isEmpty())
        return StatusBadge::sizeFor(m_badgeStatus, font(), m_badgePixels).width();
    if (!m_trailingText.isEmpty())
        return QFontMetrics(trailingFont()).horizontalAdvance(m_trailingText) + 1;
    return 0;
}

int DashboardRow::linesHeight() const {
    int height = 0;
    for (const Line &line : m_lines)
        height += QFontMetrics(lineFont(line)).height();
    // Spacing goes between lines only: heights of 20 and 17 with a spacing of 2 make 39. The qMax
    // keeps a row without lines at 0, where size - 1 would otherwise subtract a spacing.
    return height + m_lineSpacing * qMax<qsizetype>(0, m_lines.size() - 1);
}

// The divider takes the top pixel of the row, so content of a divided row starts one pixel lower,
// before its top margin.
int DashboardRow::contentTop() const {
    return (m_divided ? 1 : 0) + m_top;
}

// In a row 300 wide with a date block (48) and a trailing part of 60, the lines start at 48 + 12 =
// 60 and end at 300 - 72 = 228, which leaves them 168. A row too small for its parts gives 0
// rather than a negative size.
QRect DashboardRow::linesRect() const {
    const int leadWidth = leadSize().width();
    const int left = leadWidth > 0 ? leadWidth + partGap : 0;
    const int trailing = trailingWidth();
    const int right = width() - (trailing > 0 ? trailing + partGap : 0);
    const int top = contentTop();
    return QRect(left, top, qMax(0, right - left), qMax(0, height() - top - m_bottom));
}

// The height is that of the tallest part plus margins and divider: a date block (52) with margins
// of 10 in a divided row needs 1 + 10 + 52 + 10 = 73, if the lines are no taller. The width is
// just the minimum one, so a long text never widens the card; it is cut when painted.
QSize DashboardRow::sizeHint() const {
    int content = qMax(leadSize().height(), linesHeight());
    if (m_control)
        content = qMax(content, m_control->sizeHint().height());
    if (!m_badgeStatus.isEmpty())
        content =
            qMax(content, StatusBadge::sizeFor(m_badgeStatus, font(), m_badgePixels).height());
    if (!m_trailingText.isEmpty())
        content = qMax(content, QFontMetrics(trailingFont()).height());
    return minimumSizeHint().expandedTo(QSize(0, contentTop() + content + m_bottom));
}

// A clock row with an empty end needs 38 + 12 + 40 = 90 across. The height of 0 does not let a
// layout squash the row, since the Fixed policy holds it to sizeHint().
QSize DashboardRow::minimumSizeHint() const {
    const int leadWidth = leadSize().width();
    const int trailing = trailingWidth();
    return {(leadWidth > 0 ? leadWidth + partGap : 0) + leastLineWidth +
                (trailing > 0 ? trailing + partGap : 0),
            0};
}

void DashboardRow::paintLead(QPainter &painter, const QRect &box) const {
    switch (m_lead) {
    case Lead::None:
        return;
    case Lead::Clock: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::primaryTint);
        painter.drawRoundedRect(box, 8, 8);
        const QPixmap clock =
            AppIcon::pixmap(QStringLiteral("clock"), AppTheme::primary, clockIcon);
        // On a high-density screen the pixmap holds more pixels than it should cover, so it is
        // placed by its logical size. QRect::center() rounds down for even sizes, hence the + 1:
        // for a box of 38 at 0 the centre is 18, and an icon of 18 starts at 18 + 1 - 9 = 10,
        // leaving 10 on both sides.
        const QSize shown = clock.deviceIndependentSize().toSize();
        painter.drawPixmap(QRect(QPoint(box.center().x() + 1 - shown.width() / 2,
                                        box.center().y() + 1 - shown.height() / 2),
                                 shown),
                           clock);
        return;
    }
    case Lead::Date: {
        // Moved in by half a pixel so that the one-pixel pen falls on whole pixels and stays sharp
        // under antialiasing.
        const QRectF outline = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(AppTheme::dateBlock, 1));
        painter.setBrush(AppTheme::white);
        painter.drawRoundedRect(outline, 8, 8);
        // The month's band follows the block's rounded top corners.
        const QRect inner = box.adjusted(1, 1, -1, -1);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(inner), 7, 7);
        const QRect band(inner.left(), inner.top(), inner.width(), dateBand);
        // The clip is needed for the band alone; restoring the painter drops it before the texts
        // are drawn.
        painter.save();
        painter.setClipPath(rounded);
        painter.fillRect(band, AppTheme::dateBlock);
        painter.restore();
        painter.setPen(AppTheme::white);
        painter.setFont(AppTheme::pixelFont(font(), 11, QFont::Bold));
        painter.drawText(band, Qt::AlignCenter, m_dateMonth);
        painter.setPen(AppTheme::dateBlock);
        painter.setFont(AppTheme::pixelFont(font(), AppTheme::fontHeading, QFont::Bold));
        // The day gets what the band leaves: the inner block is 50 high and the band 18, so 32
        // remain.
        painter.drawText(
            QRect(inner.left(), band.bottom() + 1, inner.width(), inner.bottom() - band.bottom()),
            Qt::AlignCenter, m_dateDay);
        return;
    }
    case Lead::Avatar: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::avatarTint);
        painter.drawEllipse(box);
        QFont letter = font();
        letter.setBold(true);
        painter.setFont(letter);
        painter.setPen(AppTheme::primary);
        painter.drawText(box, Qt::AlignCenter, m_leadText);
        return;
    }
    }
}

void DashboardRow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_divided)
        painter.fillRect(QRect(0, 0, width(), 1), AppTheme::divider);
    // Lead, lines and end are each centred in this same band between the margins, so they line up
    // whatever their heights.
    const int top = contentTop();
    const int content = height() - top - m_bottom;
    const QSize lead = leadSize();
    if (m_lead != Lead::None)
        paintLead(painter, QRect(QPoint(0, top + (content - lead.height()) / 2), lead));

    const QRect lines = linesRect();
    // The lines are centred as one block and then stacked downwards, each with its own font's
    // height, just as linesHeight() adds them up.
    int y = top + (content - linesHeight()) / 2;
    for (const Line &line : m_lines) {
        const QFont shown = lineFont(line);
        const QFontMetrics metrics(shown);
        painter.setFont(shown);
        painter.setPen(line.colour);
        const QRect box(lines.left(), y, lines.width(), metrics.height());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(line.text, Qt::ElideRight, box.width()));
        y += metrics.height() + m_lineSpacing;
    }

    if (!m_badgeStatus.isEmpty()) {
        const QSize pill = StatusBadge::sizeFor(m_badgeStatus, font(), m_badgePixels);
        StatusBadge::paint(
            painter,
            QRect(QPoint(width() - pill.width(), top + (content - pill.height()) / 2), pill),
            m_badgeStatus, font(), m_badgePixels);
    } else if (!m_trailingText.isEmpty() && !m_control) {
        painter.setFont(trailingFont());
        painter.setPen(AppTheme::mutedText);
        // This local hides QWidget::width(), which is why the next line spells out this->width().
        const int width = trailingWidth();
        painter.drawText(QRect(this->width() - width, top, width, content),
                         Qt::AlignRight | Qt::AlignVCenter, m_trailingText);
    }
}

// A row that is not clickable leaves the press to QWidget, which ignores it so that it can reach
// the parent. A clickable one accepts it and remembers whether it was the left button.
void DashboardRow::mousePressEvent(QMouseEvent *event) {
    if (!m_clickable)
        return QWidget::mousePressEvent(event);
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void DashboardRow::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_clickable)
        return QWidget::mouseReleaseEvent(event);
    // A click needs the left button pressed on the row and released inside it; dragging off before
    // letting go cancels it.
    const bool tapped = m_pressed && event->button() == Qt::LeftButton &&
                        rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // Emitted last, with the pressed state already cleared, so nothing here touches the row after
    // a slot has run.
    if (tapped)
        emit clicked();
}

void DashboardRow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeControl();
}

// The text sizes are worked out from the widget's font, so a new font can change the height the
// row needs.
void DashboardRow::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

// Puts the control at its preferred size against the right edge, centred like the painted parts.
// The call from setTrailingControl may come before the row has its final size; resizeEvent then
// places it again.
void DashboardRow::placeControl() {
    if (!m_control)
        return;
    const QSize size = m_control->sizeHint();
    const int top = contentTop();
    const int content = height() - top - m_bottom;
    m_control->setGeometry(width() - size.width(), top + (content - size.height()) / 2,
                           size.width(), size.height());
}

// Painted text is invisible to a screen reader, so the parts are joined here into one name, such
// as "SEP 05, Brake check, Paid". Empty trailing parts are skipped so that no stray commas are
// read.
void DashboardRow::updateAccessibleName() {
    QStringList parts;
    if (m_lead == Lead::Date)
        parts << m_dateMonth + QLatin1Char(' ') + m_dateDay;
    for (const Line &line : m_lines)
        parts << line.text;
    if (!m_trailingText.isEmpty())
        parts << m_trailingText;
    if (!m_badgeStatus.isEmpty())
        parts << m_badgeStatus;
    setAccessibleName(parts.join(QStringLiteral(", ")));
}
