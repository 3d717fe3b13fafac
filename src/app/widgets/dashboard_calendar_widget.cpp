/*
 * Shows the entries gathered from the service and job card lists, together with notes made on this
 * card, by month, week or day. A change of day, view or notes ends in rebuild(), which brings the
 * index up to date, sets the title and the view buttons, hands the index to the body and fits its
 * height. refreshIndex() takes up the last shared gathering when it still fits, gathers at once
 * when the lists are short, and otherwise starts a worker whose result is shown by a later
 * rebuild(). Taps in the body open dialogs as coroutines, which check that the card still exists
 * once the dialog has closed.
 */
#include "widgets/dashboard_calendar_widget.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/jobcard_provider.h"
#include "providers/service_provider.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "records/api/off_thread.h"
#include "records/common/record_ui.h"
#include "records/store/list_release.h"
#include "ui/app_icon.h"
#include "ui/list_journal.h"
#include "ui/navigator.h"
#include "ui/provider_root.h"
#include "ui/providers.h"
#include "ui/scroll_bar_in_sight.h"
#include "widgets/calendar_body_view.h"
#include "widgets/calendar_dialogs.h"

#include <QCoroTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <chrono>

namespace {

QWidget *legendDot(const QColor &colour, const QString &label, QWidget *parent) {
    auto *item = new QWidget(parent);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(RecordUi::colourMark(colour, QSize(10, 10), 5, item));
    // Font and colour without a style sheet of its own, the font set before the text joins the
    // row (under the window's sheet a font change styles a label at once, and again when shown).
    auto *text = new QLabel(label);
    // The label has no parent yet, so the base font is read from the item it is about to join.
    text->setFont(AppTheme::pixelFont(item->font(), AppTheme::fontCaption, QFont::DemiBold));
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, AppTheme::mutedText);
    text->setPalette(palette);
    row->addWidget(text);
    return item;
}

// The last gathering without notes, kept for the run (see refreshIndex): the journals' serials
// and revisions of both lists, the weeks, and the index (its lists are shared, not copied).
struct DashboardCalendarGathering {
    QList<quint64> stamps;
    std::pair<QDate, QDate> days;
    CalendarIndex index;
};

// Puts `next` in `held` and lets go of what it held on a worker when that is long: freeing tens of
// thousands of entries would hold the UI thread for milliseconds.
void dashboardCalendarReplace(CalendarIndex &held, CalendarIndex next) {
    // The new index is in place before the old one is let go, so `held` stays usable throughout. A
    // short old index is simply freed when this function returns.
    CalendarIndex old = std::exchange(held, std::move(next));
    if (old.entries().size() >= ListRelease::kOffThreadFrom)
        OffThread::release(std::move(old));
}

// One instance serves all calendars of the run. Callers get a reference and write through it, and
// its stamps, days and index have to be replaced together, since a match on the first two is taken
// as proof that the third fits.
DashboardCalendarGathering &dashboardCalendarLastGathering() {
    static DashboardCalendarGathering last;
    return last;
}

// For the previous, next and today buttons the object name is also what the card's style sheet
// selects by, so a renamed button loses its look.
QPushButton *barButton(const QString &text, const QString &name, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(34);
    return button;
}

} // namespace

