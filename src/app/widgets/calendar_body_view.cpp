/*
 * Draws a month, week or day of appointments as one self-painted widget and turns clicks and keys
 * into signals. show() hands in the index, the view and the selected day; the paint methods, the
 * hit test and the keyboard ring then read that state through shared geometry such as slotRect()
 * and dayRowHeights(), so a changed measure has to change for all of them. Arrow keys that change
 * the day only emit dayMoved: the ring follows once show() is called with the new day. The hour
 * and the entry within it are kept here, as m_focusHour and m_focusPosition.
 */
#include "widgets/calendar_body_view.h"

#include "core/app_theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Both end hours have a row, hence the + 1: hours 8 to 18 would give 11 rows.
constexpr int hourRows = CalendarRules::lastHour - CalendarRules::firstHour + 1;
constexpr int cellPadding = 6;
constexpr int chipHeight = 18;
constexpr int chipGap = 3;

QFont sized(const QFont &base, qreal pixels, QFont::Weight weight = QFont::Normal) {
    return AppTheme::pixelFont(base, pixels, weight);
}

// `text` in at most `lines` lines of `width`, the last one cut with an ellipsis.
QStringList wrapped(const QString &text, const QFont &font, int width, int lines) {
    QStringList shown;
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QFontMetrics metrics(font);
    while (shown.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before the line is measured: it is what breaks the text, and
        // textLength() depends on it.
        line.setLineWidth(width);
        const QString part = text.mid(line.textStart(), line.textLength());
        // The last allowed line takes all the text that is left, not just the part that fits, so
        // that elidedText() has something to cut and shows the ellipsis. With two lines, the first
        // holds its own words and the second the whole remainder, shortened to the width.
        if (shown.size() == lines - 1)
            shown << metrics.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight,
                                        width);
        else
            shown << part.trimmed();
    }
    layout.endLayout();
    return shown;
}

} // namespace

// The order of the tests matters: a local entry keeps the draft colours even when it is also
// completed. Only the completed look has a chip colour of its own, apart from its dot, for the
// month view's white text.
CalendarBodyView::Look CalendarBodyView::lookOf(const CalendarAppointment &entry) {
    if (entry.isLocal)
        return {AppTheme::calendarDraft, AppTheme::calendarDraft, AppTheme::calendarDraftFill,
                AppTheme::calendarDraftBorder, AppTheme::calendarDraftText};
    if (entry.isCompleted)
        return {AppTheme::calendarDone, AppTheme::calendarDoneChip, AppTheme::calendarDoneFill,
                AppTheme::calendarDoneBorder, AppTheme::calendarDoneText};
    return {AppTheme::calendarOpen, AppTheme::calendarOpen, AppTheme::calendarOpenFill,
            AppTheme::calendarOpenBorder, AppTheme::calendarOpenText};
}

CalendarBodyView::CalendarBodyView(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("calendarBody"));
    // Qt does not clear the background of an opaque widget, so paintEvent() has to cover the whole
    // rectangle itself, which it does with its first fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The ring goes around the focused day or entry, not around the whole body.
    setProperty("ownFocusMark", true);
    setAccessibleDescription(
        QStringLiteral("Arrows: move, Enter: open, Page Up and Page Down: the period before or"
                       " after"));
}

void CalendarBodyView::show(const CalendarIndex *index, CalendarViewType view, QDate selected,
                            QDate today) {
    // The pointer is kept and read again at every paint, click and key, so the index must stay
    // alive until another call replaces it. Null is allowed and shows an empty calendar. These
    // fields are set before the entries are counted below, because daySlotEntries() reads the
    // index and the selected day.
    m_index = index;
    m_view = view;
    m_selected = selected;
    m_today = today;
    if (view != CalendarViewType::Week)
        m_scrollX = 0;
    // The ring keeps its hour; in the day view it stays on an entry of it while there is one.
    const qsizetype entries =
        view == CalendarViewType::Day ? daySlotEntries(m_focusHour).size() : 0;
    // An hour without entries gives -1, the slot itself. Otherwise the position is pulled into
    // range: with two entries, 2 becomes 1, and -1 becomes 0, the first card.
    m_focusPosition = entries == 0 ? -1 : qBound(0, m_focusPosition, int(entries) - 1);
    update();
    // Without the focus there is nothing to announce, and the page must not scroll by itself when
    // new data arrives.
    if (hasFocus())
        ringMoved();
}

