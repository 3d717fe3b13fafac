/*
 * Describes the compliance page to the shared list page instead of building it by hand. listKind
 * fills a RecordListKind with the texts, the summary cards, the table's model and view, the form
 * opener and the delete wording, and the constructor passes it to RecordListPage. The helpers in
 * the anonymous namespace are callbacks named there. Summary figures, the kept search query and
 * the pending state of rows come from ComplianceProvider. Several parts meet only through object
 * names or casts, so names and types have to be changed on both sides together.
 */
#include "screens/compliance/compliance_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/money_text.h"
#include "providers/compliance_provider.h"
#include "records/lists/record_list_parts.h"
#include "records/lists/record_row_menu.h"
#include "screens/compliance/compliance_table.h"
#include "screens/compliance/compliance_table_delegate.h"
#include "screens/compliance/compliance_table_model.h"
#include "screens/compliance/rto_form_screen.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"
#include "ui/popup_menu.h"
#include "ui/route.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// One summary card: an icon in a tinted box, the small label and the value ("valueName").
QFrame *summaryCard(const QString &iconName, const QColor &tint, const QColor &iconColour,
                    const QString &label, const QString &valueName, QWidget *parent) {
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("summaryCard"));
    // The selector names the card because QLabel is itself a QFrame: a bare QFrame rule would put
    // the border and background on the labels inside as well.
    card->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QFrame#summaryCard { background: @white; border: 1px solid @cardBorder;"
                       " border-radius: %1px; }")
            .arg(AppTheme::radiusLarge)));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);

    auto *icon = new QLabel(card);
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(AppIcon::pixmap(iconName, iconColour, 20));
    icon->setStyleSheet(QStringLiteral("background: %1; border: none; border-radius: %2px;")
                            .arg(AppTheme::css(tint))
                            .arg(AppTheme::radius));
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *caption = new QLabel(label, card);
    caption->setObjectName(QStringLiteral("summaryLabel"));
    caption->setFont(RecordListParts::rowFont(AppTheme::cardTextPx, false));
    caption->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText; border: none;")));
    texts->addWidget(caption);
    // The zero is only a starting text; showSummary replaces it, finding the label by the object
    // name set here.
    auto *value = new QLabel(QStringLiteral("0"), card);
    value->setObjectName(valueName);
    value->setFont(RecordListParts::rowFont(AppTheme::fontHeading, true));
    value->setStyleSheet(
        AppTheme::sheet(QStringLiteral("color: @appBarForeground; border: none;")));
    texts->addWidget(value);
    row->addLayout(texts, 1);
    return card;
}

// The four cards side by side.
QWidget *summaryCards(QWidget *parent) {
    auto *cards = new QWidget(parent);
    cards->setObjectName(QStringLiteral("summaryCards"));
    auto *row = new QHBoxLayout(cards);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Each card gets the same stretch of 1, so spare width is shared evenly among them.
    row->addWidget(summaryCard(QStringLiteral("clipboard-list"), AppTheme::primaryTint,
                               AppTheme::primary, QStringLiteral("Total Records"),
                               QStringLiteral("totalRecordsValue"), cards),
                   1);
    row->addWidget(summaryCard(QStringLiteral("check-circle"), AppTheme::successTint,
                               AppTheme::success, QStringLiteral("Active Valid"),
                               QStringLiteral("validCountValue"), cards),
                   1);
    row->addWidget(summaryCard(QStringLiteral("clock"), AppTheme::warningTint, AppTheme::warning,
                               QStringLiteral("Expiring Soon"), QStringLiteral("expiringSoonValue"),
                               cards),
                   1);
    row->addWidget(summaryCard(QStringLiteral("receipt-indian-rupee"), AppTheme::errorTint,
                               AppTheme::error, QStringLiteral("Statutory Taxes"),
                               QStringLiteral("statutoryTaxValue"), cards),
                   1);
    return cards;
}