DashboardCalendarWidget::DashboardCalendarWidget(QWidget *parent)
    : QFrame(parent)
    , m_selected(QDate::currentDate()) {
    // The style sheet names the card by this object name; a bare QFrame selector would also put
    // the border round the labels, which are QFrames too.
    setObjectName(QStringLiteral("dashboardCalendar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QFrame#dashboardCalendar { background: @white; border: 1px solid @cardBorder;"
        " border-radius: 12px; }"
        "QPushButton#calendarPrevious, QPushButton#calendarNext, QPushButton#calendarToday,"
        " QPushButton[viewToggle=\"true\"] { background: @white; border: 1px solid @cardBorder;"
        " color: @appBarForeground; padding: 0 12px; border-radius: 6px; }"
        "QPushButton[viewToggle=\"true\"] { border-radius: 0; }"
        "QPushButton[first=\"true\"] { border-top-left-radius: 6px;"
        " border-bottom-left-radius: 6px; }"
        "QPushButton[last=\"true\"] { border-top-right-radius: 6px;"
        " border-bottom-right-radius: 6px; }"
        "QPushButton[viewToggle=\"true\"]:checked { background: @neutralTint;"
        " border: 1px solid @border; font-weight: bold; color: @ink; }")));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 18);
    column->setSpacing(14);

    auto *header = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Calendar"));
    title->setObjectName(QStringLiteral("calendarTitle"));
    title->setFont(AppTheme::pixelFont(font(), AppTheme::fontTitle, QFont::Bold));
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(legendDot(AppTheme::calendarOpen, QStringLiteral("Open"), this));
    header->addSpacing(12);
    header->addWidget(legendDot(AppTheme::calendarDone, QStringLiteral("Completed"), this));
    header->addSpacing(12);
    header->addWidget(legendDot(AppTheme::calendarDraft, QStringLiteral("Not saved"), this));
    column->addLayout(header);

    m_navigation = new QWidget(this);
    auto *navigation = new QHBoxLayout(m_navigation);
    navigation->setContentsMargins(0, 0, 0, 0);
    navigation->setSpacing(6);
    QPushButton *previous = barButton(QString(), QStringLiteral("calendarPrevious"), m_navigation);
    previous->setIcon(
        AppIcon::icon(QStringLiteral("chevron-left"), AppTheme::appBarForeground, 18));
    previous->setToolTip(QStringLiteral("Previous"));
    QPushButton *today =
        barButton(QStringLiteral("Today"), QStringLiteral("calendarToday"), m_navigation);
    QPushButton *next = barButton(QString(), QStringLiteral("calendarNext"), m_navigation);
    next->setIcon(AppIcon::icon(QStringLiteral("chevron-right"), AppTheme::appBarForeground, 18));
    next->setToolTip(QStringLiteral("Next"));
    navigation->addWidget(previous);
    navigation->addWidget(today);
    navigation->addWidget(next);
    connect(previous, &QPushButton::clicked, this, &DashboardCalendarWidget::navigatePrevious);
    connect(today, &QPushButton::clicked, this, &DashboardCalendarWidget::navigateToday);
    connect(next, &QPushButton::clicked, this, &DashboardCalendarWidget::navigateNext);

    // Joins the bar in placeControls, its font set first.
    m_range = new QLabel;
    m_range->setObjectName(QStringLiteral("calendarRange"));
    m_range->setAlignment(Qt::AlignCenter);
    // With no minimum width and an ignored size hint, a long title cannot force the card wider; it
    // takes what the two button groups leave over.
    m_range->setMinimumWidth(0);
    m_range->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_toggle = new QWidget(this);
    auto *toggle = new QHBoxLayout(m_toggle);
    toggle->setContentsMargins(0, 0, 0, 0);
    toggle->setSpacing(0);
    // The order must follow the numeric values of CalendarViewType, because rebuild() finds the
    // current button with at(int(m_view)).
    const std::pair<const char *, CalendarViewType> views[] = {{"Month", CalendarViewType::Month},
                                                               {"Week", CalendarViewType::Week},
                                                               {"Day", CalendarViewType::Day}};
    for (const auto &[label, view] : views) {
        QPushButton *button =
            barButton(QString::fromLatin1(label),
                      QStringLiteral("calendar") + QString::fromLatin1(label), m_toggle);
        button->setProperty("viewToggle", true);
        // The style sheet rounds only the outer corners of the group: the left ones of Month and
        // the right ones of Day.
        button->setProperty("first", view == CalendarViewType::Month);
        button->setProperty("last", view == CalendarViewType::Day);
        // The current view shows as the checked state: a switch repaints two buttons instead of
        // polishing them again against the style sheets.
        button->setCheckable(true);
        toggle->addWidget(button);
        m_viewButtons << button;
        // A click on the button already checked unchecks it by itself; the rebuild() inside
        // setViewType() sets the states again, so the current view stays marked.
        connect(button, &QPushButton::clicked, this, [this, view] { setViewType(view); });
    }

    m_controls = new QGridLayout;
    m_controls->setContentsMargins(0, 0, 0, 0);
    m_controls->setHorizontalSpacing(12);
    m_controls->setVerticalSpacing(10);
    column->addLayout(m_controls);
    // Starts with the wide arrangement; resizeEvent() changes it once the card's real width is
    // known.
    placeControls(true);

    m_body = new CalendarBodyView(this);
    m_body->setKeptInSight(m_range);
    column->addWidget(m_body);
    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setObjectName(QStringLiteral("calendarScroll"));
    m_scroll->hide();
    column->addWidget(m_scroll);
    connect(m_scroll, &QScrollBar::valueChanged, m_body, &CalendarBodyView::setScrollX);
    // The week stands taller than a small window: its bar, below the last hour, follows the page.
    ScrollBarInSight::install(m_body, m_scroll);

    connect(m_body, &CalendarBodyView::dayTapped, this, &DashboardCalendarWidget::selectDay);
    // The returned task is dropped on purpose here and below: a QCoro task starts at once and runs
    // to its end without an owner.
    connect(m_body, &CalendarBodyView::slotTapped, this,
            [this](QDate day, int hour) { openQuickBook(day, hour); });
    connect(m_body, &CalendarBodyView::entryTapped, this,
            [this](int entry) { openDetails(entry); });
    // Keys on the body: the ring's day becomes the selected one, in the view shown.
    connect(m_body, &CalendarBodyView::dayMoved, this, [this](QDate day) {
        m_selected = day;
        rebuild();
    });
    connect(m_body, &CalendarBodyView::pageRequested, this, [this](int step) {
        if (step < 0)
            navigatePrevious();
        else
            navigateNext();
    });
    // The bar and the body drive each other. The round ends because QScrollBar emits valueChanged
    // only when its value really changes.
    connect(m_body, &CalendarBodyView::scrolledTo, m_scroll, &QScrollBar::setValue);
    // Has to come last: it writes to the title, the view buttons, the body and the scroll bar made
    // above.
    rebuild();
}

