#include "screens/dashboard/dashboard_cards.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "records/common/elided_label.h"
#include "records/common/record_ui.h"
#include "records/lists/status_badge.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"
#include "widgets/calendar_rules.h"
#include "widgets/custom_donut_chart.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void push(QWidget *from, const QString &route) {
    if (Navigator *navigator = Navigator::of(from))
        navigator->pushNamed(route);
}

// Runs `push(route)` on a click of `button`, only while `button` lives.
template <typename Button> void opens(Button *button, const QString &route) {
    QObject::connect(button, &Button::clicked, button, [button = QPointer<QWidget>(button), route] {
        if (button)
            push(button, route);
    });
}

// The font is set before the label joins `parent`: under the window's style sheet a font change
// styles the label at once, and that styling is thrown away when the label is first shown.
ElidedLabel *lineText(const QString &text, const QString &name, int pixels, QFont::Weight weight,
                      const QColor &colour, QWidget *parent) {
    auto *label = new ElidedLabel(text);
    label->setObjectName(name);
    label->setFont(AppTheme::pixelFont(parent->font(), pixels, weight));
    label->setColor(colour);
    label->setParent(parent);
    return label;
}

struct Card {
    QFrame *frame = nullptr;
    QVBoxLayout *body = nullptr;
};

// `rows`: the style rules of the card's rows, in the card's one sheet rather than a sheet on
// each row (every sheet is parsed and matched on its own).
Card card(const QString &name, const QString &title, const QString &icon, const QString &route,
          QWidget *parent, const QString &rows = QString()) {
    Card made;
    made.frame = new QFrame(parent);
    made.frame->setObjectName(name);
    made.frame->setAttribute(Qt::WA_StyledBackground);
    made.frame->setStyleSheet(AppTheme::sheet(QStringLiteral("QFrame#%1 { background: @white;"
                                                             " border: 1px solid @cardBorder;"
                                                             " border-radius: 12px; }")
                                                  .arg(name) +
                                              rows));
    auto *column = new QVBoxLayout(made.frame);
    column->setContentsMargins(18, 14, 18, 16);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(lineText(title, QStringLiteral("cardTitle"), AppTheme::fontSubtitle,
                               QFont::Bold, AppTheme::appBarForeground, made.frame),
                      1);
    if (!icon.isEmpty()) {
        auto *open = new QToolButton(made.frame);
        open->setObjectName(name + QStringLiteral("Open"));
        open->setIcon(AppIcon::icon(icon, AppTheme::primary, 18));
        open->setToolTip(title);
        open->setCursor(Qt::PointingHandCursor);
        AppTheme::setButtonStyle(open, AppTheme::ButtonStyle::Icon);
        opens(open, route);
        header->addWidget(open);
    }
    column->addLayout(header);
    column->addWidget(RecordUi::divider(made.frame));
    made.body = new QVBoxLayout;
    made.body->setSpacing(0);
    column->addLayout(made.body);
    column->addStretch(1);
    return made;
}