// Where the card at `position` within an hour stands: the first starts 5 below the slot's top and
// each next one dayCardHeight + 6 further down. paintDay() places its cards by the same steps, so
// both must change together or the ring leaves its card. The position is not checked against the
// number of entries.
QRect CalendarBodyView::dayCardRect(int hour, int position) const {
    const QRect slot = slotRect(m_selected, hour);
    if (slot.isEmpty() || position < 0)
        return {};
    return QRect(slot.left() + 8, slot.top() + 5 + position * (dayCardHeight + 6),
                 slot.width() - 16, dayCardHeight);
}

// The places the ring can take in the day view, top to bottom, as pairs of hour and position. An
// hour with two entries gives {9, 0} and {9, 1}; an empty hour gives one stop, {10, -1}, so that
// it can still be reached and booked.
QList<std::pair<int, int>> CalendarBodyView::dayStops() const {
    QList<std::pair<int, int>> stops;
    for (int hour = CalendarRules::firstHour; hour <= CalendarRules::lastHour; ++hour) {
        const qsizetype entries = daySlotEntries(hour).size();
        if (entries == 0)
            stops.append({hour, -1});
        for (int position = 0; position < entries; ++position)
            stops.append({hour, position});
    }
    return stops;
}

// Turns the ring's position within its hour into an index into m_index->entries(), or -1 when the
// ring is on an empty slot or the view is not the day view.
int CalendarBodyView::focusedEntry() const {
    if (m_view != CalendarViewType::Day || m_focusPosition < 0)
        return -1;
    const QList<int> entries = daySlotEntries(m_focusHour);
    return m_focusPosition < entries.size() ? entries.at(m_focusPosition) : -1;
}

// An empty rectangle means that no ring is drawn. ringMoved() relies on this too: it does not
// scroll for a focus that came from the mouse.
QRect CalendarBodyView::focusRect() const {
    if (!hasFocus() || !m_keyboard)
        return {};
    switch (m_view) {
    case CalendarViewType::Month:
        return monthCellRect(m_selected);
    case CalendarViewType::Week:
        return slotRect(m_selected, m_focusHour);
    case CalendarViewType::Day:
        return m_focusPosition >= 0 ? dayCardRect(m_focusHour, m_focusPosition)
                                    : slotRect(m_selected, m_focusHour);
    }
    return {};
}

void CalendarBodyView::moveRing(int step) {
    const QList<std::pair<int, int>> stops = dayStops();
    if (stops.isEmpty())
        return;
    // A ring that is on none of the stops goes to the first one, whatever the step. Otherwise the
    // step is held within the list, so Down on the last stop leaves it there and returns without a
    // repaint.
    const qsizetype at = stops.indexOf(std::pair{m_focusHour, m_focusPosition});
    const qsizetype to = qBound<qsizetype>(0, (at < 0 ? 0 : at + step), stops.size() - 1);
    if (to == at)
        return;
    std::tie(m_focusHour, m_focusPosition) = stops.at(to);
    update();
    ringMoved();
}

void CalendarBodyView::pressRing() {
    switch (m_view) {
    case CalendarViewType::Month:
        emit dayTapped(m_selected);
        return;
    case CalendarViewType::Week: {
        // The week view paints just the first entry of an hour, so that is the one Enter opens. An
        // empty hour is offered for a new booking instead.
        const QList<int> entries = weekCellEntries(m_selected, m_focusHour);
        if (entries.isEmpty())
            emit slotTapped(m_selected, m_focusHour);
        else
            emit entryTapped(entries.constFirst());
        return;
    }
    case CalendarViewType::Day:
        if (const int entry = focusedEntry(); entry >= 0)
            emit entryTapped(entry);
        else
            emit slotTapped(m_selected, m_focusHour);
        return;
    }
}

