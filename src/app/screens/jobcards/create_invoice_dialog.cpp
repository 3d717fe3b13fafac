/*
 * Builds the dialog that turns one job card into an invoice, and sends it. The constructor fills
 * the fields from the job card; the first show then asks for the tax rates and the server's
 * suggestions, and a progress page covers the form until those suggestions arrive or fail. After
 * that the discount and the ticked taxes feed `recalculate`, which rewrites the grand total.
 * `body` gathers the widgets, `m_selectedTaxes` and `m_prefill` into the request, and `submit`
 * calls it once the discount and status are accepted. The coroutines take the dialog by QPointer,
 * since it may close while they wait.
 */
#include "screens/jobcards/create_invoice_dialog.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "core/utils/money_sums.h"
#include "core/utils/money_text.h"
#include "models/invoice_model.h"
#include "models/tax_rate_model.h"
#include "providers/account_provider.h"
#include "providers/invoice_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_save.h"
#include "services/api/jobcard_service.h"
#include "ui/app_date_picker.h"
#include "ui/app_dialog.h"
#include "ui/app_dropdown.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/overlay_host.h"
#include "ui/provider_root.h"
#include "ui/providers.h"
#include "widgets/new_invoice_status.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A real number written with at least one decimal (18 as 18.0).
std::optional<double> invoiceNumber(const QString &text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// The status chosen as the server's number: 2 paid, 1 partially paid, 0 unpaid (or none).
int createInvoiceStatus(const QString &chosen) {
    // "paid" has to be the whole text, since "unpaid" contains it too. "Partially Paid" gives 1,
    // "Paid" 2 and "Unpaid" 0.
    const QString status = chosen.toLower();
    return status.contains(QLatin1String("partial")) ? 1 : status == QLatin1String("paid") ? 2 : 0;
}

// The dialog's inputs in the order the request sends them; the dialog lays them out itself. The
// texts go as shown, the figures as numbers (the job card's total, `fallback`, for one that does
// not read); the customer and branch as the server suggested them (else the job card's customer
// and branch, else branch 1), the date, the paid amount and the ticked taxes as the dialog gives
// them.
QList<FormRow<JobCardModel>> createInvoiceRows(double fallback) {
    using Row = FormRow<JobCardModel>;
    using Input = FormInput<JobCardModel>;
    // An input read from a widget: `name` has to equal the object name under which the constructor
    // adopts that widget, and `value` turns its text into what goes under `key`.
    const auto shown = [](const char *name, const char *key,
                          std::function<Json(const QString &)> value) {
        return Row::placedByForm(
            Input::custom(QString::fromLatin1(name), QString()).sentAs(key, std::move(value)));
    };
    // A value that no adopted widget holds: `body` looks it up by `name` in its own table, so a
    // name added here needs an entry there.
    const auto given = [](const char *name, const char *key) {
        return Row::placedByForm(Input::kept(QString::fromLatin1(name)).sentByForm(key));
    };
    const auto asShown = [](const QString &text) { return Json(text.toStdString()); };
    // The fallback is captured by value because the rows outlive this call. "1180.00" is sent as
    // 1180.0, a blank text as the job card's total.
    const auto figure = [fallback](const QString &text) {
        return Json(invoiceNumber(text).value_or(fallback));
    };
    return {
        shown("invoiceNoField", "invoice_number", asShown),
        given("invoiceCustomer", "customer_id"),
        given("invoiceJobNo", "job_no"),
        given("invoiceDate", "date"),
        shown("totalField", "total_amount", figure),
        shown("grandTotalField", "grand_total", figure),
        shown("statusField", "status",
              [](const QString &chosen) { return Json(createInvoiceStatus(chosen)); }),
        given("invoicePaid", "paid_amount"),
        given("invoiceBranch", "branch_id"),
        shown("discountField", "discount",
              [](const QString &text) { return Json(invoiceNumber(text).value_or(0.0)); }),
        shown("detailsField", "details", asShown),
        given("invoiceTaxes", "tax"),
    };
}

} // namespace