// Swaps in an empty index, so that a long one is freed on a worker instead of together with the
// widget.
DashboardCalendarWidget::~DashboardCalendarWidget() {
    dashboardCalendarReplace(m_index, {});
}

// Tried again on each refresh until both holders are found, because the card may not yet stand
// under a provider root when its constructor runs. Should one of the pointers become null later,
// both are looked up again, and the unique connections keep a holder that is still there from
// being connected twice. The stale flag makes the refresh that called this gather from the lists
// just found.
void DashboardCalendarWidget::followHolders() {
    if (m_services && m_jobCards)
        return;
    ProviderRoot *root = Providers::of(this);
    // A root of a few holders (a test's) may lack them: the calendar then shows its notes only.
    if (!root || !root->isRegistered<ServiceProvider>() || !root->isRegistered<JobCardProvider>())
        return;
    m_services = &root->read<ServiceProvider>();
    m_jobCards = &root->read<JobCardProvider>();
    connect(m_services.data(), &ChangeNotifier::changed, this,
            &DashboardCalendarWidget::sourcesChanged, Qt::UniqueConnection);
    connect(m_jobCards.data(), &ChangeNotifier::changed, this,
            &DashboardCalendarWidget::sourcesChanged, Qt::UniqueConnection);
    m_indexStale = true;
}

// Gives the serial and revision of the services' journal, then those of the job cards': {7, 3, 8,
// 12} stands for services at 7/3 and job cards at 8/12. An empty result means that a holder or a
// journal is missing and nothing can be said about changes, so callers must not take two empty
// results as equal.
QList<quint64> DashboardCalendarWidget::sourceStamps() const {
    QList<quint64> stamps;
    for (const void *list :
         {m_services ? static_cast<const void *>(&m_services->services()) : nullptr,
          m_jobCards ? static_cast<const void *>(&m_jobCards->jobCards()) : nullptr}) {
        const ListJournal *journal = list ? ListJournal::of(list) : nullptr;
        if (!journal)
            return {};
        stamps << journal->serial() << journal->revision();
    }
    return stamps;
}