// A label's text colour through its palette: no style sheet of its own.
void colourText(QLabel *label, const QColor &colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void emptyState(QVBoxLayout *into, const QString &icon, const QString &text, const QString &action,
                const QString &route) {
    QWidget *parent = into->parentWidget();
    auto *mark = new QLabel(parent);
    mark->setPixmap(AppIcon::pixmap(icon, AppTheme::mutedIcon, 36));
    mark->setAlignment(Qt::AlignCenter);
    into->addSpacing(12);
    into->addWidget(mark);
    into->addSpacing(8);
    auto *line = new QLabel(text, parent);
    line->setObjectName(QStringLiteral("emptyText"));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    colourText(line, AppTheme::mutedText);
    into->addWidget(line);
    into->addSpacing(10);
    auto *button = new QPushButton(action, parent);
    button->setObjectName(QStringLiteral("emptyAction"));
    AppTheme::setButtonStyle(button, AppTheme::ButtonStyle::Outlined);
    opens(button, route);
    into->addWidget(button, 0, Qt::AlignHCenter);
    into->addSpacing(8);
}

// A row of the lists: what `fill` puts into its line, a thin line under all but the last.
QWidget *row(QVBoxLayout *into, const QString &name, bool divided) {
    QWidget *parent = into->parentWidget();
    if (divided)
        into->addWidget(RecordUi::divider(parent));
    auto *line = new QWidget(parent);
    line->setObjectName(name);
    into->addWidget(line);
    return line;
}

QLabel *sideText(const QString &text, const QString &name, QWidget *parent, bool italic = false) {
    auto *label = new QLabel(text);
    label->setObjectName(name);
    QFont font = AppTheme::pixelFont(parent->font(), AppTheme::fontSmall);
    font.setItalic(italic);
    label->setFont(font);
    label->setParent(parent);
    colourText(label, AppTheme::mutedText);
    return label;
}

QWidget *dateBlock(const QString &serviceDate, QWidget *parent) {
    auto *block = new QFrame(parent);
    block->setObjectName(QStringLiteral("dateBlock"));
    block->setFixedSize(48, 52);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto *month = new QLabel(DashboardCards::monthText(serviceDate));
    month->setObjectName(QStringLiteral("dateMonth"));
    month->setAlignment(Qt::AlignCenter);
    month->setFixedHeight(18);
    month->setFont(AppTheme::pixelFont(block->font(), 11, QFont::Bold));
    column->addWidget(month);
    auto *day = new QLabel(DashboardCards::dayText(serviceDate));
    day->setObjectName(QStringLiteral("dateDay"));
    day->setAlignment(Qt::AlignCenter);
    day->setFont(AppTheme::pixelFont(block->font(), AppTheme::fontHeading, QFont::Bold));
    column->addWidget(day, 1);
    return block;
}

QLabel *cardHeading(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text);
    label->setFont(AppTheme::pixelFont(parent->font(), AppTheme::fontSmall, QFont::Bold));
    label->setParent(parent);
    colourText(label, AppTheme::appBarForeground);
    return label;
}

} // namespace