// Has to run after the focus fields and m_keyboard are set, since the name, the ring's rectangle
// and the scrolling are all derived from them.
void CalendarBodyView::ringMoved() {
    // What the ring is on, for a reader.
    const QString day = CalendarRules::rangeTitle(CalendarViewType::Day, m_selected);
    const QString hour = CalendarRules::hourLabel(m_focusHour);
    QString name;
    if (m_view == CalendarViewType::Month) {
        const qsizetype count = m_index ? m_index->onDay(m_selected).size() : 0;
        name = day + QStringLiteral(", ") + QString::number(count) +
               (count == 1 ? QStringLiteral(" entry") : QStringLiteral(" entries"));
    } else {
        // value(0, -1) gives the first entry of the cell, or -1 for an empty one, which is then
        // read out as "free".
        const int entry = m_view == CalendarViewType::Day
                              ? focusedEntry()
                              : weekCellEntries(m_selected, m_focusHour).value(0, -1);
        name =
            day + QStringLiteral(", ") + hour + QStringLiteral(", ") +
            (entry >= 0 && m_index ? m_index->entries().at(entry).title : QStringLiteral("free"));
    }
    setAccessibleName(name);
    // The accessible name above is set in any case; the scrolling below is only for a ring that
    // shows.
    const QRect ring = focusRect();
    if (ring.isEmpty())
        return;
    // A week wider than the view moves sideways to the ring's day.
    if (m_view == CalendarViewType::Week) {
        // The ring's rectangle already includes the current scroll, so the overlap is added to or
        // taken from m_scrollX. A ring starting 30 left of the time column's edge lowers it by 30.
        // On the right, QRect::right() is the last pixel inside, hence the + 1: in a view 600
        // wide, a ring ending at 649 raises it by 50.
        int x = m_scrollX;
        if (ring.left() < timeColumnWidth)
            x -= timeColumnWidth - ring.left();
        else if (ring.right() >= width())
            x += ring.right() - width() + 1;
        if (x != m_scrollX) {
            setScrollX(x);
            // setScrollX() does not report the change itself. What is sent is the field and not
            // `x`, because the value may have been clamped.
            emit scrolledTo(m_scrollX);
        }
    }
    // The page scrolls to the ring.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        // Looks for the nearest scroll area whose content holds this widget; one that merely
        // surrounds it in some other way is passed over.
        auto *area = qobject_cast<QScrollArea *>(up);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
            continue;
        // Asked again because a sideways move of the week above has shifted the rectangle.
        const QRect ring = focusRect();
        QRect shown(mapTo(area->widget(), ring.topLeft()), ring.size());
        // Keeps the heading in sight together with the ring, but only if everything from the
        // heading down to the ring fits the viewport with 8 to spare on both sides. For a ring
        // further down, the ring alone counts.
        if (m_heading && m_heading->isVisible()) {
            const int headingTop = m_heading->mapTo(area->widget(), QPoint(0, 0)).y();
            QRect withHeading = shown;
            withHeading.setTop(std::min(shown.top(), headingTop));
            if (withHeading.height() + 16 <= area->viewport()->height())
                shown = withHeading;
        }
        const QPoint centre = shown.center();
        // ensureVisible() takes a point and margins around it. Half the size plus 8 as margins
        // makes the whole rectangle visible with a gap of 8: a height of 60 gives 38 above and
        // below the centre.
        area->ensureVisible(centre.x(), centre.y(), shown.width() / 2 + 8, shown.height() / 2 + 8);
        break;
    }
}

void CalendarBodyView::keyPressEvent(QKeyEvent *event) {
    // Arrows and Enter on the number pad carry the keypad modifier, so it is masked out. Keys held
    // with Shift, Ctrl or another modifier go to the base class and leave the ring as it was.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The flag is raised before the key is handled because ringMoved() scrolls only to a ring that
    // shows. A key this widget does not use puts the old value back, so that it does not bring up
    // the ring.
    const bool wasShown = m_keyboard;
    m_keyboard = true;
    const int sideways = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    const int upDown = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
    if (sideways != 0) {
        emit dayMoved(m_selected.addDays(sideways));
    } else if (upDown != 0) {
        if (m_view == CalendarViewType::Month) {
            // One row of the month grid is a week, so Down on the 10th asks for the 17th. The day
            // may fall in the next month, and the receiver decides what to show.
            emit dayMoved(m_selected.addDays(7 * upDown));
        } else if (m_view == CalendarViewType::Week) {
            m_focusHour =
                qBound(CalendarRules::firstHour, m_focusHour + upDown, CalendarRules::lastHour);
            update();
            ringMoved();
        } else {
            moveRing(upDown);
        }
    } else if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        emit pageRequested(event->key() == Qt::Key_PageUp ? -1 : 1);
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
               event->key() == Qt::Key_Space) {
        pressRing();
    } else {
        m_keyboard = wasShown;
        QWidget::keyPressEvent(event);
        return;
    }
    // Paging and opening do not repaint here, so a ring that has just been switched on needs its
    // own update.
    if (!wasShown)
        update();
    event->accept();
}

void CalendarBodyView::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    // Focus that comes by Tab, or in any way but a mouse click, shows the ring. This is set before
    // ringMoved(), which needs it to find the ring's rectangle.
    m_keyboard = event->reason() != Qt::MouseFocusReason;
    update();
    ringMoved();
}

void CalendarBodyView::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    update();
}

