#include "screens/users/person_detail_panel.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "records/common/elided_label.h"
#include "records/common/record_ui.h"
#include "records/detail/record_detail_panel.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"

#include <QBoxLayout>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {

// Two or more children side by side from a given width on, else stacked.
class ResponsiveRow : public QWidget {
public:
    ResponsiveRow(int breakpoint, QWidget *parent)
        : QWidget(parent)
        , m_breakpoint(breakpoint) {
        setObjectName(QStringLiteral("responsiveRow"));
        m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(16);
    }
    void add(QWidget *widget) { m_layout->addWidget(widget, 1, Qt::AlignTop); }
    bool isSideBySide() const { return m_layout->direction() == QBoxLayout::LeftToRight; }

protected:
    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        m_layout->setDirection(event->size().width() >= m_breakpoint ? QBoxLayout::LeftToRight
                                                                     : QBoxLayout::TopToBottom);
    }

private:
    int m_breakpoint;
    QBoxLayout *m_layout;
};

QLabel *whiteLabel(const QString &text, QWidget *parent, const QString &name) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @white;")));
    return label;
}

QWidget *whiteIconText(const QString &icon, const QString &text, QWidget *parent,
                       const QString &name) {
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto *glyph = new QLabel(box);
    glyph->setPixmap(AppIcon::pixmap(icon, AppTheme::white, 14));
    row->addWidget(glyph);
    row->addWidget(whiteLabel(text, box, name));
    return box;
}

QWidget *jobItem(const Json &service, QWidget *parent) {
    const QString date = JsonReader::readText(service, {"service_date"});
    const auto [month, day] = jobBadge(date);

    auto *item = new QWidget(parent);
    item->setObjectName(QStringLiteral("jobItem"));
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);

    auto *badge = new QFrame(item);
    badge->setObjectName(QStringLiteral("jobBadge"));
    badge->setFixedWidth(44);
    badge->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QFrame#jobBadge { background: @jobBadge; border-radius: 6px; }"
                       " QLabel { color: @white; font-weight: bold; }")));
    auto *badgeColumn = new QVBoxLayout(badge);
    badgeColumn->setContentsMargins(2, 4, 2, 4);
    badgeColumn->setSpacing(0);
    auto *monthLabel = new QLabel(month, badge);
    monthLabel->setObjectName(QStringLiteral("jobBadgeMonth"));
    monthLabel->setAlignment(Qt::AlignCenter);
    auto *dayLabel = new QLabel(day, badge);
    dayLabel->setObjectName(QStringLiteral("jobBadgeDay"));
    dayLabel->setAlignment(Qt::AlignCenter);
    badgeColumn->addWidget(monthLabel);
    badgeColumn->addWidget(dayLabel);
    row->addWidget(badge);

    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    auto *first = new QLabel(JsonReader::readText(service, {"job_no"}, QStringLiteral("-")) +
                                 QStringLiteral(" | ") + date.left(10),
                             item);
    first->setObjectName(QStringLiteral("jobLine"));
    auto *second =
        new QLabel(JsonReader::readText(service, {"customer_name"}, QStringLiteral("-")) +
                       QStringLiteral(" || ") +
                       JsonReader::readText(service, {"vehicle_name"}, QStringLiteral("-")),
                   item);
    second->setObjectName(QStringLiteral("jobSubline"));
    second->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
    text->addWidget(first);
    text->addWidget(second);
    row->addLayout(text, 1);
    return item;
}

