#include "screens/settings/business_hours_tab.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "providers/general_setting_provider.h"
#include "screens/settings/settings_rows.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/record_table_model.h"
#include "ui/record_table_view.h"
#include "widgets/record_form_frame.h"
#include "widgets/record_ui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

using Section = GeneralSettingProvider::Section;
constexpr int actionColumn = 3;
constexpr int rowHeight = 44;
constexpr int rowsShown = 8; // a longer table scrolls inside its own frame

// Paints the red delete icon of the action column on rows that can be deleted.
class DeleteCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const HoursEntry *entry = RecordTableModel<HoursEntry>::recordOf(index);
        if (index.column() != actionColumn || !entry || !entry->wholeId)
            return;
        const QPixmap icon = AppIcon::pixmap(QStringLiteral("trash-2"), AppTheme::error, 18,
                                             painter->device()->devicePixelRatioF());
        const QRect target(option.rect.left() + 12, option.rect.center().y() - 9, 18, 18);
        painter->drawPixmap(target, icon);
    }
};

QList<RecordTableModel<HoursEntry>::Column> columns(const char *first, const char *second,
                                                    const char *third) {
    const auto text = [](QString HoursEntry::*member) {
        return [member](const HoursEntry &entry) { return QVariant(entry.*member); };
    };
    return {
        {QString::fromUtf8(first), text(&HoursEntry::first)},
        {QString::fromUtf8(second), text(&HoursEntry::second)},
        {QString::fromUtf8(third), text(&HoursEntry::third)},
        {QStringLiteral("Action"), [](const HoursEntry &) { return QVariant(); }},
    };
}

void fitHeight(RecordTableView *view, int rows) {
    const int header = view->horizontalHeader()->sizeHint().height();
    view->setFixedHeight(header + rowHeight * std::clamp(rows, 1, rowsShown) + 2);
}

} // namespace

QList<HoursEntry> HoursEntry::listOf(const Json &hours, const char *list,
                                     const std::array<const char *, 3> &keys) {
    QList<HoursEntry> entries;
    const Json *held = JsonReader::find(hours, {list});
    if (!held || !held->is_array())
        return entries; // a list of another kind shows nothing
    // Read in place: a year of holidays is thousands of objects not worth copying first.
    entries.reserve(qsizetype(held->size()));
    for (const Json &object : *held) {
        if (!object.is_object())
            continue;
        HoursEntry entry;
        if (const Json *id = JsonReader::find(object, {"id"})) {
            entry.id = JsonReader::text(*id);
            entry.wholeId = JsonReader::tryParseInt(*id);
        }
        entry.first = JsonReader::readText(object, {keys[0]});
        entry.second = JsonReader::readText(object, {keys[1]});
        entry.third = JsonReader::readText(object, {keys[2]});
        entries.append(std::move(entry));
    }
    return entries;
}

