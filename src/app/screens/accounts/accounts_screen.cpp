/*
 * Shows three money totals above four tabbed lists: incomes, expenses, tax rates and payment
 * methods. The constructor fills one Tab entry per list, where bindTab hides the record type
 * behind callbacks and buildTab makes the page that shows the model. Data flows one way:
 * AccountProvider signals a change, and refresh copies its totals, lists and load failures into
 * the widgets. The provider is looked up by holder on first need, so refresh must also work
 * without one. Adding and deleting are coroutines that can outlive the screen, so deleteRow checks
 * a QPointer after waiting.
 */
#include "screens/accounts/accounts_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/money_text.h"
#include "providers/account_provider.h"
#include "records/common/load_after_first_frame.h"
#include "records/common/record_ui.h"
#include "records/lists/app_scaffold.h"
#include "records/lists/data_table_card.h"
#include "records/lists/load_failure_bar.h"
#include "records/lists/summary_band.h"
#include "screens/accounts/finance_overview_delegate.h"
#include "screens/accounts/quick_entry_dialog.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/providers.h"
#include "ui/record_list_model.h"
#include "ui/record_list_view.h"
#include "ui/refreshable_scroll_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The values index m_tabsShown, the tab bar and the stacked pages alike, so tabs and pages must be
// added in this order.
enum OverviewTab { IncomeTab, ExpenseTab, TaxTab, MethodTab };