void DashboardCalendarWidget::sourcesChanged() {
    // A notification that left both lists as they were (a loading flag) gathers nothing again.
    const QList<quint64> stamps = sourceStamps();
    if (!m_indexStale && !stamps.isEmpty() && stamps == m_gathered)
        return;
    // Set even when the card is hidden; showEvent() calls rebuild(), which then finds the flag and
    // gathers.
    m_indexStale = true;
    // A hidden calendar (a page pushed over the dashboard) gathers when it shows again.
    if (isVisible())
        rebuild();
}

// Refreshes before answering. When the lists are long enough for a worker, the index returned is
// still the former one until that gathering is done.
const CalendarIndex &DashboardCalendarWidget::index() {
    refreshIndex();
    return m_index;
}

// Gathers only when the stale flag is set or the selected day needs other days than those held.
// Moving about within the gathered days therefore costs no new gathering.
void DashboardCalendarWidget::refreshIndex() {
    followHolders();
    const std::pair<QDate, QDate> days = CalendarRules::gatheredDays(m_selected);
    if (!m_indexStale && days == m_gatheredDays)
        return;
    m_indexStale = false;
    // The stamps are taken in the same run as the lists are read below, so they describe exactly
    // the records that go into the index.
    m_gathered = sourceStamps();
    m_gatheredDays = days;
    // A gathering still on a worker is for lists or weeks this one replaces.
    ++m_gatherSerial;
    // A replaced gathering returns at its serial check without touching this flag, so it has to be
    // cleared here.
    m_gathering = false;
    // Without notes of its own the index depends only on the two lists and the weeks: a calendar
    // made again over lists that did not change since (the dashboard opened again) takes the last
    // gathering, whichever calendar made it. Lists without a journal cannot tell; they gather.
    DashboardCalendarGathering &last = dashboardCalendarLastGathering();
    const bool shareable = m_local.isEmpty() && !m_gathered.isEmpty();
    if (shareable && last.stamps == m_gathered && last.days == days) {
        dashboardCalendarReplace(m_index, last.index);
        return;
    }
    // Copies share the holders' records; a holder that writes meanwhile detaches its own list.
    QList<ServiceModel> services = m_services ? m_services->services() : QList<ServiceModel>();
    QList<JobCardModel> jobCards = m_jobCards ? m_jobCards->jobCards() : QList<JobCardModel>();
    // The two lists count together. While the worker runs, m_index keeps its former entries, so
    // the card goes on showing those instead of going blank.
    if (services.size() + jobCards.size() >= gatherOffThreadFrom) {
        gatherOffThread(std::move(services), std::move(jobCards), days, shareable);
        return;
    }
    CalendarIndex index;
    index.reset(CalendarRules::gather(m_local, services, jobCards, days.first, days.second));
    dashboardCalendarReplace(m_index, std::move(index));
    // Only a gathering without notes is put in the shared slot; otherwise the notes of one
    // calendar would turn up on another.
    if (shareable) {
        last.stamps = m_gathered;
        last.days = days;
        dashboardCalendarReplace(last.index, m_index);
    }
}

