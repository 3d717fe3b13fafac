/*
 * Builds the income and expense list pages from two constant descriptions, one for each record
 * type. A screen's constructor calls kindOf, which passes the description's texts, total, columns
 * and search function to registerKind, and the base page runs on the RecordListKind that comes
 * back. Both pages read one AccountProvider: rows come from its income or expense store, and the
 * card's figure from its total method. A row's pending state goes from the store into the action
 * column's value, where FinanceTable reads it. Column positions are written by hand in the
 * descriptions and must follow the order of the column functions.
 */
#include "screens/accounts/finance_register_screens.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/money_text.h"
#include "models/expense_model.h"
#include "models/income_model.h"
#include "providers/account_provider.h"
#include "records/lists/record_row_menu.h"
#include "records/lists/summary_band.h"
#include "screens/accounts/finance_table.h"
#include "ui/search_index.h"

#include <type_traits>

namespace {

// What one register differs in.
struct RegisterLook {
    // The texts are UTF-8 literals; registerKind converts each to a QString, so the kind keeps no
    // pointer into this struct.
    const char *route;
    const char *formRoute;
    const char *title;
    const char *subtitle;
    const char *pageName;
    const char *caption;
    const char *hint;
    const char *cardName;
    const char *emptyText;
    const char *deleteTitle;
    const char *deleted;
    const char *deleteFailed;
    // One colour drives the whole total card: at 0.1 alpha the background, at 0.3 the border, at
    // full strength the figure and the pill.
    QColor accent;
    // Indices and widths count from zero in the list that the register's column function returns,
    // so moving a column there means changing them here.
    FinanceTable::Columns columns;
};

// A template alias, so that a column function and the table model it feeds agree on the record
// type.
template <class Record> using Columns = QList<typename RecordTableModel<Record>::Column>;
using Pending = std::function<bool(const QString &id)>;

// The amount is turned into text with two decimals here; the currency sign stands in the column's
// heading.
QVariant figuresOf(double amount) {
    return MoneyText::figures(amount, 2);
}

// Serves both record types because each has a title and an amount.
template <class Record> QString deleteQuestionOf(const Record &record) {
    return QStringLiteral("Are you sure you want to delete \"") + record.title +
           QStringLiteral("\" (") + MoneyText::rupees(record.amount, 2) + QStringLiteral(")?");
}

// Action is the seventh column, index 6, and its value is a bool rather than text: true while the
// entry's create runs. Each column keeps its own copy of `pending`, since the model calls it long
// after this function has returned. An income without a customer shows "N/A".
Columns<IncomeModel> incomeColumns(Pending pending) {
    using I = IncomeModel;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("Customer Name"),
         [](const I &r) { return QVariant(r.customerName.value_or(QStringLiteral("N/A"))); }},
        {QStringLiteral("Invoice Number"), [](const I &r) { return QVariant(r.invoiceNo); }},
        {QStringLiteral("Amount (₹)"), [](const I &r) { return figuresOf(r.amount); }, right},
        {QStringLiteral("Payment Type"), [](const I &r) { return QVariant(r.paymentType); }},
        {QStringLiteral("Date"), [](const I &r) { return QVariant(r.date); }},
        {QStringLiteral("Main Label"), [](const I &r) { return QVariant(r.title); }},
        {QStringLiteral("Action"), [pending](const I &r) { return QVariant(pending(r.id)); },
         Qt::AlignCenter},
    };
}

// Status sits at index 4 and Action at index 5, as expenseRegister states. A missing status
// becomes "Unknown", which is then also the text the badge takes its colours from.
Columns<ExpenseModel> expenseColumns(Pending pending) {
    using E = ExpenseModel;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("Main Label"), [](const E &r) { return QVariant(r.title); }},
        {QStringLiteral("Amount (₹)"), [](const E &r) { return figuresOf(r.amount); }, right},
        {QStringLiteral("Payment Type"), [](const E &r) { return QVariant(r.paymentType); }},
        {QStringLiteral("Date"), [](const E &r) { return QVariant(r.date); }},
        {QStringLiteral("Status"),
         [](const E &r) { return QVariant(r.status.value_or(QStringLiteral("Unknown"))); }},
        {QStringLiteral("Action"), [pending](const E &r) { return QVariant(pending(r.id)); },
         Qt::AlignCenter},
    };
}