void CalendarBodyView::mousePressEvent(QMouseEvent *event) {
    // A click hides the ring until the next key.
    if (m_keyboard) {
        m_keyboard = false;
        update();
    }
    QWidget::mousePressEvent(event);
}

int CalendarBodyView::contentWidth() const {
    return m_view == CalendarViewType::Week ? qMax(width(), weekMinWidth) : width();
}

// The offset runs from 0 to the part of the content that does not fit: content 900 wide in a view
// of 600 allows 0 to 300. Where everything fits, the limit is 0 and so is the offset.
void CalendarBodyView::setScrollX(int x) {
    const int limit = qMax(0, contentWidth() - width());
    const int clamped = qBound(0, x, limit);
    if (clamped == m_scrollX)
        return;
    m_scrollX = clamped;
    update();
}

int CalendarBodyView::monthRows() const {
    return CalendarRules::monthCellCount(m_selected) / 7;
}

qreal CalendarBodyView::monthCellHeight() const {
    // The ratio is width to height: at a width of 700 a column is 100 wide, and a ratio of 1.25
    // would make the cell 80 high.
    return width() / 7.0 / monthCellRatio;
}

// Each hour grows with its cards but never falls below daySlotMinHeight. With cards 50 high, three
// entries need 3 * 56 + 10 = 178. The 10 covers the 5 above the first card and leaves room under
// the last.
QList<int> CalendarBodyView::dayRowHeights() const {
    QList<int> heights;
    for (int r = 0; r < hourRows; ++r) {
        const qsizetype entries =
            m_index ? m_index->inSlot(m_selected, CalendarRules::firstHour + r).size() : 0;
        heights << qMax(daySlotMinHeight, int(entries) * (dayCardHeight + 6) + 10);
    }
    return heights;
}

// Works from the `width` passed in and not from the widget's own, so a layout can ask before
// resizing; that is why the cell height is not taken from monthCellHeight(). The month rounds up
// so that the last row's rounded bottom edge still lies inside.
int CalendarBodyView::heightFor(int width) const {
    switch (m_view) {
    case CalendarViewType::Month:
        return monthHeaderHeight + int(std::ceil(monthRows() * (width / 7.0 / monthCellRatio)));
    case CalendarViewType::Week:
        return weekHeaderHeight + allDayHeight + hourRows * weekRowHeight + 1;
    case CalendarViewType::Day: {
        int total = 0;
        for (int height : dayRowHeights())
            total += height;
        return total + 1;
    }
    }
    return 0;
}

// The left edge of the first day and the width of one day. Scrolling makes the left edge smaller:
// with a time column of 64 and an offset of 40, the first day starts at 24, partly behind the time
// column. The columns widen with the view but never shrink below weekDayWidth.
CalendarBodyView::Columns CalendarBodyView::weekColumns() const {
    const int dayWidth = qMax(weekDayWidth, (contentWidth() - timeColumnWidth) / 7);
    return {timeColumnWidth - m_scrollX, dayWidth};
}