// The lists are taken by value because the coroutine lives on after its caller has returned. Its
// result counts only if the card still exists and no newer gathering has begun since.
QCoro::Task<> DashboardCalendarWidget::gatherOffThread(QList<ServiceModel> services,
                                                       QList<JobCardModel> jobCards,
                                                       std::pair<QDate, QDate> days,
                                                       bool shareable) {
    QPointer<DashboardCalendarWidget> self(this);
    // Serial and stamps are copied now, since the members may describe a later gathering by the
    // time the worker is done.
    const quint64 serial = m_gatherSerial;
    const QList<quint64> stamps = m_gathered;
    m_gathering = true;
    // The worker gets its own copies of the notes, lists and days and touches no member, so the
    // card may change or go away meanwhile.
    std::function<CalendarIndex()> work = [local = m_local, services = std::move(services),
                                           jobCards = std::move(jobCards), days] {
        CalendarIndex index;
        index.reset(CalendarRules::gather(local, services, jobCards, days.first, days.second));
        return index;
    };
    QCoro::Task<CalendarIndex> gathering = OffThread::run(std::move(work));
    CalendarIndex index = co_await std::move(gathering);
    // A short gathering may be done before it is awaited; it is still taken on a later turn, so
    // that the card is never drawn again from inside its own drawing.
    QCoro::Task<> turn = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await std::move(turn);
    // The pointer is tested first because m_gatherSerial may be read only while the card exists. A
    // newer refreshIndex() has raised the serial, and then this result is dropped.
    if (!self || serial != m_gatherSerial)
        co_return;
    m_gathering = false;
    dashboardCalendarReplace(m_index, std::move(index));
    if (shareable) {
        DashboardCalendarGathering &last = dashboardCalendarLastGathering();
        last.stamps = stamps;
        last.days = days;
        dashboardCalendarReplace(last.index, m_index);
    }
    // Unless a source or the days changed in the meantime, refreshIndex() has nothing to do in
    // this call, and it only shows the new index.
    rebuild();
}

// The one place where state becomes display, safe to repeat since the refresh inside gathers only
// when needed. Callers set m_selected, m_view or m_indexStale first and then call it once.
void DashboardCalendarWidget::rebuild() {
    refreshIndex();
    m_range->setText(CalendarRules::rangeTitle(m_view, m_selected));
    for (QPushButton *button : std::as_const(m_viewButtons)) {
        const bool current = button == m_viewButtons.at(int(m_view));
        button->setProperty("current", current);
        button->setChecked(current);
    }
    // The body is given the address of the member, not a copy, so m_index is replaced in place and
    // must live as long as the body uses it. The height is worked out afterwards, when the body
    // knows the view and day it is for.
    m_body->show(&m_index, m_view, m_selected, QDate::currentDate());
    fitBody();
}

void DashboardCalendarWidget::fitBody() {
    const QMargins margins = layout()->contentsMargins();
    // The layout's margins of 18 on each side come off the inner width: 600 leaves 564 for the
    // body. The lower bound of 1 covers a card that has no real size yet.
    const int width = qMax(1, contentsRect().width() - margins.left() - margins.right());
    const int height = m_body->heightFor(width);
    // A new height can resize the card and lead through resizeEvent() back here; the comparison
    // ends that round as soon as the height fits.
    if (m_body->minimumHeight() != height || m_body->maximumHeight() != height)
        m_body->setFixedHeight(height);
    const int overflow = CalendarBodyView::weekMinWidth - width;
    const bool scrolls = m_view == CalendarViewType::Week && overflow > 0;
    m_scroll->setVisible(scrolls);
    if (scrolls) {
        // The range is just the part that does not fit: if weekMinWidth were 700 and the width
        // 564, the bar would run from 0 to 136 with a page of 564.
        m_scroll->setRange(0, overflow);
        m_scroll->setPageStep(width);
    } else {
        // Going back to 0 also moves the body back to its left edge through valueChanged, so no
        // offset from the week is left in another view.
        m_scroll->setValue(0);
    }
}

// Wide, the three parts share one row; narrow, the title takes a row across all three columns with
// the buttons below it. The middle column takes the spare width in both cases.
void DashboardCalendarWidget::placeControls(bool wide) {
    m_wide = wide;
    // removeWidget() only takes the widgets out of the grid; they stay alive and can be added
    // again at other cells. On the first call there is nothing to take out, which does no harm.
    m_controls->removeWidget(m_navigation);
    m_controls->removeWidget(m_range);
    m_controls->removeWidget(m_toggle);
    m_range->setFont(AppTheme::pixelFont(font(), wide ? 19 : 17, QFont::Bold));
    if (wide) {
        m_controls->addWidget(m_navigation, 0, 0, Qt::AlignLeft);
        m_controls->addWidget(m_range, 0, 1);
        m_controls->addWidget(m_toggle, 0, 2, Qt::AlignRight);
        m_controls->setColumnStretch(1, 1);
    } else {
        m_controls->addWidget(m_range, 0, 0, 1, 3);
        m_controls->addWidget(m_navigation, 1, 0, Qt::AlignLeft);
        m_controls->addWidget(m_toggle, 1, 2, Qt::AlignRight);
        m_controls->setColumnStretch(1, 1);
    }
}