// The register of one record type: `store` the holder's list, `total` the figure of the card.
template <class Record, class StoreOf>
RecordListKind
registerKind(const RegisterLook &look, StoreOf storeOf, double (AccountProvider::*total)() const,
             Columns<Record> (*columns)(Pending), void (*search)(const Record &, SearchKey &)) {
    RecordListKind k;
    k.route = QString::fromUtf8(look.route);
    k.title = QString::fromUtf8(look.title);
    k.subtitle = QString::fromUtf8(look.subtitle);
    k.pageName = QString::fromUtf8(look.pageName);
    // "incomeListScreen" gives "incomeListScreenColumn".
    k.columnName = k.pageName + QStringLiteral("Column");
    k.columnMargins = QMargins(0, 12, 0, 16);
    k.addPlacement = RecordListKind::AddPlacement::InHeader;
    // Accent and caption are copied out so that the card's builder, which runs later, holds values
    // and not a reference to `look`.
    const QColor accent = look.accent;
    const QString caption = QString::fromUtf8(look.caption);
    // The part is a pair of functions: the first builds the card once it has a parent, the second
    // writes the figure into that same card from the holder.
    k.above = RecordListKind::Part{
        [accent, caption](QWidget *parent) -> QWidget * {
            auto *card = new SummaryBand(caption,
                                         {.background = AppTheme::withAlpha(accent, 0.1),
                                          .border = AppTheme::withAlpha(accent, 0.3),
                                          .caption = AppTheme::subtitleText,
                                          .figure = accent,
                                          .pillText = AppTheme::white,
                                          .pillBackground = accent},
                                         parent);
            card->setObjectName(QStringLiteral("financeTotal"));
            return card;
        },
        [total](QWidget *card, const ChangeNotifier *holder) {
            // The cast holds because bindTable below binds this kind to AccountProvider; another
            // provider there would need another cast here. Without a holder the card shows a dash,
            // so that no total is mistaken for zero.
            const auto *accounts = static_cast<const AccountProvider *>(holder);
            static_cast<SummaryBand *>(card)->setFigure(
                accounts ? MoneyText::rupees((accounts->*total)(), 2) : QStringLiteral("–"));
        }};
    k.searchHint = QString::fromUtf8(look.hint);
    k.cardTitle = k.title;
    k.cardName = QString::fromUtf8(look.cardName);
    k.emptyText = QString::fromUtf8(look.emptyText);
    k.emptyIconName = QStringLiteral("wallet");
    k.emptyMargins = QMargins(0, 24, 0, 32);
    // `storeOf` is used twice, as the source of the rows and for the pending test, so both look at
    // the same store.
    k.bindTable<AccountProvider, Record>(
        RecordListSource<AccountProvider, Record>::ofStore(storeOf),
        [columns, storeOf](QObject *parent, std::function<const AccountProvider *()> holder) {
            // The provider is asked for at each call instead of being kept as a pointer. With no
            // provider the answer is false, meaning not pending.
            Pending pending = [holder, storeOf](const QString &id) {
                const AccountProvider *accounts = holder();
                return accounts && storeOf(*accounts).isPending(id);
            };
            return new RecordTableModel<Record>(columns(std::move(pending)), parent);
        },
        search);
    const FinanceTable::Columns tableColumns = look.columns;
    // The second function casts back to FinanceTable without a check, which is right only while
    // the first one creates exactly that type.
    k.table = RecordListKind::Table{
        [tableColumns](RecordListPage *page, QWidget *parent,
                       QAbstractItemModel *rows) -> QAbstractItemView * {
            auto *table = new FinanceTable(rows, tableColumns, parent);
            RecordRowMenu::follow(page, table);
            return table;
        },
        [](QAbstractItemView *table) { static_cast<FinanceTable *>(table)->fitHeight(); },
    };
    k.opening = RecordListKind::Opening::Load;
    // The form saves through the holder, whose list changes in place.
    k.routes(QString::fromUtf8(look.formRoute), QString());
    // There is no detail view; a row is opened only through its menu, for editing.
    k.openDetail = {};
    k.reloadAfterSave = false;
    k.remove.title = QString::fromUtf8(look.deleteTitle);
    k.remove.question = RecordListKind::about<Record>(&deleteQuestionOf<Record>);
    k.remove.confirm = QStringLiteral("Delete");
    const QString deleted = QString::fromUtf8(look.deleted);
    // The finished message is the same for each record, so the deleted record is ignored.
    k.remove.done = [deleted](const std::any &) { return deleted; };
    k.remove.failed = QString::fromUtf8(look.deleteFailed);
    k.remove.failure = RecordListKind::Failure::Message;
    return k;
}