namespace DashboardCards {

QString monthText(const QString &serviceDate) {
    const std::optional<QDate> day = CalendarRules::isoDate(serviceDate, true);
    return day ? CalendarRules::monthShort(day->month()) : QStringLiteral("\u2014");
}

QString dayText(const QString &serviceDate) {
    const std::optional<QDate> day = CalendarRules::isoDate(serviceDate, true);
    return day ? QStringLiteral("%1").arg(day->day(), 2, 10, QLatin1Char('0'))
               : QStringLiteral("\u2014");
}

QWidget *servicesOverview(const DashboardServicesChart &chart, bool hasData, QWidget *parent) {
    Card made = card(QStringLiteral("servicesOverviewCard"), QStringLiteral("Services Overview"),
                     QStringLiteral("external-link"), Routes::serviceList, parent);
    // Without a positive total the free and paid figures mean nothing.
    const bool shown = hasData && chart.totalServices > 0;
    auto *donut = new CustomDonutChart(shown ? int(chart.totalServices) : 0,
                                       shown ? int(chart.freeServices) : 0,
                                       shown ? int(chart.paidServices) : 0, made.frame);
    donut->setObjectName(QStringLiteral("servicesDonut"));
    made.body->addWidget(donut, 0, Qt::AlignHCenter);
    return made.frame;
}

QWidget *recentCustomers(const QList<DashboardCustomerItem> &customers, QWidget *parent) {
    Card made =
        card(QStringLiteral("recentCustomersCard"), QStringLiteral("Recently Joined Customers"),
             QStringLiteral("chevron-right"), Routes::customerList, parent,
             QStringLiteral(" QPushButton#customerRow { border: none; text-align: left; }"));
    if (customers.isEmpty()) {
        emptyState(made.body, QStringLiteral("users"), QStringLiteral("No recent customers yet"),
                   QStringLiteral("Add Customer"), Routes::customerAdd);
        return made.frame;
    }
    for (qsizetype i = 0; i < customers.size() && i < customerLimit; ++i) {
        const DashboardCustomerItem &customer = customers.at(i);
        auto *line = new QPushButton(made.frame);
        if (i > 0)
            made.body->addWidget(RecordUi::divider(made.frame));
        line->setObjectName(QStringLiteral("customerRow"));
        line->setFlat(true);
        line->setCursor(Qt::PointingHandCursor);
        line->setMinimumHeight(56);
        made.body->addWidget(line);
        opens(line, Routes::customerList);
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 6, 0, 6);
        layout->setSpacing(12);
        QWidget *avatar =
            RecordUi::avatar(RecordUi::initialOf(customer.name, QStringLiteral("C"), true), 40,
                             AppTheme::avatarTint, QString(), 0, line);
        avatar->setObjectName(QStringLiteral("customerAvatar"));
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(avatar);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(lineText(customer.name, QStringLiteral("rowTitle"), AppTheme::fontBody,
                                  QFont::DemiBold, AppTheme::appBarForeground, line));
        const QString second =
            !customer.email.isEmpty() ? customer.email : customer.mobileNo.value_or(QString());
        texts->addWidget(lineText(second, QStringLiteral("rowSubtitle"), AppTheme::fontCaption,
                                  QFont::Normal, AppTheme::mutedText, line));
        layout->addLayout(texts, 1);
        if (customer.joinDate && !customer.joinDate->isEmpty())
            layout->addWidget(sideText(*customer.joinDate, QStringLiteral("rowTrailing"), line));
        for (QWidget *child : line->findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return made.frame;
}

QWidget *hoursAndHolidays(const QList<DashboardBusinessHour> &hours,
                          const QList<DashboardHoliday> &holidays, QWidget *parent) {
    Card made = card(QStringLiteral("hoursHolidaysCard"), QStringLiteral("Garage Hours & Holidays"),
                     QString(), QString(), parent);
    made.body->setSpacing(8);
    made.body->addWidget(cardHeading(QStringLiteral("Weekly Schedule"), made.frame));
    if (hours.isEmpty())
        made.body->addWidget(sideText(QStringLiteral("Business hours not configured in Settings"),
                                      QStringLiteral("noHours"), made.frame, true));
    for (qsizetype i = 0; i < hours.size() && i < hourLimit; ++i) {
        QWidget *line = row(made.body, QStringLiteral("hourRow"), false);
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(lineText(hours.at(i).day, QStringLiteral("rowTitle"), AppTheme::fontSmall,
                                   QFont::Normal, AppTheme::appBarForeground, line),
                          1);
        layout->addWidget(sideText(hours.at(i).from + QStringLiteral(" - ") + hours.at(i).to,
                                   QStringLiteral("rowTrailing"), line));
    }
    made.body->addSpacing(4);
    made.body->addWidget(RecordUi::divider(made.frame));
    made.body->addSpacing(4);
    made.body->addWidget(cardHeading(QStringLiteral("Upcoming Holidays"), made.frame));
    if (holidays.isEmpty())
        made.body->addWidget(sideText(QStringLiteral("No upcoming holidays"),
                                      QStringLiteral("noHolidays"), made.frame, true));
    for (qsizetype i = 0; i < holidays.size() && i < holidayLimit; ++i) {
        QWidget *line = row(made.body, QStringLiteral("holidayRow"), false);
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(lineText(holidays.at(i).title, QStringLiteral("rowTitle"),
                                   AppTheme::fontSmall, QFont::Normal, AppTheme::appBarForeground,
                                   line),
                          1);
        layout->addWidget(sideText(holidays.at(i).date, QStringLiteral("rowTrailing"), line));
    }
    return made.frame;
}

QWidget *upcomingServices(const QList<DashboardServiceItem> &services, QWidget *parent) {
    Card made =
        card(QStringLiteral("upcomingServicesCard"), QStringLiteral("Upcoming Service Schedule"),
             QStringLiteral("calendar"), Routes::serviceList, parent,
             QStringLiteral(" QLabel#upcomingClock { background: @primaryTint;"
                            " border-radius: 8px; }"));
    if (services.isEmpty()) {
        emptyState(made.body, QStringLiteral("calendar"),
                   QStringLiteral("No upcoming services scheduled"),
                   QStringLiteral("Schedule Service"), Routes::serviceAdd);
        return made.frame;
    }
    for (qsizetype i = 0; i < services.size() && i < serviceLimit; ++i) {
        const DashboardServiceItem &service = services.at(i);
        QWidget *line = row(made.body, QStringLiteral("upcomingRow"), i > 0);
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 10, 0, 10);
        layout->setSpacing(12);
        auto *clock = new QLabel(line);
        clock->setFixedSize(38, 38);
        clock->setAlignment(Qt::AlignCenter);
        clock->setPixmap(AppIcon::pixmap(QStringLiteral("clock"), AppTheme::primary, 18));
        clock->setObjectName(QStringLiteral("upcomingClock"));
        layout->addWidget(clock);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(3);
        texts->addWidget(lineText(service.jobText() + QStringLiteral(" | ") + service.vehicleName,
                                  QStringLiteral("rowTitle"), AppTheme::fontBody, QFont::Bold,
                                  AppTheme::appBarForeground, line));
        texts->addWidget(lineText(QStringLiteral("Customer: ") + service.customerName +
                                      QStringLiteral(" | Date: ") + service.serviceDate,
                                  QStringLiteral("rowSubtitle"), AppTheme::fontCaption,
                                  QFont::Normal, AppTheme::mutedText, line));
        layout->addLayout(texts, 1);
        auto *view = new QPushButton(QStringLiteral("View"), line);
        view->setObjectName(QStringLiteral("rowView"));
        AppTheme::setButtonStyle(view, AppTheme::ButtonStyle::Text);
        opens(view, Routes::jobcardList);
        layout->addWidget(view);
    }
    return made.frame;
}

QWidget *paidServices(const QList<DashboardServiceItem> &services, QWidget *parent) {
    Card made =
        card(QStringLiteral("paidServicesCard"), QStringLiteral("Paid Service Details"),
             QStringLiteral("chevron-right"), Routes::jobcardList, parent,
             QStringLiteral(" QFrame#dateBlock { border: 1px solid @dateBlock; border-radius: 8px;"
                            " background: @white; }"
                            " QLabel#dateMonth { background: @dateBlock; color: @white;"
                            " border-top-left-radius: 7px; border-top-right-radius: 7px; }"
                            " QLabel#dateDay { color: @dateBlock; }"));
    if (services.isEmpty()) {
        emptyState(made.body, QStringLiteral("wrench"),
                   QStringLiteral("No paid services scheduled"), QStringLiteral("Book Service"),
                   Routes::serviceAdd);
        return made.frame;
    }
    for (qsizetype i = 0; i < services.size() && i < serviceLimit; ++i) {
        const DashboardServiceItem &service = services.at(i);
        QWidget *line = row(made.body, QStringLiteral("paidRow"), i > 0);
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 10, 0, 10);
        layout->setSpacing(12);
        layout->addWidget(dateBlock(service.serviceDate, line));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(lineText(service.jobText(), QStringLiteral("rowTitle"), AppTheme::fontBody,
                                  QFont::Bold, AppTheme::appBarForeground, line));
        texts->addWidget(
            lineText(service.vehicleName + QStringLiteral(" - ") + service.customerName,
                     QStringLiteral("rowSubtitle"), AppTheme::fontCaption, QFont::Normal,
                     AppTheme::mutedText, line));
        texts->addWidget(lineText(QStringLiteral("Assigned: ") + service.assignedTo,
                                  QStringLiteral("rowAssigned"), 11, QFont::Normal, AppTheme::label,
                                  line));
        layout->addLayout(texts, 1);
        auto *badge = new StatusBadge(QStringLiteral("Completed"), 11.5, line);
        badge->setObjectName(QStringLiteral("paidBadge"));
        layout->addWidget(badge);
    }
    return made.frame;
}

} // namespace DashboardCards