QRect CalendarBodyView::monthCellRect(QDate day) const {
    if (m_view != CalendarViewType::Month || day.year() != m_selected.year() ||
        day.month() != m_selected.month())
        return {};
    // Cells count from 0 at the top left, with the days before the 1st as the offset. With an
    // offset of 3, the 15th is cell 17, which is column 3 of row 2.
    const int cell = CalendarRules::monthOffset(m_selected) + day.day() - 1;
    const qreal cellWidth = width() / 7.0;
    const qreal cellHeight = monthCellHeight();
    // Each edge is rounded, not the width, so that neighbouring cells meet without a gap or an
    // overlap. At a width of 500 the edges 71.43 and 142.86 become 71 and 143, and the next cell
    // starts at 143. The row edges work alike, with cell / 7 as a whole-number division done
    // first.
    const int left = int(std::round(cell % 7 * cellWidth));
    const int top = monthHeaderHeight + int(std::round(cell / 7 * cellHeight));
    const int right = int(std::round((cell % 7 + 1) * cellWidth));
    const int bottom = monthHeaderHeight + int(std::round((cell / 7 + 1) * cellHeight));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The place of an hour on a day, used for painting, for the ring and for finding what was clicked.
// Hours outside the rows, days outside the shown week or day, and the month view give an empty
// rectangle. In the week view it moves with the scroll and may lie behind the time column.
QRect CalendarBodyView::slotRect(QDate day, int hour) const {
    const int row = hour - CalendarRules::firstHour;
    if (row < 0 || row >= hourRows)
        return {};
    if (m_view == CalendarViewType::Week) {
        const qint64 column = CalendarRules::weekStart(m_selected).daysTo(day);
        if (column < 0 || column > 6)
            return {};
        const Columns columns = weekColumns();
        return QRect(columns.left + int(column) * columns.dayWidth,
                     weekHeaderHeight + allDayHeight + row * weekRowHeight, columns.dayWidth,
                     weekRowHeight);
    }
    if (m_view == CalendarViewType::Day && day == m_selected) {
        const QList<int> heights = dayRowHeights();
        int top = 0;
        for (int r = 0; r < row; ++r)
            top += heights.at(r);
        // The rows differ in height, so the top is the sum of those above. The slot starts one
        // pixel to the right of the line that paintDay() draws beside the hours.
        return QRect(timeColumnWidth + 1, top, width() - timeColumnWidth - 1, heights.at(row));
    }
    return {};
}

// The text a month cell stands for, uncut: with a cap of 3, five entries give three job numbers
// and "+2 MORE". It follows the same cap and wording as paintMonth(), which must be changed along
// with it.
QStringList CalendarBodyView::monthCellLines(QDate day) const {
    QStringList lines;
    if (!m_index)
        return lines;
    const QList<int> entries = m_index->onDay(day);
    for (int i = 0; i < entries.size() && i < monthChips; ++i)
        lines << m_index->entries().at(entries.at(i)).jobNumber;
    if (entries.size() > monthChips)
        lines << QStringLiteral("+") + QString::number(entries.size() - monthChips) +
                     QStringLiteral(" MORE");
    return lines;
}

// With no index the list is empty, so a caller that finds an entry in it may use m_index without a
// further check. The painting of the week and of the day depends on that.
QList<int> CalendarBodyView::weekCellEntries(QDate day, int hour) const {
    return m_index ? m_index->inSlot(day, hour) : QList<int>{};
}

QList<int> CalendarBodyView::daySlotEntries(int hour) const {
    return m_index ? m_index->inSlot(m_selected, hour) : QList<int>{};
}

void CalendarBodyView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::white);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (m_view) {
    case CalendarViewType::Month:
        paintMonth(painter);
        break;
    case CalendarViewType::Week:
        paintWeek(painter);
        break;
    case CalendarViewType::Day:
        paintDay(painter);
        break;
    }
    // The keyboard's ring: a white band under a blue line, readable on every fill of a cell.
    if (const QRect ring = focusRect(); !ring.isEmpty()) {
        painter.setBrush(Qt::NoBrush);
        for (const auto &[colour, width] :
             {std::pair(AppTheme::white, 4.0), std::pair(AppTheme::focusRing, 2.0)}) {
            painter.setPen(QPen(colour, width));
            // The inset of 2 keeps the wide pen inside the cell: 4 wide, it covers 0 to 4 from the
            // edge, and the blue pen covers 1 to 3, which leaves a white line on both sides of it.
            painter.drawRoundedRect(QRectF(ring).adjusted(2, 2, -2, -2), 6, 6);
        }
    }
}