SummaryBand *statBox(const char *name, const QString &caption, const QColor &colour,
                     QWidget *parent) {
    auto *box = new SummaryBand(caption,
                                {.background = AppTheme::withAlpha(colour, 0.08),
                                 .border = AppTheme::withAlpha(colour, 0.2),
                                 .caption = AppTheme::mutedText,
                                 .figure = colour,
                                 .pillText = colour,
                                 .pillBackground = colour},
                                parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton *cardButton(const char *name, const QString &text, const QColor &colour,
                        QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(AppIcon::icon(QStringLiteral("plus"), AppTheme::white, 16));
    // The colour is used only to choose the style: AppTheme::error gives the danger look, and any
    // other colour, such as successText, the primary one.
    AppTheme::setButtonStyle(button, colour == AppTheme::error ? AppTheme::ButtonStyle::Danger
                                                               : AppTheme::ButtonStyle::Primary);
    return button;
}

} // namespace

AccountsScreen::AccountsScreen(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("accountsScreen"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *band = new QWidget(body);
    band->setObjectName(QStringLiteral("accountsBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    // The id selector confines the background to the band itself; a rule without a selector would
    // also apply to the boxes inside it.
    band->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QWidget#accountsBand { background: @white; }")));
    auto *boxes = new QHBoxLayout(band);
    boxes->setContentsMargins(16, 12, 16, 12);
    boxes->setSpacing(14);
    m_income = statBox("accountsTotalIncome", QStringLiteral("Total Incomes"),
                       AppTheme::successText, band);
    m_expense =
        statBox("accountsTotalExpense", QStringLiteral("Total Expenses"), AppTheme::error, band);
    m_profit = statBox("accountsNetProfit", QStringLiteral("Net Profit"), AppTheme::primary, band);
    // Equal stretch factors share the spare width evenly between the three boxes.
    for (SummaryBand *box : {m_income, m_expense, m_profit})
        boxes->addWidget(box, 1);
    column->addWidget(band);

    m_tabs = new QTabBar(body);
    m_tabs->setObjectName(QStringLiteral("accountsTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(true);
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget(body);
    column->addWidget(m_pages, 1);

    // Sized in full before any element is used: buildTab works out a tab's index from its address
    // in this list, so the elements must already be in place.
    m_tabsShown.resize(4);
    auto *addIncome =
        cardButton("addIncomeButton", QStringLiteral("Add Income"), AppTheme::successText, nullptr);
    auto *addExpense =
        cardButton("addExpenseButton", QStringLiteral("Add Expense"), AppTheme::error, nullptr);
    // The returned task is dropped here. A QCoro task starts running when called and carries on
    // without an awaiter, so the dialog still opens.
    connect(addIncome, &QPushButton::clicked, this, [this] { openQuickIncome(); });
    connect(addExpense, &QPushButton::clicked, this, [this] { openQuickExpense(); });

    m_tabsShown[IncomeTab].label = QStringLiteral("Incomes");
    m_tabsShown[IncomeTab].subtitle = QStringLiteral("All customer payments & sales receipts");
    // bindTab has to come before buildTab, which hands tab.model to the view; the subtitle is read
    // there too and must be set by then.
    bindTab<IncomeModel>(m_tabsShown[IncomeTab], &AccountProvider::incomes,
                         &FinanceOverviewRow::ofIncome);
    m_tabsShown[IncomeTab].failure = [](const AccountProvider &accounts) {
        return accounts.incomeStore().loadFailure();
    };
    m_pages->addWidget(buildTab(m_tabsShown[IncomeTab], QStringLiteral("accountsIncome"),
                                QStringLiteral("Income Entries"), addIncome,
                                QStringLiteral("No income entries recorded")));
    m_tabsShown[ExpenseTab].label = QStringLiteral("Expenses");
    m_tabsShown[ExpenseTab].subtitle =
        QStringLiteral("Utility bills, tool maintenance & vendor payouts");
    bindTab<ExpenseModel>(m_tabsShown[ExpenseTab], &AccountProvider::expenses,
                          &FinanceOverviewRow::ofExpense);
    m_tabsShown[ExpenseTab].failure = [](const AccountProvider &accounts) {
        return accounts.expenseStore().loadFailure();
    };
    m_pages->addWidget(buildTab(m_tabsShown[ExpenseTab], QStringLiteral("accountsExpense"),
                                QStringLiteral("Workshop Expenses"), addExpense,
                                QStringLiteral("No expense entries recorded")));
    m_tabsShown[TaxTab].label = QStringLiteral("Tax Rates");
    m_tabsShown[TaxTab].subtitle = QStringLiteral("Goods and Service Tax definitions");
    bindTab<TaxRateModel>(m_tabsShown[TaxTab], &AccountProvider::taxRates,
                          &FinanceOverviewRow::ofTaxRate);
    m_tabsShown[TaxTab].failure = [](const AccountProvider &accounts) {
        return accounts.taxRateStore().loadFailure();
    };
    // No button and no empty text: this list cannot be added to from here, and refresh keeps the
    // label hidden when its text is empty.
    m_pages->addWidget(buildTab(m_tabsShown[TaxTab], QStringLiteral("accountsTax"),
                                QStringLiteral("Tax Rate Master"), nullptr, QString()));
    m_tabsShown[MethodTab].label = QStringLiteral("Payment Methods");
    m_tabsShown[MethodTab].subtitle = QStringLiteral("Cash, UPI, Credit Card, Net Banking");
    bindTab<PaymentMethodModel>(m_tabsShown[MethodTab], &AccountProvider::paymentMethods,
                                &FinanceOverviewRow::ofMethod);
    m_tabsShown[MethodTab].failure = [](const AccountProvider &accounts) {
        return accounts.paymentMethodStore().loadFailure();
    };
    m_pages->addWidget(buildTab(m_tabsShown[MethodTab], QStringLiteral("accountsMethod"),
                                QStringLiteral("Accepted Payment Methods"), nullptr, QString()));
    // The zero counts are placeholders that refresh overwrites. std::as_const keeps the range loop
    // from detaching the list.
    for (const Tab &tab : std::as_const(m_tabsShown))
        m_tabs->addTab(tab.label + QStringLiteral(" (0)"));
    // Connected after the tabs are added, so the currentChanged that the first addTab emits does
    // not reach the stack, which already shows its first page.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    AppScaffold::Fields fields;
    fields.currentRoute = Routes::accounts;
    fields.title = QStringLiteral("Accounts & Finance");
    fields.onAdd = [this] { openQuickIncome(); };
    fields.addTooltip = QStringLiteral("Add Income");
    fields.body = body;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(std::move(fields), this));
    // Nothing has called holder yet, so this pass shows zero totals and empty lists until the
    // deferred load below runs.
    refresh();

    // The callback runs later, when the screen may be gone, hence the QPointer. It answers false
    // if the screen or the provider is missing, and true once the fetch has been started.
    loadAfterFirstFrame(this, [self = QPointer<AccountsScreen>(this)] {
        AccountProvider *accounts = self ? self->holder() : nullptr;
        if (!accounts)
            return false;
        // Shows what the provider already holds without waiting for the fetch; connecting to its
        // change signal in holder does not by itself update anything.
        self->refresh();
        accounts->fetchAccountsData();
        return true;
    });
}

AccountsScreen::~AccountsScreen() = default;

// Ties a tab to one record type. The model's concrete type is known only in here, so the lambdas
// capture the typed pointer while Tab keeps type-free callbacks that refresh and deleteRow can use
// for any tab.
template <class Record>
void AccountsScreen::bindTab(Tab &tab,
                             std::function<const QList<Record> &(const AccountProvider &)> list,
                             FinanceOverviewRow (*row)(const Record &)) {
    using Model = RecordListModel<Record, FinanceOverviewRow>;
    typename Model::Description description;
    description.row = row;
    auto *model = new Model(std::move(description), this);
    tab.model = model;
    // The getter is captured by value and run on each call, so the model is given the provider's
    // current list rather than one remembered from binding time.
    tab.follow = [model, list](const AccountProvider &accounts) { model->follow(list(accounts)); };
    // Gives a copy of the record wrapped in std::any, or an empty std::any for a row out of range,
    // such as the -1 of an invalid index. The copy stays valid when the model changes later.
    tab.recordAt = [model](int at) {
        return at >= 0 && at < model->rowCount() ? std::any(model->records().at(at)) : std::any();
    };
}

// Builds one tab's page and stores in the Tab the view, empty label, card and layout that refresh
// updates. The tab must be an element of m_tabsShown that has been through bindTab.
QWidget *AccountsScreen::buildTab(Tab &tab, const QString &name, const QString &title,
                                  QWidget *trailing, const QString &emptyText) {
    auto *scroll = new RefreshableScrollArea(m_pages);
    scroll->setObjectName(name + QStringLiteral("Scroll"));
    scroll->setWidgetResizable(true);
    // Awaiting the fetch makes this task finish only when the fetch does. The screen is not
    // touched after the wait, so one check before it is enough.
    scroll->setOnRefresh([self = QPointer<AccountsScreen>(this)]() -> QCoro::Task<> {
        AccountProvider *accounts = self ? self->holder() : nullptr;
        if (accounts)
            co_await accounts->fetchAccountsData();
    });
    auto *content = new QWidget(scroll);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);

    auto *rows = new QWidget;
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    tab.view = new RecordListView(rows);
    tab.view->setObjectName(name + QStringLiteral("Rows"));
    tab.view->setRowDelegate(new FinanceOverviewDelegate(tab.view));
    // A tap on a row as a whole does nothing; the delete part is handled through partActivated
    // below.
    tab.view->setRowTapEnabled(false);
    tab.view->setModel(tab.model);
    rowsLayout->addWidget(tab.view);
    tab.empty = new QLabel(emptyText, rows);
    tab.empty->setObjectName(name + QStringLiteral("Empty"));
    tab.empty->setAlignment(Qt::AlignCenter);
    tab.empty->setContentsMargins(0, 24, 0, 24);
    tab.empty->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
    rowsLayout->addWidget(tab.empty);

    DataTableCard::Fields fields;
    fields.title = title;
    fields.subtitle = tab.subtitle + QStringLiteral(" (0)");
    fields.trailing = trailing;
    fields.body = rows;
    tab.card = new DataTableCard(std::move(fields), content);
    tab.card->setObjectName(name + QStringLiteral("Card"));
    layout->addWidget(tab.card);
    layout->addStretch(1);
    // Kept for refresh, which passes this layout to LoadFailureBar::follow along with the tab's
    // failure bar.
    tab.column = layout;
    scroll->setWidget(content);

    // The distance from the start of the list is the index: the second element gives 1, which is
    // ExpenseTab. A Tab stored anywhere else would make this subtraction undefined.
    const int index = int(&tab - m_tabsShown.data());
    // Tax rates and payment methods get no delete handler; deleteRow repeats the same test on the
    // tab it is given.
    if (index == IncomeTab || index == ExpenseTab)
        connect(tab.view, &RecordListView::partActivated, this,
                [this, index](RecordRowDelegate::Part part, const QModelIndex &at) {
                    // Other parts are ignored. The index is turned into a row number at once, and
                    // deleteRow fetches the record from that row before its first wait.
                    if (part == RecordRowDelegate::Part::Delete)
                        deleteRow(index, at.row());
                });
    return scroll;
}

// Finds the provider on first use and remembers it. The early return also keeps the change signal
// connected once, since a second connection would run refresh twice per change. When no provider
// root is found nothing is remembered, so a later call tries again.
AccountProvider *AccountsScreen::holder() {
    if (m_accounts)
        return m_accounts;
    ProviderRoot *root = Providers::of(this);
    if (!root)
        return nullptr;
    m_accounts = &root->read<AccountProvider>();
    connect(m_accounts, &ChangeNotifier::changed, this, &AccountsScreen::refresh);
    return m_accounts;
}

RecordListView *AccountsScreen::rows(int tab) const {
    return tab >= 0 && tab < m_tabsShown.size() ? m_tabsShown.at(tab).view : nullptr;
}

void AccountsScreen::refresh() {
    // Reads the member instead of calling holder, so a refresh neither looks up the provider nor
    // connects to it, and the constructor can call it with none.
    const AccountProvider *accounts = m_accounts;
    m_income->setFigure(MoneyText::rupees(accounts ? accounts->totalIncome() : 0));
    m_expense->setFigure(MoneyText::rupees(accounts ? accounts->totalExpense() : 0));
    m_profit->setFigure(MoneyText::rupees(accounts ? accounts->netProfit() : 0));
    for (int index = 0; index < m_tabsShown.size(); ++index) {
        Tab &tab = m_tabsShown[index];
        // Must come before the row count is read, or the labels would show the previous number.
        if (accounts)
            tab.follow(*accounts);
        // One count feeds both captions: three incomes give "Incomes (3)" on the tab and the same
        // " (3)" after the card's subtitle.
        const int count = tab.model->rowCount();
        const QString counted = QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
        m_tabs->setTabText(index, tab.label + counted);
        tab.card->setSubtitle(tab.subtitle + counted);
        // Stays empty without a provider or a failure callback, so neither case counts as a failed
        // load.
        const std::optional<QString> failure =
            accounts && tab.failure ? tab.failure(*accounts) : std::nullopt;
        // Called on every refresh, with or without a failure, so that the bar can follow the
        // current state. The callback goes through a QPointer and holder because it may run long
        // after this pass.
        LoadFailureBar::follow(tab.failureBar, tab.column, 0, failure, count == 0,
                               [self = QPointer<AccountsScreen>(this)] {
                                   if (AccountProvider *held = self ? self->holder() : nullptr)
                                       held->fetchAccountsData();
                               });
        tab.view->setVisible(count > 0);
        // An empty list shows its label only when the load did not fail, so that a failure is not
        // presented as "No income entries recorded". With rows present the label is hidden.
        tab.empty->setVisible(count == 0 && !failure && !tab.empty->text().isEmpty());
    }
}

QCoro::Task<> AccountsScreen::openQuickIncome() {
    return openQuick(true);
}

QCoro::Task<> AccountsScreen::openQuickExpense() {
    return openQuick(false);
}

// Both add actions meet here, and the flag picks the dialog's kind. The dialog's result is not
// read, so a new entry appears in the lists only through a later refresh.
QCoro::Task<> AccountsScreen::openQuick(bool income) {
    const QuickEntryDialog::Kind kind =
        income ? QuickEntryDialog::Kind::Income : QuickEntryDialog::Kind::Expense;
    const std::function<QWidget *(QWidget *)> build = [kind](QWidget *parent) -> QWidget * {
        return new QuickEntryDialog(kind, parent);
    };
    DialogOptions options;
    options.cornerRadius = AppTheme::radiusLarge;
    options.barrierDismissible = false;
    co_await showAppDialog(this, build, options);
}

// Asks before deleting an income or expense and reports a failed delete. It suspends twice, for
// the answer and for the write, and the screen may be destroyed during either wait.
QCoro::Task<> AccountsScreen::deleteRow(int tab, int row) {
    if (tab != IncomeTab && tab != ExpenseTab)
        co_return;
    // Taken before the dialog opens, because the list may change while it is open and the same row
    // number could then mean another record. The question and the delete both use this copy.
    const std::any record = m_tabsShown[tab].recordAt(row);
    // The pointer form of any_cast gives null for another type or an empty std::any, so at most
    // one of the two is set, and neither is for a row out of range.
    const auto *income = std::any_cast<IncomeModel>(&record);
    const auto *expense = std::any_cast<ExpenseModel>(&record);
    if (!income && !expense)
        co_return;
    const QString id = income ? income->id : expense->id;
    // Ends the question for both kinds: an expense titled Rent reads as "Rent", in quotes,
    // followed by " of ", its amount and a question mark.
    const QString quoted = QStringLiteral("\"") + (income ? income->title : expense->title) +
                           QStringLiteral("\" of ") +
                           MoneyText::rupees(income ? income->amount : expense->amount) +
                           QStringLiteral("?");
    RecordUi::ConfirmTexts question{
        income ? QStringLiteral("Delete Income Entry") : QStringLiteral("Delete Expense Entry"),
        (income ? QStringLiteral("Are you sure you want to delete income entry ")
                : QStringLiteral("Are you sure you want to delete expense ")) +
            quoted,
        QStringLiteral("Cancel"), QStringLiteral("Delete")};
    // Made before the first wait, since it can only notice the destruction of a screen that was
    // alive when it was set.
    QPointer<AccountsScreen> self(this);
    const bool confirmed = co_await RecordUi::confirmDialog(this, std::move(question));
    // One null covers three cases: the screen is gone, the user declined, or there is no provider.
    // self is tested first, so holder is not called on a destroyed screen.
    AccountProvider *accounts = self && confirmed ? self->holder() : nullptr;
    if (!accounts)
        co_return;
    // The id is a local of this coroutine and so outlives the awaited write, even if the callee
    // holds it by reference.
    QCoro::Task<WriteOutcome> write =
        income ? accounts->deleteIncome(id) : accounts->deleteExpense(id);
    const WriteOutcome outcome = co_await std::move(write);
    // The screen is checked again after the second wait, because showFailure below uses this. A
    // successful delete needs no message.
    if (!self || outcome.ok)
        co_return;
    // An empty message means that no better reason was supplied, so the screen's own wording
    // stands in for it.
    RecordUi::showFailure(this, outcome.message.isEmpty()
                                    ? (income ? QStringLiteral("Failed to delete income")
                                              : QStringLiteral("Failed to delete expense"))
                                    : outcome.message);
}
