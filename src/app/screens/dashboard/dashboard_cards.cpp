#include "screens/dashboard/dashboard_cards.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "records/common/elided_label.h"
#include "records/common/record_ui.h"
#include "screens/dashboard/dashboard_row.h"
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

// A row of the lists, painted whole, with a thin line over it when `divided`.
DashboardRow *row(QVBoxLayout *into, const QString &name, bool divided) {
    auto *line = new DashboardRow(into->parentWidget());
    line->setObjectName(name);
    line->setDivided(divided);
    into->addWidget(line);
    return line;
}

DashboardRow::Line text(const QString &name, const QString &text, int pixels, QFont::Weight weight,
                        const QColor &colour) {
    return {name, text, pixels, weight, colour};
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
             QStringLiteral("chevron-right"), Routes::customerList, parent);
    if (customers.isEmpty()) {
        emptyState(made.body, QStringLiteral("users"), QStringLiteral("No recent customers yet"),
                   QStringLiteral("Add Customer"), Routes::customerAdd);
        return made.frame;
    }
    for (qsizetype i = 0; i < customers.size() && i < customerLimit; ++i) {
        const DashboardCustomerItem &customer = customers.at(i);
        DashboardRow *line = row(made.body, QStringLiteral("customerRow"), i > 0);
        line->setMargins(6, 6);
        line->setMinimumHeight(56 + (i > 0 ? 1 : 0));
        line->setAvatarLead(RecordUi::initialOf(customer.name, QStringLiteral("C"), true));
        line->addLine(text(QStringLiteral("rowTitle"), customer.name, AppTheme::fontBody,
                           QFont::DemiBold, AppTheme::appBarForeground));
        const QString second =
            !customer.email.isEmpty() ? customer.email : customer.mobileNo.value_or(QString());
        line->addLine(text(QStringLiteral("rowSubtitle"), second, AppTheme::fontCaption,
                           QFont::Normal, AppTheme::mutedText));
        if (customer.joinDate && !customer.joinDate->isEmpty())
            line->setTrailingText(*customer.joinDate);
        line->setClickable();
        opens(line, Routes::customerList);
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
        DashboardRow *line = row(made.body, QStringLiteral("hourRow"), false);
        line->addLine(text(QStringLiteral("rowTitle"), hours.at(i).day, AppTheme::fontSmall,
                           QFont::Normal, AppTheme::appBarForeground));
        line->setTrailingText(hours.at(i).from + QStringLiteral(" - ") + hours.at(i).to);
    }
    made.body->addSpacing(4);
    made.body->addWidget(RecordUi::divider(made.frame));
    made.body->addSpacing(4);
    made.body->addWidget(cardHeading(QStringLiteral("Upcoming Holidays"), made.frame));
    if (holidays.isEmpty())
        made.body->addWidget(sideText(QStringLiteral("No upcoming holidays"),
                                      QStringLiteral("noHolidays"), made.frame, true));
    for (qsizetype i = 0; i < holidays.size() && i < holidayLimit; ++i) {
        DashboardRow *line = row(made.body, QStringLiteral("holidayRow"), false);
        line->addLine(text(QStringLiteral("rowTitle"), holidays.at(i).title, AppTheme::fontSmall,
                           QFont::Normal, AppTheme::appBarForeground));
        line->setTrailingText(holidays.at(i).date);
    }
    return made.frame;
}

QWidget *upcomingServices(const QList<DashboardServiceItem> &services, QWidget *parent) {
    Card made =
        card(QStringLiteral("upcomingServicesCard"), QStringLiteral("Upcoming Service Schedule"),
             QStringLiteral("calendar"), Routes::serviceList, parent);
    if (services.isEmpty()) {
        emptyState(made.body, QStringLiteral("calendar"),
                   QStringLiteral("No upcoming services scheduled"),
                   QStringLiteral("Schedule Service"), Routes::serviceAdd);
        return made.frame;
    }
    for (qsizetype i = 0; i < services.size() && i < serviceLimit; ++i) {
        const DashboardServiceItem &service = services.at(i);
        DashboardRow *line = row(made.body, QStringLiteral("upcomingRow"), i > 0);
        line->setMargins(10, 10);
        line->setLineSpacing(3);
        line->setClockLead();
        line->addLine(text(QStringLiteral("rowTitle"),
                           service.jobText() + QStringLiteral(" | ") + service.vehicleName,
                           AppTheme::fontBody, QFont::Bold, AppTheme::appBarForeground));
        line->addLine(text(QStringLiteral("rowSubtitle"),
                           QStringLiteral("Customer: ") + service.customerName +
                               QStringLiteral(" | Date: ") + service.serviceDate,
                           AppTheme::fontCaption, QFont::Normal, AppTheme::mutedText));
        auto *view = new QPushButton(QStringLiteral("View"), line);
        view->setObjectName(QStringLiteral("rowView"));
        AppTheme::setButtonStyle(view, AppTheme::ButtonStyle::Text);
        opens(view, Routes::jobcardList);
        line->setTrailingControl(view);
    }
    return made.frame;
}

QWidget *paidServices(const QList<DashboardServiceItem> &services, QWidget *parent) {
    Card made = card(QStringLiteral("paidServicesCard"), QStringLiteral("Paid Service Details"),
                     QStringLiteral("chevron-right"), Routes::jobcardList, parent);
    if (services.isEmpty()) {
        emptyState(made.body, QStringLiteral("wrench"),
                   QStringLiteral("No paid services scheduled"), QStringLiteral("Book Service"),
                   Routes::serviceAdd);
        return made.frame;
    }
    for (qsizetype i = 0; i < services.size() && i < serviceLimit; ++i) {
        const DashboardServiceItem &service = services.at(i);
        DashboardRow *line = row(made.body, QStringLiteral("paidRow"), i > 0);
        line->setMargins(10, 10);
        line->setDateLead(monthText(service.serviceDate), dayText(service.serviceDate));
        line->addLine(text(QStringLiteral("rowTitle"), service.jobText(), AppTheme::fontBody,
                           QFont::Bold, AppTheme::appBarForeground));
        line->addLine(text(QStringLiteral("rowSubtitle"),
                           service.vehicleName + QStringLiteral(" - ") + service.customerName,
                           AppTheme::fontCaption, QFont::Normal, AppTheme::mutedText));
        line->addLine(text(QStringLiteral("rowAssigned"),
                           QStringLiteral("Assigned: ") + service.assignedTo, 11, QFont::Normal,
                           AppTheme::label));
        line->setTrailingBadge(QStringLiteral("paidBadge"), QStringLiteral("Completed"), 11.5);
    }
    return made.frame;
}

} // namespace DashboardCards
