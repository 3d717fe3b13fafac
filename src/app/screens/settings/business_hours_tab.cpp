/*
 * Keeps two lists, opening hours and holidays, with the same code for both: a holiday flag selects
 * the fields, the table and the store call. Rows come only from the store: refresh() compares the
 * section's revision with the last one shown and passes the lists to the table models when it
 * differs. add() and remove() write to the store and do not touch the tables, so a row appears or
 * goes when refresh() sees a new revision. A deletion starts in onClicked(), which lets through
 * only the action column of rows that have a wholeId.
 */
#include "screens/settings/business_hours_tab.h"

#include "core/app_theme.h"
#include "providers/general_setting_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "screens/settings/settings_rows.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/record_table_model.h"
#include "ui/record_table_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <memory>

namespace {

using Section = GeneralSettingProvider::Section;
// Position of "Action" in the list that columns() returns, counted from 0. The delegate, the
// header sizing and onClicked() all use it, so it must change together with that list.
constexpr int actionColumn = 3;
constexpr int rowHeight = 44;
constexpr int rowsShown = 8; // a longer table scrolls inside its own frame

// Paints the red delete icon of the action column on rows that can be deleted.
class DeleteCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        // The base class paints first, so the icon lies on top of the cell's background and
        // selection.
        QStyledItemDelegate::paint(painter, option, index);
        const HoursEntry *entry = RecordTableModel<HoursEntry>::recordOf(index);
        // The same conditions as in onClicked(), so the icon appears exactly where a click
        // deletes. Change both together.
        if (index.column() != actionColumn || !entry || !entry->wholeId)
            return;
        // The pixmap is asked for at the screen's pixel ratio so that it stays sharp on
        // high-density displays.
        const QPixmap icon = AppIcon::pixmap(QStringLiteral("trash-2"), AppTheme::error, 18,
                                             painter->device()->devicePixelRatioF());
        // Indented by 12 and centred vertically, 9 being half the icon's 18. In a cell whose left
        // edge is 300 and whose centre is at 100, the icon starts at (312, 91).
        const QRect target(option.rect.left() + 12, option.rect.center().y() - 9, 18, 18);
        painter->drawPixmap(target, icon);
    }
};

QList<RecordTableModel<HoursEntry>::Column> columns(const char *first, const char *second,
                                                    const char *third) {
    // Makes a column reader from a member pointer. The pointer is captured by value because the
    // reader is kept by the model after this function has returned.
    const auto text = [](QString HoursEntry::*member) {
        return [member](const HoursEntry &entry) { return QVariant(entry.*member); };
    };
    // The action column gives an empty value, since its content is painted by DeleteCellDelegate.
    return {
        {QString::fromUtf8(first), text(&HoursEntry::first)},
        {QString::fromUtf8(second), text(&HoursEntry::second)},
        {QString::fromUtf8(third), text(&HoursEntry::third)},
        {QStringLiteral("Action"), [](const HoursEntry &) { return QVariant(); }},
    };
}

// Sizes the table to its rows, within 1 to rowsShown. Beside the header and the 2 extra pixels, 0
// rows take 44 like a single one, 3 rows take 132, and 20 rows take 352, the height of 8.
void fitHeight(RecordTableView *view, int rows) {
    const int header = view->horizontalHeader()->sizeHint().height();
    view->setFixedHeight(header + rowHeight * std::clamp(rows, 1, rowsShown) + 2);
}

// The one-line forms that add an entry: each field's name, label and the key it is sent under.
const QList<FormRow<HoursEntry>> &hoursAddRows(bool holiday) {
    using Row = FormRow<HoursEntry>;
    // The name identifies the field when the constructor builds it, while the key is what the
    // server receives: "hoursDay" on the form is "day" in the body.
    const auto field = [](const char *name, const char *label, const char *key) {
        return Row::placedByForm(
            FormInput<HoursEntry>::text(QString::fromLatin1(name), QString::fromUtf8(label))
                .sentAsText(key));
    };
    // Both tables are created on the first call, whichever is asked for, and live on, so the
    // references handed out stay valid.
    static const QList<Row> hours{
        field("hoursDay", "Day (e.g. Monday)", "day"),
        field("hoursStart", "Start (e.g. 09:00 AM)", "start"),
        field("hoursTo", "To (e.g. 06:00 PM)", "to"),
    };
    static const QList<Row> holidays{
        field("holidayDate", "Date (YYYY-MM-DD)", "adddate"),
        field("holidayTitle", "Title", "addtitle"),
        field("holidayDescription", "Description", "adddescription"),
    };
    return holiday ? holidays : hours;
}

} // namespace