// The cards count every held record, whatever the search; with nothing loaded they show no
// figures.
void showSummary(QWidget *cards, const ChangeNotifier *holder) {
    // This cast is unchecked: the holder must be a ComplianceProvider or null, and null stays null
    // through the cast.
    const auto *records = static_cast<const ComplianceProvider *>(holder);
    const auto show = [cards](const char *name, const QString &text) {
        // findChild searches all levels, which it must, as the value labels sit inside the cards
        // and not directly under `cards`. The result is used at once, so each name passed in has
        // to match one given in summaryCards.
        cards->findChild<QLabel *>(QLatin1String(name))->setText(text);
    };
    // A dash keeps "no holder" apart from a real count of zero.
    if (!records) {
        for (const char *name :
             {"totalRecordsValue", "validCountValue", "expiringSoonValue", "statutoryTaxValue"})
            show(name, QStringLiteral("–"));
        return;
    }
    show("totalRecordsValue", QString::number(records->totalRecords()));
    show("validCountValue", QString::number(records->validCount()));
    show("expiringSoonValue", QString::number(records->expiringSoonCount()));
    show("statutoryTaxValue", MoneyText::rupees(records->totalStatutoryTax()));
}

// The form: adding opens the add route; editing pushes the form with the record as a page of its
// own (the add route always opens an empty form).
QCoro::Task<std::any> openRecordForm(QWidget *page, std::optional<std::any> record) {
    Navigator *navigator = Navigator::of(page);
    // The pointer form of any_cast returns null on a type mismatch instead of throwing. It points
    // into `record`, which is a by-value parameter and so lives in the coroutine's frame until the
    // task ends.
    const auto *edited = record ? std::any_cast<ComplianceModel>(&*record) : nullptr;
    // Three cases are told apart here: no record means add, a ComplianceModel means edit, and a
    // record of another type opens nothing. Without the second test that last case would fall
    // through to the add form.
    if (!navigator || (record && !edited))
        co_return std::any();
    if (!edited) {
        // Nothing is awaited on this path, so the task completes without waiting for the add form,
        // unlike the edit path below.
        navigator->pushNamed(Routes::rtoAdd);
        co_return std::any();
    }
    // The builder carries its own copy of the record, so the form does not depend on the caller's
    // data or on this coroutine's frame.
    Route form([shown = *edited](QWidget *parent) -> QWidget * {
        return new RtoFormScreen(shown, parent);
    });
    co_await navigator->push(std::move(form));
    // The result is empty on every path, so a caller cannot learn from it whether something was
    // saved.
    co_return std::any();
}

} // namespace

void ComplianceScreen::search(const ComplianceModel &record, SearchKey &key) {
    key.addAnyCase(record.vehicleName);
    key.addAnyCase(record.numberPlate);
    // The owner as stored: "General Fleet", shown for none, is not searched.
    key.addAnyCase(record.customerName);
    key.addAnyCase(record.complianceType);
}