QWidget *profileCard(const ProfileView::Card &card, QWidget *parent) {
    QWidget *frame = RecordUi::flatCard(parent);
    frame->setAccessibleName(card.title);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    auto *heading = new QHBoxLayout;
    auto *title = new QLabel(card.title, frame);
    title->setObjectName(QStringLiteral("cardTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    heading->addWidget(title);
    heading->addStretch(1);
    if (card.jobs) {
        // Beside the service cards' titles; it leads nowhere.
        auto *open = new QLabel(frame);
        open->setPixmap(AppIcon::pixmap(QStringLiteral("external-link"), AppTheme::mutedIcon, 16));
        heading->addWidget(open);
    }
    column->addLayout(heading);
    for (const auto &line : card.lines) {
        auto *row = new QHBoxLayout;
        row->setSpacing(24);
        for (const auto &[label, value] : line)
            row->addWidget(RecordUi::labelValue(label, value, frame));
        row->addStretch(1);
        column->addLayout(row);
    }
    if (card.jobs) {
        if (card.jobs->isEmpty()) {
            auto *warning = new QLabel(frame);
            warning->setAlignment(Qt::AlignCenter);
            warning->setPixmap(
                AppIcon::pixmap(QStringLiteral("alert-circle"), AppTheme::attention, 48));
            column->addWidget(warning);
            auto *none = new QLabel(QStringLiteral("No Data available."), frame);
            none->setObjectName(QStringLiteral("noDataText"));
            none->setAlignment(Qt::AlignCenter);
            none->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
            column->addWidget(none);
        } else {
            for (const Json &service : *card.jobs)
                column->addWidget(jobItem(service, frame));
        }
    }
    return frame;
}

} // namespace

std::pair<QString, QString> jobBadge(const QString &date) {
    static const QStringList months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (date.size() >= 10) {
        const QDate parsed = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
        if (parsed.isValid())
            return {months.at(parsed.month() - 1), QString::number(parsed.day())};
    }
    return {QStringLiteral("N/A"), QString()};
}

QWidget *profileBand(const ProfileView &view, QWidget *parent) {
    auto *band = new QFrame(parent);
    band->setObjectName(QStringLiteral("profileBand"));
    band->setStyleSheet(
        QStringLiteral("QFrame#profileBand { background: %1; }").arg(AppTheme::headerBand.name()));
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(20, 18, 20, 18);
    bandRow->setSpacing(16);
    bandRow->addWidget(
        RecordUi::avatar(view.avatarLetter, 68, AppTheme::avatarTint, view.imageUrl, 26, band));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(6);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    QLabel *name = whiteLabel(view.name, band, QStringLiteral("profileName"));
    QFont nameFont = name->font();
    nameFont.setPixelSize(AppTheme::fontTitle);
    nameFont.setBold(true);
    name->setFont(nameFont);
    nameRow->addWidget(name);
    if (view.onEdit) {
        auto *edit = new QToolButton(band);
        edit->setObjectName(QStringLiteral("profileEdit"));
        edit->setIcon(AppIcon::icon(QStringLiteral("pencil"), AppTheme::white, 16));
        edit->setAutoRaise(true);
        edit->setCursor(Qt::PointingHandCursor);
        QObject::connect(edit, &QToolButton::clicked, edit, view.onEdit);
        nameRow->addWidget(edit);
    }
    nameRow->addStretch(1);
    lines->addLayout(nameRow);
    auto *contact = new QHBoxLayout;
    contact->setSpacing(16);
    contact->addWidget(
        whiteIconText(QStringLiteral("phone"), view.mobile, band, QStringLiteral("profileMobile")));
    contact->addWidget(
        whiteIconText(QStringLiteral("mail"), view.email, band, QStringLiteral("profileEmail")));
    contact->addStretch(1);
    lines->addLayout(contact);
    auto *addressRow = new QHBoxLayout;
    addressRow->setSpacing(4);
    auto *pin = new QLabel(band);
    pin->setPixmap(AppIcon::pixmap(QStringLiteral("map-pin"), AppTheme::white, 14));
    addressRow->addWidget(pin);
    auto *address = new ElidedLabel(view.address, band);
    address->setObjectName(QStringLiteral("profileAddress"));
    address->setColor(AppTheme::white);
    addressRow->addWidget(address, 1);
    lines->addLayout(addressRow);
    bandRow->addLayout(lines, 1);
    return band;
}

QList<DetailTab> profileTabs(const ProfileView &view) {
    const auto generalTab = [view]() -> QWidget * {
        const auto [scroll, general, generalColumn] =
            RecordUi::scrollingColumn(AppTheme::sidePanelMargin, 16);
        general->setObjectName(QStringLiteral("generalTab"));
        auto *values = new QHBoxLayout;
        values->setSpacing(16);
        values->addWidget(
            RecordUi::stackedValue(QStringLiteral("Display Name"), view.displayName, general), 1);
        values->addWidget(
            RecordUi::stackedValue(QStringLiteral("Date of Birth"), view.dob, general), 1);
        values->addWidget(RecordUi::stackedValue(QStringLiteral("Gender"), view.gender, general),
                          1);
        generalColumn->addLayout(values);

        int next = 0;
        if (view.cardsSideBySide && view.cards.size() >= 2) {
            auto *pair = new ResponsiveRow(600, general);
            pair->add(profileCard(view.cards.at(0), pair));
            pair->add(profileCard(view.cards.at(1), pair));
            generalColumn->addWidget(pair);
            next = 2;
        }
        for (int i = next; i < view.cards.size(); ++i)
            generalColumn->addWidget(profileCard(view.cards.at(i), general));
        generalColumn->addStretch(1);
        return scroll;
    };
    return {{QStringLiteral("GENERAL"), generalTab}};
}