BusinessHoursTab::BusinessHoursTab(GeneralSettingProvider &store, QWidget *parent)
    : QWidget(parent)
    , m_store(&store) {
    setObjectName(QStringLiteral("businessHoursTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RecordFormFrame *frame = SettingsRows::tabFrame(QString(), this, 1100);
    layout->addWidget(frame);
    QWidget *card = frame->card();

    // Builds one half of the tab. It captures by reference, which holds because it runs only
    // inside the constructor; the slots connected within it outlive the call and therefore capture
    // the flag by value.
    const auto section = [&](bool holiday) {
        frame->addSection(holiday ? QStringLiteral("Holidays") : QStringLiteral("Business Hours"),
                          holiday ? QStringLiteral("calendar") : QStringLiteral("clock"));
        auto *line = new QHBoxLayout;
        line->setSpacing(12);
        std::unique_ptr<RecordFormRows<HoursEntry>> &table = holiday ? m_holidayRows : m_hourRows;
        // Kept as a member because add() later reads the typed values through it.
        table = std::make_unique<RecordFormRows<HoursEntry>>(hoursAddRows(holiday), false);
        QList<AppTextField *> &fields = holiday ? m_holidayFields : m_hourFields;
        for (const FormRow<HoursEntry> &row : table->rows()) {
            auto *field = qobject_cast<AppTextField *>(table->build(row.left->name, card));
            // A holiday's description gets the room of two.
            line->addWidget(field, holiday && fields.size() == 2 ? 2 : 1, Qt::AlignBottom);
            // Appended after the field was placed, because the stretch above uses the list's size
            // as the index of the current field: 0, 1, then 2 for the description.
            fields.append(field);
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
        // Must follow setModel(), which gives the header its sections. This call sets the mode of
        // all columns, so the exception for the action column has to come after it.
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        view->horizontalHeader()->setSectionResizeMode(actionColumn, QHeaderView::Fixed);
        view->horizontalHeader()->resizeSection(actionColumn, 90);
        // The action column is the last one; with stretching on, it would take the spare width
        // instead of keeping its 90 pixels.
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
        // Gives the empty table the height of one row until entries arrive.
        fitHeight(view, 0);
    };
    section(false);
    section(true);

    connect(&store, &ChangeNotifier::changed, this, &BusinessHoursTab::refresh);
    refresh();
    store.fetchHours();
}

// Defined here and not in the header, where RecordFormRows is only declared: the unique_ptr
// members need the complete type to delete their objects.
BusinessHoursTab::~BusinessHoursTab() = default;

// The tables follow the store's hours only when they were read again.
void BusinessHoursTab::refresh() {
    if (!m_store)
        return;
    // Stands before the revision check, so the failure bar is brought up to date even when the
    // hours themselves have not changed.
    SettingsRows::followSectionFailure(m_failureBar, this, *m_store, Section::Hours);
    const quint64 revision = m_store->sectionRevision(Section::Hours);
    // The store's signal does not say which section changed, so the revision decides.
    // m_shownRevision starts at 0, which leaves the tables empty while the store's revision is
    // still 0.
    if (revision == m_shownRevision)
        return;
    m_shownRevision = revision;
    // Read from the answer when it arrived, off the UI thread: a long holiday list is shared here.
    m_hours->follow(m_store->businessHours());
    m_holidays->follow(m_store->holidays());
    // The heights are taken after follow(), when rowCount() already counts the new rows.
    fitHeight(m_hoursView, m_hours->rowCount());
    fitHeight(m_holidaysView, m_holidays->rowCount());
}

// An entry without a wholeId offers nothing to send to the store, so a click on its action cell is
// ignored.
void BusinessHoursTab::onClicked(bool holiday, const QModelIndex &index) {
    const HoursEntry *entry = RecordTableModel<HoursEntry>::recordOf(index);
    if (index.column() == actionColumn && entry && entry->wholeId)
        remove(holiday, *entry->wholeId);
}

QCoro::Task<> BusinessHoursTab::add(bool holiday) {
    if (!m_store)
        co_return;
    // Both pointers are held in the coroutine itself, since the tab or the store may be gone by
    // the time it resumes.
    QPointer<BusinessHoursTab> self(this);
    QPointer<GeneralSettingProvider> store = m_store;
    // Filled from the fields of the chosen add line, under the keys given in hoursAddRows().
    Json body = Json::object();
    (holiday ? m_holidayRows : m_hourRows)->writeInto(body);
    QCoro::Task<WriteOutcome> adding =
        holiday ? store->saveHoliday(std::move(body)) : store->saveBusinessHours(std::move(body));
    RecordFormSave::Texts texts(holiday ? QStringLiteral("Holiday added")
                                        : QStringLiteral("Business hour added"),
                                holiday ? QStringLiteral("Failed to save holiday")
                                        : QStringLiteral("Failed to save business hour"));
    // The store's word where it has one.
    const auto storeSaid = [store] {
        // The store is tested when the text is asked for, not when the lambda is made. With the
        // store gone or without a message, the answer is an empty string.
        return store ? store->message().value_or(QString()) : QString();
    };
    QCoro::Task<bool> saving = RecordFormSave::runInPlace(
        QPointer<QWidget>(this), [](bool) {}, std::move(adding), std::move(texts), storeSaid);
    const bool saved = co_await std::move(saving);
    // After a failure the typed text stays in the fields, so that the user can correct it and try
    // again.
    if (!self || !saved)
        co_return;
    for (AppTextField *field : holiday ? m_holidayFields : m_hourFields)
        field->clear();
}

QCoro::Task<> BusinessHoursTab::remove(bool holiday, qint64 id) {
    if (!m_store)
        co_return;
    RecordFormSave::Texts texts(QString(),
                                holiday ? QStringLiteral("Failed to delete holiday")
                                        : QStringLiteral("Failed to delete business hour"),
                                true);
    // The row leaving the table says it was deleted.
    texts.announce = [](QWidget *) {};
    // fromFlag() turns the result of the delete call into the WriteOutcome task that runInPlace()
    // takes.
    QCoro::Task<WriteOutcome> write = RecordFormSave::fromFlag(
        holiday ? m_store->deleteHoliday(id) : m_store->deleteBusinessHour(id));
    QCoro::Task<bool> removing = RecordFormSave::runInPlace(
        QPointer<QWidget>(this), [](bool) {}, std::move(write), std::move(texts));
    // The result is not needed here, and no member is used after the wait, so there is no check
    // that the tab still exists.
    co_await std::move(removing);
}