void CalendarBodyView::paintMonth(QPainter &painter) const {
    const qreal cellWidth = width() / 7.0;
    painter.setFont(sized(font(), AppTheme::fontCaption, QFont::Bold));
    painter.setPen(AppTheme::mutedText);
    for (int c = 0; c < 7; ++c) {
        const QRectF head(c * cellWidth, 0, cellWidth, monthHeaderHeight);
        // 1 March 2026 is a Sunday, so the headings run from Sunday to Saturday. The date serves
        // only to name the weekdays and has nothing to do with the month shown.
        painter.drawText(head, Qt::AlignCenter,
                         CalendarRules::dayShort(QDate(2026, 3, 1).addDays(c)));
    }
    const int cells = CalendarRules::monthCellCount(m_selected);
    const qreal cellHeight = monthCellHeight();
    const QFont dayFont = sized(font(), AppTheme::fontSmall, QFont::DemiBold);
    const QFont chipFont = sized(font(), AppTheme::chipTextPx, QFont::Bold);
    const QFont moreFont = sized(font(), 10, QFont::Bold);
    for (int cell = 0; cell < cells; ++cell) {
        const QRectF box(cell % 7 * cellWidth, monthHeaderHeight + cell / 7 * cellHeight, cellWidth,
                         cellHeight);
        // Cells before the 1st and after the last day have no date; they get the filler colour and
        // nothing else.
        const std::optional<QDate> day = CalendarRules::monthCellDate(m_selected, cell);
        const QColor background = !day              ? AppTheme::calendarFiller
                                  : *day == m_today ? AppTheme::calendarToday
                                                    : AppTheme::white;
        painter.fillRect(box, background);
        painter.setPen(QPen(AppTheme::hairline, 1));
        painter.drawRect(box.adjusted(0, 0, -0.5, -0.5));
        if (!day)
            continue;
        painter.setFont(dayFont);
        painter.setPen(AppTheme::appBarForeground);
        painter.drawText(box.adjusted(cellPadding, 4, -cellPadding, 0),
                         Qt::AlignTop | Qt::AlignRight, QString::number(day->day()));
        if (!m_index)
            continue;
        const QList<int> entries = m_index->onDay(*day);
        // The clip keeps chips and the "MORE" line from spilling into the next cell when the cells
        // are low or narrow. The restore at the end of the loop lifts it again, or the following
        // cells would not be painted.
        painter.save();
        painter.setClipRect(box);
        // The chips start 24 down, below the day number, and follow every 21 (chipHeight +
        // chipGap): at 24, 45 and so on. After the loop `top` is under the last chip, where the
        // "MORE" line goes.
        qreal top = box.top() + 24;
        for (int i = 0; i < entries.size() && i < monthChips; ++i) {
            const CalendarAppointment &entry = m_index->entries().at(entries.at(i));
            const QRectF chip(box.left() + 4, top, box.width() - 8, chipHeight);
            painter.setPen(Qt::NoPen);
            painter.setBrush(lookOf(entry).chip);
            painter.drawRoundedRect(chip, 4, 4);
            painter.setFont(chipFont);
            painter.setPen(AppTheme::white);
            const QString text = QFontMetrics(chipFont).elidedText(entry.jobNumber, Qt::ElideRight,
                                                                   int(chip.width()) - 8);
            painter.drawText(chip.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
            top += chipHeight + chipGap;
        }
        if (entries.size() > monthChips) {
            painter.setFont(moreFont);
            painter.setPen(AppTheme::mutedText);
            painter.drawText(QRectF(box.left() + 6, top, box.width() - 12, 14),
                             Qt::AlignVCenter | Qt::AlignLeft,
                             QStringLiteral("+") + QString::number(entries.size() - monthChips) +
                                 QStringLiteral(" MORE"));
        }
        painter.restore();
    }
}

void CalendarBodyView::paintWeek(QPainter &painter) const {
    const Columns columns = weekColumns();
    const QList<QDate> days = CalendarRules::weekDays(m_selected);
    const int gridTop = weekHeaderHeight + allDayHeight;
    const QFont headFont = sized(font(), AppTheme::fontCaption, QFont::Bold);
    const QFont labelFont = sized(font(), 11, QFont::DemiBold);
    // The grid's lines are outlines only.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(AppTheme::hairline, 1));
    for (int c = 0; c < 7; ++c) {
        const QDate day = days.at(c);
        const bool today = day == m_today;
        const int left = columns.left + c * columns.dayWidth;
        const QRect head(left, 0, columns.dayWidth, weekHeaderHeight);
        painter.fillRect(head, today ? AppTheme::calendarTodayHeader : AppTheme::calendarHeader);
        painter.setPen(AppTheme::appBarForeground);
        painter.setFont(headFont);
        painter.drawText(head, Qt::AlignCenter,
                         CalendarRules::dayShort(day) + QLatin1Char(' ') +
                             QString::number(day.month()) + QLatin1Char('/') +
                             QString::number(day.day()));
        const QRect allDay(left, weekHeaderHeight, columns.dayWidth, allDayHeight);
        if (today)
            painter.fillRect(allDay, AppTheme::calendarTodayHeader);
        for (int r = 0; r < hourRows; ++r) {
            const QRect cell(left, gridTop + r * weekRowHeight, columns.dayWidth, weekRowHeight);
            if (today)
                painter.fillRect(cell, AppTheme::calendarTodaySlot);
            painter.setPen(QPen(AppTheme::hairline, 1));
            // A one pixel outline reaches one pixel beyond the QRect it is given, so the rectangle
            // is made smaller by one to stay within its cell.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            const QList<int> entries = weekCellEntries(day, CalendarRules::firstHour + r);
            // A cell has room for one pill, so just the first entry of the hour is shown.
            if (!entries.isEmpty())
                paintPill(painter, cell.adjusted(3, 3, -4, -4),
                          m_index->entries().at(entries.constFirst()));
        }
        painter.setPen(QPen(AppTheme::hairline, 1));
        painter.drawRect(head.adjusted(0, 0, -1, -1));
        painter.drawRect(allDay.adjusted(0, 0, -1, -1));
    }
    // The time column stays in place while the days move sideways.
    const QRect corner(0, 0, timeColumnWidth, weekHeaderHeight);
    // This has to come after the days: scrolled columns run in under the time column, and the
    // white fill covers them before the hours are drawn on top.
    painter.fillRect(QRect(0, 0, timeColumnWidth, height()), AppTheme::white);
    painter.setPen(QPen(AppTheme::hairline, 1));
    painter.drawRect(corner.adjusted(0, 0, -1, -1));
    const QRect allDayLabel(0, weekHeaderHeight, timeColumnWidth, allDayHeight);
    painter.drawRect(allDayLabel.adjusted(0, 0, -1, -1));
    painter.setFont(labelFont);
    painter.setPen(AppTheme::mutedText);
    painter.drawText(allDayLabel, Qt::AlignCenter, QStringLiteral("ALL-\nDAY"));
    for (int r = 0; r < hourRows; ++r) {
        const QRect label(0, gridTop + r * weekRowHeight, timeColumnWidth, weekRowHeight);
        painter.setPen(QPen(AppTheme::hairline, 1));
        painter.drawRect(label.adjusted(0, 0, -1, -1));
        painter.setPen(AppTheme::mutedText);
        painter.drawText(label.adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter,
                         CalendarRules::hourLabel(CalendarRules::firstHour + r));
    }
}

void CalendarBodyView::paintPill(QPainter &painter, const QRect &box,
                                 const CalendarAppointment &entry) const {
    // The grid drawn after the pill keeps its own pen and brush.
    painter.save();
    const Look look = lookOf(entry);
    painter.setPen(QPen(look.border, 1));
    painter.setBrush(look.fill);
    // Half a pixel inwards puts the one pixel border on pixel centres, so its straight sides stay
    // sharp under antialiasing.
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.dot);
    painter.drawEllipse(QPointF(box.left() + 9, box.top() + 11), 3.5, 3.5);
    const QFont titleFont = sized(font(), 11, QFont::DemiBold);
    painter.setFont(titleFont);
    painter.setPen(look.text);
    // The text starts 17 in, clear of the dot, whose right side ends at 12.5 (centre 9, radius
    // 3.5).
    const QRect textBox = box.adjusted(17, 3, -4, -2);
    // Wrapped with the very font that is set on the painter; measured with another one, the lines
    // could run out of the pill.
    const QStringList lines = wrapped(entry.title, titleFont, textBox.width(), 2);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignTop, lines.join(QLatin1Char('\n')));
    painter.restore();
}