BusinessHoursTab::BusinessHoursTab(GeneralSettingProvider &store, QWidget *parent)
    : QWidget(parent)
    , m_store(&store) {
    setObjectName(QStringLiteral("businessHoursTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RecordFormFrame *frame = SettingsRows::tabFrame(QString(), this, 1100);
    layout->addWidget(frame);
    QWidget *card = frame->card();

    const auto section = [&](bool holiday) {
        frame->addSection(holiday ? QStringLiteral("Holidays") : QStringLiteral("Business Hours"),
                          holiday ? QStringLiteral("calendar") : QStringLiteral("clock"));
        auto *line = new QHBoxLayout;
        line->setSpacing(12);
        const char *labels[3][2] = {{"Day (e.g. Monday)", "Date (YYYY-MM-DD)"},
                                    {"Start (e.g. 09:00 AM)", "Title"},
                                    {"To (e.g. 06:00 PM)", "Description"}};
        const char *names[3][2] = {{"hoursDay", "holidayDate"},
                                   {"hoursStart", "holidayTitle"},
                                   {"hoursTo", "holidayDescription"}};
        QList<AppTextField *> &fields = holiday ? m_holidayFields : m_hourFields;
        for (int index = 0; index < 3; ++index) {
            auto *field = new AppTextField(QString::fromUtf8(labels[index][holiday]), card);
            field->setObjectName(QString::fromLatin1(names[index][holiday]));
            fields.append(field);
            line->addWidget(field, holiday && index == 2 ? 2 : 1, Qt::AlignBottom);
        }
        auto *addButton = new QPushButton(QStringLiteral("Add"), card);
        addButton->setObjectName(holiday ? QStringLiteral("holidayAdd")
                                         : QStringLiteral("hoursAdd"));
        addButton->setMinimumHeight(44);
        addButton->setCursor(Qt::PointingHandCursor);
        AppTheme::setButtonStyle(addButton, AppTheme::ButtonStyle::Primary);
        line->addWidget(addButton, 0, Qt::AlignBottom);
        frame->addLayout(line);
        connect(addButton, &QPushButton::clicked, this, [this, holiday] { add(holiday); });

        auto *model = new RecordTableModel<HoursEntry>(
            holiday ? columns("Date", "Title", "Description") : columns("Day", "From", "To"), this);
        auto *view = new RecordTableView(card);
        view->setObjectName(holiday ? QStringLiteral("holidaysTable")
                                    : QStringLiteral("hoursTable"));
        view->setModel(model);
        view->setItemDelegate(new DeleteCellDelegate(view));
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        view->horizontalHeader()->setSectionResizeMode(actionColumn, QHeaderView::Fixed);
        view->horizontalHeader()->resizeSection(actionColumn, 90);
        view->horizontalHeader()->setStretchLastSection(false);
        connect(view, &QAbstractItemView::clicked, this,
                [this, holiday](const QModelIndex &index) { onClicked(holiday, index); });
        connect(view, &QAbstractItemView::activated, this,
                [this, holiday](const QModelIndex &index) { onClicked(holiday, index); });
        auto *tableLine = new QVBoxLayout;
        tableLine->addWidget(view);
        frame->addLayout(tableLine);
        (holiday ? m_holidays : m_hours) = model;
        (holiday ? m_holidaysView : m_hoursView) = view;
        fitHeight(view, 0);
    };
    section(false);
    section(true);

    connect(&store, &ChangeNotifier::changed, this, &BusinessHoursTab::refresh);
    refresh();
    store.fetchHours();
}

BusinessHoursTab::~BusinessHoursTab() = default;

// The tables follow the store's hours only when they were read again.
void BusinessHoursTab::refresh() {
    if (!m_store)
        return;
    SettingsRows::followSectionFailure(m_failureBar, this, *m_store, Section::Hours);
    const quint64 revision = m_store->sectionRevision(Section::Hours);
    if (revision == m_shownRevision)
        return;
    m_shownRevision = revision;
    static const Json none = Json::object();
    const std::optional<Json> &hours = m_store->section(Section::Hours);
    const Json &held = hours ? *hours : none;
    m_hours->follow(HoursEntry::listOf(held, "business_hours", {"day", "from", "to"}));
    m_holidays->follow(HoursEntry::listOf(held, "holidays", {"date", "title", "description"}));
    fitHeight(m_hoursView, m_hours->rowCount());
    fitHeight(m_holidaysView, m_holidays->rowCount());
}

void BusinessHoursTab::onClicked(bool holiday, const QModelIndex &index) {
    const HoursEntry *entry = RecordTableModel<HoursEntry>::recordOf(index);
    if (index.column() == actionColumn && entry && entry->wholeId)
        remove(holiday, *entry->wholeId);
}

QCoro::Task<> BusinessHoursTab::add(bool holiday) {
    if (!m_store)
        co_return;
    QPointer<BusinessHoursTab> self(this);
    const QList<AppTextField *> fields = holiday ? m_holidayFields : m_hourFields;
    const char *keys[2][3] = {{"day", "start", "to"}, {"adddate", "addtitle", "adddescription"}};
    Json body = Json::object();
    for (int index = 0; index < 3; ++index)
        body[keys[holiday][index]] = JsonReader::toUtf8(fields.at(index)->text().trimmed());
    bool saved = false;
    if (holiday)
        saved = co_await m_store->saveHoliday(std::move(body));
    else
        saved = co_await m_store->saveBusinessHours(std::move(body));
    if (!self || !m_store)
        co_return;
    if (saved) {
        for (AppTextField *field : fields)
            field->clear();
        RecordUi::showSuccess(this, holiday ? QStringLiteral("Holiday added")
                                            : QStringLiteral("Business hour added"));
    } else {
        RecordUi::showFailure(this, m_store->message().value_or(
                                        holiday ? QStringLiteral("Failed to save holiday")
                                                : QStringLiteral("Failed to save business hour")));
    }
}

QCoro::Task<> BusinessHoursTab::remove(bool holiday, qint64 id) {
    if (!m_store)
        co_return;
    QPointer<BusinessHoursTab> self(this);
    bool removed = false;
    if (holiday)
        removed = co_await m_store->deleteHoliday(id);
    else
        removed = co_await m_store->deleteBusinessHour(id);
    if (!self || removed)
        co_return;
    RecordUi::showFailure(this, holiday ? QStringLiteral("Failed to delete holiday")
                                        : QStringLiteral("Failed to delete business hour"));
}