// Runs before the page exists, since the constructor passes its result to the base class. The
// callbacks therefore capture no page and take the page, parent or holder as arguments.
RecordListKind ComplianceScreen::listKind() {
    RecordListKind k;
    k.route = Routes::compliance;
    k.title = QStringLiteral("Compliance (RTO & MOT)");
    k.pageName = QStringLiteral("complianceScreen");
    k.columnName = QStringLiteral("complianceColumn");
    k.columnMargins = QMargins(0, 12, 0, 16);
    k.addPlacement = RecordListKind::AddPlacement::InHeader;
    k.addTooltip = QStringLiteral("Add Record");
    // These two belong together: the first builds the labels, the second finds them again by name
    // to fill them.
    k.above = RecordListKind::Part{summaryCards, showSummary};
    k.searchHint = QStringLiteral("Search by vehicle, plate number, owner or compliance type...");
    k.clearIcon = RecordListKind::ClearIcon{QStringLiteral("searchClear"), QStringLiteral("Clear")};
    k.keepQueryInHolder(&ComplianceProvider::searchQuery, &ComplianceProvider::setSearchQuery);
    k.cardTitle = QStringLiteral("Vehicle Compliance & Renewals");
    k.cardName = QStringLiteral("complianceCard");
    // Both numbers handed in are ignored, so the subtitle stays the same whatever the list holds.
    k.cardSubtitle = [](int, int) {
        return QStringLiteral("Track Insurance, PUC, Fitness, Municipal Road Tax and RTO "
                              "validity");
    };
    k.emptyText = QStringLiteral("No compliance records found");
    k.emptyIconName = QStringLiteral("shield");
    k.emptyIcon = true;
    k.emptyMargins = QMargins(0, 8, 0, 24);
    // The store accessor takes `auto &` so that it works for a const and a non-const holder alike,
    // returning a reference of matching constness.
    k.bindTable<ComplianceProvider, ComplianceModel>(
        RecordListSource<ComplianceProvider, ComplianceModel>::ofStore(
            [](auto &holder) -> auto & { return holder.complianceStore(); }),
        [](QObject *parent, std::function<const ComplianceProvider *()> holder) {
            return new ComplianceTableModel(
                [holder](const QString &id) {
                    // The holder is asked for at each check, so the model keeps no pointer that
                    // could go stale. With no holder no row counts as pending.
                    const ComplianceProvider *records = holder();
                    return records && records->complianceStore().isPending(id);
                },
                parent);
        },
        &ComplianceScreen::search);
    k.table = RecordListKind::Table{
        [](RecordListPage *page, QWidget *parent, QAbstractItemModel *rows) -> QAbstractItemView * {
            auto *table = new ComplianceTable(rows, parent);
            // A QPointer turns null when the page is destroyed, which the slot tests before using
            // it. The table can be captured plainly because it is the sender, so it exists
            // whenever the signal is emitted.
            QPointer<RecordListPage> owner(page);
            QObject::connect(
                table, &ComplianceTable::menuRequested, page,
                [owner, table](const QModelIndex &index, const QRect &cell) {
                    if (!owner)
                        return;
                    // The menu's right edge under the button's.
                    const QRect button = ComplianceTableDelegate::menuRect(cell);
                    // The menu opens leftwards from the button: with the button's right edge at
                    // 800 and a least width of 160, it starts at x = 640. The cell is in viewport
                    // coordinates, hence the viewport as the reference widget.
                    RecordRowMenu::open(
                        owner, table->viewport(), owner->recordAt(index),
                        QPoint(button.right() - PopupMenuOptions().minWidth, button.bottom()));
                });
            // Has to remain a ComplianceTable, as the height callback that follows casts the view
            // back without a check.
            return table;
        },
        [](QAbstractItemView *table) { static_cast<ComplianceTable *>(table)->fitHeight(); },
    };
    k.opening = RecordListKind::Opening::PullWhenShown;
    k.openForm = openRecordForm;
    k.reloadAfterSave = false;
    k.remove.title = QStringLiteral("Delete Compliance Record");
    k.remove.question = RecordListKind::about<ComplianceModel>([](const ComplianceModel &record) {
        // The name is inserted as stored, so a record called City Van asks about "City Van", and
        // an empty name leaves empty quotes.
        return QStringLiteral("Are you sure you want to remove compliance record for \"") +
               record.vehicleName + QStringLiteral("\"?");
    });
    k.remove.confirm = QStringLiteral("Delete");
    k.remove.done = [](const std::any &) { return QStringLiteral("Record deleted successfully"); };
    k.remove.failed = QStringLiteral("Failed to delete record");
    k.remove.failure = RecordListKind::Failure::Message;
    return k;
}

ComplianceScreen::ComplianceScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

// qobject_cast gives null both for a missing table and for one of another type, so callers need to
// test the result.
RecordTableView *ComplianceScreen::tableView() const {
    return qobject_cast<RecordTableView *>(table());
}

// An empty rectangle also stands for "no table yet", so a caller can ask before the first row is
// shown.
QRect ComplianceScreen::menuButtonRect(int row) const {
    const auto *shown = qobject_cast<const ComplianceTable *>(table());
    return shown ? shown->menuButtonRect(row) : QRect();
}