void CalendarBodyView::paintDay(QPainter &painter) const {
    // Taken once for all rows. `top` then runs down by these heights, which gives the same tops
    // that slotRect() works out for each hour.
    const QList<int> heights = dayRowHeights();
    const QFont labelFont = sized(font(), AppTheme::fontCaption, QFont::DemiBold);
    const QFont hintFont = sized(font(), AppTheme::fontCaption);
    int top = 0;
    for (int r = 0; r < hourRows; ++r) {
        const int hour = CalendarRules::firstHour + r;
        const QRect row(0, top, width(), heights.at(r));
        painter.setPen(QPen(AppTheme::hairline, 1));
        painter.drawLine(row.bottomLeft(), row.bottomRight());
        painter.setFont(labelFont);
        painter.setPen(AppTheme::mutedText);
        painter.drawText(QRect(0, top + 8, timeColumnWidth - 10, 20),
                         Qt::AlignRight | Qt::AlignVCenter, CalendarRules::hourLabel(hour));
        painter.setPen(QPen(AppTheme::cardBorder, 1));
        painter.drawLine(timeColumnWidth, top, timeColumnWidth, top + heights.at(r));
        const QRect slot = slotRect(m_selected, hour);
        const QList<int> entries = daySlotEntries(hour);
        if (entries.isEmpty()) {
            painter.setFont(hintFont);
            painter.setPen(AppTheme::hint);
            painter.drawText(slot.adjusted(12, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("+ Tap slot to schedule service booking"));
        }
        // The same 5 and dayCardHeight + 6 as in dayCardRect(), which places the ring on these
        // cards.
        int cardTop = top + 5;
        for (int index : entries) {
            paintDayCard(painter, QRect(slot.left() + 8, cardTop, slot.width() - 16, dayCardHeight),
                         m_index->entries().at(index));
            cardTop += dayCardHeight + 6;
        }
        top += heights.at(r);
    }
}

void CalendarBodyView::paintDayCard(QPainter &painter, const QRect &box,
                                    const CalendarAppointment &entry) const {
    // The rows drawn after the card keep their own pen and brush.
    painter.save();
    const Look look = lookOf(entry);
    painter.setPen(QPen(look.border, 1));
    painter.setBrush(look.fill);
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.dot);
    painter.drawEllipse(QPointF(box.left() + 14, box.top() + 16), 4.5, 4.5);

    const QString badge = CalendarRules::statusText(entry);
    const QFont badgeFont = sized(font(), AppTheme::chipTextPx, QFont::Bold);
    // The badge is measured before the text is laid out because the title and the line below get
    // only what it leaves. The 16 is 8 of padding on each side of the word.
    const int badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(badge) + 16;
    const QRect badgeBox(box.right() - 10 - badgeWidth, box.top() + (box.height() - 20) / 2,
                         badgeWidth, 20);
    painter.setBrush(look.dot);
    painter.drawRoundedRect(badgeBox, 10, 10);
    painter.setFont(badgeFont);
    painter.setPen(AppTheme::white);
    painter.drawText(badgeBox, Qt::AlignCenter, badge);

    const int textLeft = box.left() + 26;
    // In a box from 0 to 399 with a badge 66 wide, the badge starts at 323, and the text gets 323
    // - 10 - 26 = 287. Longer text is cut with an ellipsis.
    const int textWidth = badgeBox.left() - 10 - textLeft;
    const QFont titleFont = sized(font(), AppTheme::fontSmall, QFont::Bold);
    painter.setFont(titleFont);
    painter.setPen(look.text);
    painter.drawText(QRect(textLeft, box.top() + 6, textWidth, 18),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(titleFont).elidedText(entry.title, Qt::ElideRight, textWidth));
    const QFont lineFont = sized(font(), AppTheme::fontCaption);
    painter.setFont(lineFont);
    painter.setPen(AppTheme::mutedText);
    const QString line = entry.customerName + QStringLiteral(" \u2022 ") +
                         CalendarRules::vehicleWithPlate(entry) + QStringLiteral(" \u2022 ") +
                         entry.jobNumber;
    painter.drawText(QRect(textLeft, box.top() + 26, textWidth, 18),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(lineFont).elidedText(line, Qt::ElideRight, textWidth));
    painter.restore();
}