// One register: its look, its holder's list and total, its columns, and the member searched
// beside the label and the payment mode (the voucher number).
template <class Record> struct Register {
    // Pointers to members keep the description constant and free of any provider or record; they
    // are applied when a total or a search key is needed.
    RegisterLook look;
    double (AccountProvider::*total)() const;
    Columns<Record> (*columns)(Pending);
    QString Record::*voucher;
};

// The holder's list of `Record`, with the holder's constness.
template <class Record, class Holder> auto &registerStore(Holder &holder) {
    // The branch is chosen at compile time, so the two stores may have different types; a plain
    // `if` would need both returns to deduce the same one. Any record type other than IncomeModel
    // lands on the expense store.
    if constexpr (std::is_same_v<Record, IncomeModel>)
        return holder.incomeStore();
    else
        return holder.expenseStore();
}

// The register is a template argument, not a capture, so each instance is a plain function that
// fits registerKind's `search` pointer. Such an argument must have static storage, which the two
// constants below have.
template <class Record, const Register<Record> &of>
void searchRegister(const Record &record, SearchKey &key) {
    key.addAnyCase(record.title);
    key.addAnyCase(record.*of.voucher);
    key.addAnyCase(record.paymentType);
}

// The generic lambda returns a reference and accepts a const or a mutable holder, so one accessor
// serves reading and changing the list.
template <class Record, const Register<Record> &of> RecordListKind kindOf() {
    return registerKind<Record>(
        of.look, [](auto &holder) -> auto & { return registerStore<Record>(holder); }, of.total,
        of.columns, &searchRegister<Record, of>);
}

// Bold 1 and 2 are Invoice Number and Amount, and there is no status column. The seven widths
// match the seven columns and add up to 1020 pixels.
const Register<IncomeModel> incomeRegister{
    {
        Routes::incomeList,
        Routes::incomeAdd,
        "Income Register",
        "Track workshop revenue, scrap sales & miscellaneous income",
        "incomeListScreen",
        "Total Realized Income",
        "Search income by label, voucher # or payment mode...",
        "incomeCard",
        "No income records found",
        "Delete Income Entry",
        "Income deleted",
        "Failed to delete income",
        AppTheme::accent,
        {.action = 6, .status = -1, .bold = {1, 2}, .widths = {180, 150, 130, 140, 120, 220, 80}},
    },
    &AccountProvider::totalIncome,
    &incomeColumns,
    &IncomeModel::invoiceNo,
};

// Bold 0 and 1 are Main Label and Amount; the six widths add up to 830 pixels. The voucher
// searched here, expenseEntry, has no column, so a row can match on text the table doesn't show.
const Register<ExpenseModel> expenseRegister{
    {
        Routes::expenseList,
        Routes::expenseAdd,
        "Expenses Register",
        "Operational costs, electricity, utilities & supplies",
        "expenseListScreen",
        "Total Realized Expenses",
        "Search expenses by label, voucher # or payment mode...",
        "expenseCard",
        "No expense records found",
        "Delete Expense Entry",
        "Expense deleted",
        "Failed to delete expense",
        AppTheme::error,
        {.action = 5, .status = 4, .bold = {0, 1}, .widths = {220, 130, 140, 120, 140, 80}},
    },
    &AccountProvider::totalExpense,
    &expenseColumns,
    &ExpenseModel::expenseEntry,
};

} // namespace

// The cast also gives null when the page's table is of another type.
RecordTableView *FinanceRegisterScreen::tableView() const {
    return qobject_cast<RecordTableView *>(table());
}

// An empty rectangle stands for "no table yet", so callers need no null check of their own.
QRect FinanceRegisterScreen::menuButtonRect(int row) const {
    const auto *shown = qobject_cast<const FinanceTable *>(table());
    return shown ? shown->menuButtonRect(row) : QRect();
}

IncomeListScreen::IncomeListScreen(QWidget *parent)
    : FinanceRegisterScreen(kindOf<IncomeModel, incomeRegister>(), parent) {}

ExpenseListScreen::ExpenseListScreen(QWidget *parent)
    : FinanceRegisterScreen(kindOf<ExpenseModel, expenseRegister>(), parent) {}