// Members are initialised in the order the class declares them, so `m_jobCard` already holds the
// moved argument when `m_rows` reads its grand total. Declaring `m_rows` first would make it read
// a job card that is not built yet.
CreateInvoiceDialog::CreateInvoiceDialog(JobCardModel jobCard, QWidget *parent)
    : QWidget(parent)
    , m_jobCard(std::move(jobCard))
    , m_rows(createInvoiceRows(m_jobCard.grandTotal()), false) {
    setObjectName(QStringLiteral("createInvoiceDialog"));
    setFixedSize(800, 650);
    if (ProviderRoot *root = Providers::of(this)) {
        m_accounts = &root->read<AccountProvider>();
        connect(m_accounts.data(), &ChangeNotifier::changed, this, [this] {
            showTaxes();
            showBranch();
        });
    }
    // The job card's total to the paisa, as the invoice will carry it.
    m_openingTotal = MoneyText::figures(m_jobCard.grandTotal(), 2);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(24, 16, 12, 12);
    auto *title = new QLabel(QStringLiteral("Create Invoice"), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setFont(AppTheme::pixelFont(title->font(), AppTheme::fontTitle, QFont::Bold));
    header->addWidget(title, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("dialogClose"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::appBarForeground, 20));
    close->setAutoRaise(true);
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(RecordUi::divider(this));
    connect(close, &QToolButton::clicked, this, [this] { OverlayHost::close(this); });

    // The order of the pages matters: the progress page takes index 0, which `isLoading` tests
    // for, and the form, added below, takes index 1, which `loadPrefill` switches to.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(RecordUi::centredProgress(m_stack));
    RecordUi::ScrollingColumn form = RecordUi::scrollingColumn(24, 12);
    auto *heading = new QLabel(QStringLiteral("Invoice Details"), form.page);
    heading->setFont(AppTheme::pixelFont(heading->font(), AppTheme::fontSubtitle, QFont::Bold));
    form.column->addWidget(heading);
    form.column->addWidget(RecordUi::divider(form.page));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);
    // A field that is not editable is both read-only and disabled here; customer, job card number
    // and branch are enabled again afterwards but stay read-only.
    const auto textField = [&form](const char *name, bool editable) {
        auto *field = new AppTextField(form.page);
        field->setObjectName(QLatin1String(name));
        field->setReadOnly(!editable);
        field->setEnabled(editable);
        return field;
    };
    m_invoiceNo = textField("invoiceNoField", false);
    m_invoiceNo->setText(QStringLiteral("INV-") + m_jobCard.jobNo);
    AppTextField *customer = textField("customerField", false);
    customer->setText(m_jobCard.customerName);
    customer->setEnabled(true);
    AppTextField *jobNo = textField("jobNoField", false);
    jobNo->setText(m_jobCard.jobNo);
    jobNo->setEnabled(true);
    m_total = textField("totalField", false);
    m_total->setText(m_openingTotal);
    m_date = new AppDatePicker(form.page);
    m_date->setObjectName(QStringLiteral("dateField"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setDateRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    m_date->setDate(QDate::currentDate());
    // The branch the invoice will carry: the job card's, shown, not chosen.
    m_branch = textField("branchField", false);
    m_branch->setEnabled(true);
    // No branch list is requested from here, as `m_started` is still false; the name stays blank
    // if neither the job card nor metadata already read gives it.
    showBranch();
    m_status = new AppDropdown(form.page);
    m_status->setObjectName(QStringLiteral("statusField"));
    m_status->setHint(QStringLiteral("Select"));
    m_status->setItems({{QStringLiteral("Paid"), QStringLiteral("Paid")},
                        {QStringLiteral("Unpaid"), QStringLiteral("Unpaid")},
                        {QStringLiteral("Partially Paid"), QStringLiteral("Partially Paid")}});
    m_status->setValue(QStringLiteral("Unpaid"));
    NewInvoiceStatus::follow(m_status);
    m_grandTotal = textField("grandTotalField", false);
    m_grandTotal->setText(m_openingTotal);
    m_discount = textField("discountField", true);
    m_discount->setInputKind(AppTextField::InputKind::Decimal);
    m_details = textField("detailsField", true);
    m_details->setMultiLine(4);
    // Each object name here is also a row name in `createInvoiceRows`, which is how a row gets its
    // widget. Customer, job card number, date and branch are left out because `body` supplies
    // those values itself.
    for (QWidget *input : std::initializer_list<QWidget *>{m_invoiceNo, m_total, m_status,
                                                           m_grandTotal, m_discount, m_details})
        m_rows.adopt(input->objectName(), input);
    grid->addWidget(labelled(QStringLiteral("Invoice Number*"), m_invoiceNo), 0, 0);
    grid->addWidget(labelled(QStringLiteral("Customer Name*"), customer), 0, 1);
    grid->addWidget(labelled(QStringLiteral("Jobcard Number*"), jobNo), 1, 0);
    grid->addWidget(labelled(QStringLiteral("Total Amount(₹)*"), m_total), 1, 1);
    grid->addWidget(labelled(QStringLiteral("Invoice Date*"), m_date), 2, 0);
    grid->addWidget(labelled(QStringLiteral("Branch*"), m_branch), 2, 1);
    grid->addWidget(labelled(QStringLiteral("Status*"), m_status), 3, 0);
    grid->addWidget(labelled(QStringLiteral("Grand Total (₹)*"), m_grandTotal), 3, 1);
    grid->addWidget(labelled(QStringLiteral("Discount (%)"), m_discount), 4, 0, Qt::AlignTop);
    grid->addWidget(labelled(QStringLiteral("Details"), m_details), 4, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    form.column->addLayout(grid);
    auto *taxHeading = new QLabel(QStringLiteral("Tax"), form.page);
    taxHeading->setFont(AppTheme::pixelFont(taxHeading->font(), AppTheme::fontBody, QFont::Bold));
    form.column->addWidget(taxHeading);
    m_taxBox = new QWidget(form.page);
    m_taxBox->setObjectName(QStringLiteral("taxBox"));
    m_taxColumn = new QVBoxLayout(m_taxBox);
    m_taxColumn->setContentsMargins(0, 0, 0, 0);
    m_taxColumn->setSpacing(4);
    form.column->addWidget(m_taxBox);
    form.column->addStretch(1);
    m_stack->addWidget(form.scroll);
    column->addWidget(m_stack, 1);
    connect(m_discount, &AppTextField::textChanged, this, [this] {
        m_discount->clearError();
        recalculate();
    });

    column->addWidget(RecordUi::divider(this));
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(24, 12, 24, 16);
    footer->setSpacing(12);
    footer->addStretch(1);
    auto *closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    AppTheme::setButtonStyle(closeButton, AppTheme::ButtonStyle::Outlined);
    footer->addWidget(closeButton);
    m_submit = new BusyButton(QStringLiteral("SUBMIT"), this);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submit->setRingColor(AppTheme::white);
    m_submit->setMinimumWidth(120);
    AppTheme::setButtonStyle(m_submit, AppTheme::ButtonStyle::Primary);
    footer->addWidget(m_submit);
    column->addLayout(footer);
    connect(closeButton, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    // The button stays visible while the suggestions load, so a click then is ignored. The busy
    // test keeps a second click from sending a second invoice.
    connect(m_submit, &QPushButton::clicked, this, [this] {
        if (!isLoading() && !m_submit->isBusy())
            submit(this);
    });
    showTaxes();
}

QWidget *CreateInvoiceDialog::labelled(const QString &label, QWidget *input) {
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *caption = new QLabel(label, row);
    caption->setFixedWidth(140);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    caption->setContentsMargins(0, 10, 0, 0);
    caption->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
    layout->addWidget(caption);
    layout->addWidget(input, 1);
    return row;
}

bool CreateInvoiceDialog::isLoading() const {
    return m_stack->currentIndex() == 0;
}

void CreateInvoiceDialog::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A widget can be shown again after being hidden. The flag keeps the requests to the first
    // time, so a later show cannot put the suggested totals over recalculated ones. It also allows
    // `showBranch` to ask for the branch list from now on.
    if (m_started)
        return;
    m_started = true;
    // Runs from the event loop, after this show event has finished. With the dialog as context,
    // the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (m_accounts)
            m_accounts->fetchTaxRates();
        loadPrefill(this, m_jobCard.id);
    });
}

// Rebuilds the check boxes from the provider's current rates. Ticks survive this because they are
// kept as ids in `m_selectedTaxes`, not in the boxes.
void CreateInvoiceDialog::showTaxes() {
    // Deleting a layout item leaves its widget alive, so both are deleted; otherwise the old boxes
    // would remain in the tax box.
    while (QLayoutItem *item = m_taxColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<TaxRateModel> rates = m_accounts ? m_accounts->taxRates() : QList<TaxRateModel>();
    if (rates.isEmpty()) {
        auto *none = new QLabel(QStringLiteral("No taxes available"), m_taxBox);
        none->setObjectName(QStringLiteral("noTaxes"));
        none->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
        m_taxColumn->addWidget(none);
    }
    for (const TaxRateModel &rate : rates) {
        auto *box = new QCheckBox(rate.choiceText(), m_taxBox);
        box->setObjectName(QStringLiteral("taxRate"));
        // Set before the signal is connected, so restoring a tick neither changes the list nor
        // recalculates.
        box->setChecked(m_selectedTaxes.contains(rate.id));
        connect(box, &QCheckBox::toggled, this, [this, id = rate.id](bool on) {
            // Removing first keeps an id in the list at most once. The ids are sent in the order
            // of ticking: A, B, then A off and on again sends B, A.
            m_selectedTaxes.removeAll(id);
            if (on)
                m_selectedTaxes.append(id);
            recalculate();
        });
        m_taxColumn->addWidget(box);
    }
}

Json CreateInvoiceDialog::branchSent() const {
    if (const Json *branch = m_prefill ? JsonReader::find(*m_prefill, {"branch_id"}) : nullptr)
        return *branch;
    bool whole = false;
    // A branch of "7" is sent as the number 7, "b7" as text. A missing or empty branch fails both
    // tests and ends at 1.
    const qint64 id = m_jobCard.branchId.value_or(QString()).toLongLong(&whole);
    if (whole)
        return id;
    if (m_jobCard.branchId && !m_jobCard.branchId->isEmpty())
        return m_jobCard.branchId->toStdString();
    return 1;
}

void CreateInvoiceDialog::showBranch() {
    if (!m_branch)
        return;
    // Starting from the id that will be sent keeps the shown name and the sent branch together.
    const QString id = JsonReader::text(branchSent());
    // Its name: as the server suggested it, else the job card's, else the branch list's.
    QString name;
    if (m_prefill && JsonReader::find(*m_prefill, {"branch_id"}))
        name = JsonReader::readText(*m_prefill, {"branch_name"});
    // The job card's name counts only if its branch is the one being sent. With branch 2 on the
    // job card and 3 suggested without a name, the name is looked up for 3.
    if (name.isEmpty() && m_jobCard.branchId == id)
        name = m_jobCard.branchName.value_or(QString());
    if (name.isEmpty() && m_accounts && m_accounts->metadata())
        name = m_accounts->metadata()->branchName(id).value_or(QString());
    // A name nothing gave yet: the branches are read once; the id alone is never shown.
    if (name.isEmpty() && m_started && !m_askedBranches && m_accounts) {
        // Set before the request, because the provider's signal calls this method again; a list
        // that lacks the branch would otherwise be requested over and over.
        m_askedBranches = true;
        loadBranches(this);
    }
    m_branch->setText(name);
}

// The caller has checked that the dialog has its accounts. The dialog is not used after the wait,
// so it may close meanwhile. A failure is only logged, and the branch stays blank.
QCoro::Task<> CreateInvoiceDialog::loadBranches(QPointer<CreateInvoiceDialog> dialog) {
    QPointer<AccountProvider> accounts = dialog->m_accounts;
    try {
        // Its notification shows the name.
        co_await accounts->fetchAccountsMetadata();
    } catch (const std::exception &error) {
        qCDebug(lcWorkshop).noquote() << "CreateInvoiceDialog branches error:" << error.what();
    }
}

// Runs when the discount or a tick changes, not when the suggestions arrive, so the server's grand
// total stands until one of those two is changed.
void CreateInvoiceDialog::recalculate() {
    const double total = invoiceNumber(m_total->text()).value_or(0);
    // A discount that will be refused counts nothing, so that the total never shows it.
    double discount = invoiceNumber(m_discount->text()).value_or(0);
    if (discount < 0 || discount > 100)
        discount = 0;
    QList<double> taxes;
    if (m_accounts)
        for (const TaxRateModel &rate : m_accounts->taxRates())
            if (m_selectedTaxes.contains(rate.id))
                taxes.append(rate.rate);
    // Each tax rounded to the paisa, as the invoice's rows will hold it.
    const qint64 grand = MoneySums::bill(total, discount, taxes).grand;
    m_grandTotal->setText(MoneyText::figures(MoneySums::rupees(grand), 2));
}

// 0 and 100 themselves pass. `submit` has to call this before `body`, which checks no range: it
// would send 150 as typed and an unreadable text as 0.
std::optional<double> CreateInvoiceDialog::checkedDiscount() {
    const QString text = m_discount->text().trimmed();
    if (text.isEmpty())
        return 0.0;
    const std::optional<double> value = invoiceNumber(text);
    if (!value || *value < 0 || *value > 100) {
        m_discount->setErrorText(QStringLiteral("Enter a discount from 0 to 100"));
        return std::nullopt;
    }
    return value;
}

Json CreateInvoiceDialog::body() const {
    // Read with the same fallback as the grand total's row, so a paid invoice carries one figure
    // in both `grand_total` and `paid_amount`.
    const double grand = invoiceNumber(m_grandTotal->text()).value_or(m_jobCard.grandTotal());
    const Json *customer = m_prefill ? JsonReader::find(*m_prefill, {"customer_id"}) : nullptr;
    Json taxes = Json::array();
    for (const QString &id : m_selectedTaxes)
        taxes.push_back(id.toStdString());
    // The values the dialog keeps itself, by the name of their row.
    const QHash<QString, Json> given{
        {QStringLiteral("invoiceCustomer"),
         customer ? *customer : Json(m_jobCard.customerId.toStdString())},
        {QStringLiteral("invoiceJobNo"), m_jobCard.jobNo.toStdString()},
        {QStringLiteral("invoiceDate"),
         m_date->date().value_or(QDate::currentDate()).toString(Qt::ISODate).toStdString()},
        {QStringLiteral("invoicePaid"),
         createInvoiceStatus(m_status->value().value_or(QString())) == 2 ? Json(grand) : Json(0)},
        {QStringLiteral("invoiceBranch"), branchSent()},
        {QStringLiteral("invoiceTaxes"), taxes},
    };
    Json body = Json::object();
    // The rows decide the keys; values the dialog keeps are looked up in `given` by row name. A
    // name missing there yields a default Json rather than an error, so the two lists have to
    // agree.
    m_rows.writeInto(
        body, [&given](const FormInput<JobCardModel> &input) { return given.value(input.name); });
    return body;
}

QCoro::Task<> CreateInvoiceDialog::loadPrefill(QPointer<CreateInvoiceDialog> dialog, QString id) {
    std::optional<Json> prefill;
    // A failed request leaves `prefill` empty and the code goes on, so the form still opens with
    // the job card's own figures.
    try {
        prefill = co_await JobCardService::instance().getInvoicePrefill(std::move(id));
    } catch (const std::exception &error) {
        qCDebug(lcWorkshop).noquote() << "CreateInvoiceDialog prefill error:" << error.what();
    }
    if (!dialog)
        co_return;
    if (prefill && prefill->is_object()) {
        // Stored before `showBranch` runs below, because `branchSent` reads the suggested branch
        // from it; `body` later takes the customer from it too.
        dialog->m_prefill = prefill;
        // Each key falls back on its own: an answer with just `total_amount` leaves the opening
        // grand total and the INV- number in place.
        const auto textOr = [&prefill](const char *key, const QString &fallback) {
            const Json *value = JsonReader::find(*prefill, {key});
            return value ? JsonReader::text(*value) : fallback;
        };
        dialog->m_invoiceNo->setText(
            textOr("suggested_invoice_number", QStringLiteral("INV-") + dialog->m_jobCard.jobNo));
        dialog->m_total->setText(textOr("total_amount", dialog->m_openingTotal));
        dialog->m_grandTotal->setText(textOr("grand_total", dialog->m_openingTotal));
    }
    dialog->showBranch();
    // Reached after a failure too; from here `isLoading` is false and SUBMIT responds.
    dialog->m_stack->setCurrentIndex(1);
}

QCoro::Task<> CreateInvoiceDialog::submit(QPointer<CreateInvoiceDialog> dialog) {
    if (!dialog->checkedDiscount())
        co_return;
    // The dialog takes no paid amount: the part payment is recorded once the invoice exists.
    if (const std::optional<QString> refusal =
            InvoiceModel::newStatusRefusal(dialog->m_status->value().value_or(QString()))) {
        dialog->m_status->setErrorText(*refusal);
        co_return;
    }
    ProviderRoot *root = Providers::of(dialog);
    if (!root)
        co_return;
    // The body is built before the wait, so later changes in the form do not reach this request.
    QCoro::Task<WriteOutcome> write =
        root->read<InvoiceProvider>().addJobCardInvoice(dialog->m_jobCard.id, dialog->body());
    // Made: the dialog closes with true. Not made: it stays as entered.
    RecordFormSave::Texts texts(QString(), QStringLiteral("Failed to create invoice"), true);
    texts.announce = [](QWidget *window) {
        RecordUi::showPlain(window, QStringLiteral("Invoice created successfully"));
    };
    // `std::any(true)` is the result the dialog closes with, and `open` reads it back as a bool.
    QCoro::Task<> saving =
        RecordFormSave::run(dialog.data(), RecordFormSave::busyOf(dialog->m_submit),
                            std::move(write), std::move(texts), std::any(true));
    co_await std::move(saving);
}

QCoro::Task<bool> CreateInvoiceDialog::open(QWidget *context, JobCardModel jobCard) {
    const std::function<QWidget *(QWidget *)> builder = [jobCard](QWidget *parent) -> QWidget * {
        return new CreateInvoiceDialog(jobCard, parent);
    };
    DialogOptions options;
    options.cornerRadius = 8;
    options.insetPadding = QMargins(20, 24, 20, 24);
    const std::any result = co_await showAppDialog(context, builder, options);
    // The pointer form of any_cast gives null instead of throwing when the result holds no bool,
    // and that counts as not made.
    const bool *made = std::any_cast<bool>(&result);
    co_return made &&*made;
}