void CalendarBodyView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (m_view == CalendarViewType::Month) {
        // The headings are ruled out first: a point just above the grid would give a small
        // negative fraction, which int() turns into row 0.
        if (at.y() < monthHeaderHeight)
            return;
        // The column is held to 0 to 6 because a button pressed inside the widget can be released
        // outside it. At a width of 700, x = 250 is column 2. A filler cell has no date, so a
        // click on it emits nothing.
        const int column = qBound(0, int(at.x() / (width() / 7.0)), 6);
        const int row = int((at.y() - monthHeaderHeight) / monthCellHeight());
        if (const std::optional<QDate> day =
                CalendarRules::monthCellDate(m_selected, row * 7 + column))
            emit dayTapped(*day);
        return;
    }
    const QList<QDate> days = m_view == CalendarViewType::Week ? CalendarRules::weekDays(m_selected)
                                                               : QList<QDate>{m_selected};
    for (const QDate &day : days) {
        for (int hour = CalendarRules::firstHour; hour <= CalendarRules::lastHour; ++hour) {
            if (!slotRect(day, hour).contains(at))
                continue;
            // A slot scrolled behind the time column still contains the point, so a click on the
            // hours would otherwise count for a day that is hidden there.
            if (m_view == CalendarViewType::Week && at.x() < timeColumnWidth)
                return;
            const QList<int> entries = m_index ? m_index->inSlot(day, hour) : QList<int>{};
            if (entries.isEmpty())
                emit slotTapped(day, hour);
            else
                emit entryTapped(entries.constFirst());
            return;
        }
    }
}

void CalendarBodyView::wheelEvent(QWheelEvent *event) {
    // Sideways wheels move the week; up and down belong to the page.
    const int sideways = event->angleDelta().x();
    if (m_view == CalendarViewType::Week && sideways != 0 && contentWidth() > width()) {
        // One notch of a usual wheel is 120, which moves the week by 60; setScrollX() stops it at
        // both ends.
        setScrollX(m_scrollX - sideways / 2);
        event->accept();
        return;
    }
    // An ignored event goes on to the parent, which lets the surrounding page scroll.
    event->ignore();
}