void DashboardCalendarWidget::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    const bool wide = width() >= wideControlBar;
    // The controls are placed again only when the width crosses the limit, but the body is fitted
    // on each resize because its height depends on the width.
    if (wide != m_wide)
        placeControls(wide);
    fitBody();
}

// Catches up with changes that only set the stale flag while the card was hidden, and reads the
// current date anew for the body.
void DashboardCalendarWidget::showEvent(QShowEvent *event) {
    QFrame::showEvent(event);
    rebuild();
}

void DashboardCalendarWidget::setViewType(CalendarViewType view) {
    m_view = view;
    rebuild();
}

// Only the selected day moves, by the rule of the view shown. If that leads to other days than
// those gathered, rebuild() has them gathered.
void DashboardCalendarWidget::navigatePrevious() {
    m_selected = CalendarRules::previous(m_view, m_selected);
    rebuild();
}

void DashboardCalendarWidget::navigateToday() {
    m_selected = QDate::currentDate();
    rebuild();
}

void DashboardCalendarWidget::navigateNext() {
    m_selected = CalendarRules::next(m_view, m_selected);
    rebuild();
}

// Unlike a move by keyboard, a tap on a day also switches to the day view. Both members are set
// before the single rebuild().
void DashboardCalendarWidget::selectDay(QDate day) {
    m_selected = day;
    m_view = CalendarViewType::Day;
    rebuild();
}

QCoro::Task<> DashboardCalendarWidget::openQuickBook(QDate day, int hour) {
    QPointer<DashboardCalendarWidget> self(this);
    QList<CustomerModel> customers;
    QList<VehicleModel> vehicles;
    // Only the first ten are offered; the rest stay with their holders.
    ProviderRoot *root = Providers::of(this);
    if (root && root->isRegistered<UserProvider>())
        customers =
            root->read<UserProvider>().customers().mid(0, CalendarQuickBookDialog::menuLimit);
    if (root && root->isRegistered<VehicleProvider>())
        vehicles =
            root->read<VehicleProvider>().vehicles().mid(0, CalendarQuickBookDialog::menuLimit);
    // Counts on from the notes held: with two notes the next is number 3.
    const int number = int(m_local.size()) + 1;
    std::optional<CalendarAppointment> noted = co_await CalendarDialogs::quickBook(
        this, day, hour, std::move(customers), std::move(vehicles), number);
    // Closing the dialog without a note and losing the card while it was open end the same way,
    // with nothing stored.
    if (!self || !noted)
        co_return;
    m_local.append(*noted);
    // The source stamps know nothing of the notes, so without this flag refreshIndex() would see
    // no change and the new note would not show.
    m_indexStale = true;
    rebuild();
    RecordUi::showPlain(this,
                        QStringLiteral("Appointment noted on this calendar only (not saved)"));
}

QCoro::Task<> DashboardCalendarWidget::openDetails(int entryIndex) {
    // The number comes from the body and is only a position in the present index, so it is checked
    // before at(), which requires a valid one.
    if (entryIndex < 0 || entryIndex >= m_index.entries().size())
        co_return;
    QPointer<DashboardCalendarWidget> self(this);
    const bool viewJobCards =
        co_await CalendarDialogs::showDetails(this, m_index.entries().at(entryIndex));
    // The card may have gone while the dialog was open, so `this` must not be used for the
    // navigator before this check.
    if (!self || !viewJobCards)
        co_return;
    if (Navigator *navigator = Navigator::of(this))
        navigator->pushNamed(Routes::jobcardList);
}
