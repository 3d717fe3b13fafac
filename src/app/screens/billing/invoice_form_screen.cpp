/*
 * Shows the form that adds an invoice or edits one, and turns its inputs into an InvoiceModel for
 * InvoiceProvider to write. A row table places the inputs, and refreshChoices() refills the
 * dropdowns and tax boxes whenever the invoice or user provider changes, keeping what is already
 * chosen. m_kind and m_taxIds hold the kind and the ticked taxes beside the inputs, so handlers
 * must keep them in step. Saving runs validation, then the checks that span several fields, then
 * invoiceNow(), then the write. holder() has to find the providers before any of the choices can
 * be filled.
 */
#include "screens/billing/invoice_form_screen.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "core/utils/money_sums.h"
#include "core/utils/money_text.h"
#include "models/tax_rate_model.h"
#include "providers/invoice_provider.h"
#include "providers/user_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_save.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/field_validators.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "widgets/app_header.h"
#include "widgets/followed_choices.h"
#include "widgets/new_invoice_status.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr int invoiceCardWidth = 960;
// The job card row, its required check and the customer check all compare m_kind with this exact
// text, so it must match the kind's spelling in the dropdown.
const QString serviceInvoice = QStringLiteral("Service Invoice");
const QString invalidNumberText = QStringLiteral("Invalid number");
const QString requiredText = QStringLiteral("Required");

// Text that is no number counts as 0, so callers that must tell "nothing entered" from a real 0
// need FormInputs::numberOf() itself.
double numberIn(const QString &text) {
    return FormInputs::numberOf(text).value_or(0.0);
}

// Money to the paisa, as the fields show it: 14012.5 as "14012.50".
QString paise(double amount) {
    return MoneyText::figures(amount, 2);
}

// Both ends are allowed: 0 and 100 pass, 100.5 and -1 are refused. Text that is no number passes
// here, because the input's own number rule reports it.
std::optional<QString> discountRange(const QString &text) {
    const std::optional<double> value = FormInputs::numberOf(text);
    if (value && (*value < 0 || *value > 100))
        return QStringLiteral("Enter a discount from 0 to 100");
    return std::nullopt;
}

// The rows of the form from top to bottom. Inputs with a member are filled and read back by
// m_rows; the dropdowns name none, so the constructor and refreshChoices() set them and
// invoiceNow() reads them one by one.
QList<FormRow<InvoiceModel>> invoiceRows() {
    using Row = FormRow<InvoiceModel>;
    using Input = FormInput<InvoiceModel>;
    using M = InvoiceModel;
    using FieldValidators::Zero;
    // Builds a required amount input bound to a member of the model. `zero` says whether 0 is
    // accepted: the total refuses it, while the discount and the grand total allow it, since a
    // whole discount leaves a grand total of 0.
    const auto amount = [](const char *name, const char *label, double M::*member, Zero zero,
                           QString (*format)(double), FieldValidator check = {}) {
        return Input::text(QString::fromLatin1(name), QString::fromUtf8(label))
            .required(requiredText)
            .number(invalidNumberText)
            .checkedBy(FieldValidators::all(
                {std::move(check), FieldValidators::amount(zero, &FormInputs::numberOf)}))
            .amount(member, format);
    };
    return {
        Row::section("INVOICE DETAILS", "receipt"),
        Row::pair(Input::dropdown("invoiceFor", "Invoice For*"),
                  Input::dropdown("invoiceCustomer", "Customer Name*").withHint("Select Customer")),
        Row::pair(
            Input::text("invoiceNumber", "Invoice Number*")
                .required(requiredText)
                .member(&M::invoiceNumber),
            amount("invoiceTotal", "Total Amount (₹)*", &M::totalAmount, Zero::Refused, &paise)),
        Row::pair(Input::dropdown("invoiceJobCard", "Jobcard Number*").withHint("Select Jobcard"),
                  Input::dropdown("invoiceBranch", "Branch*").withHint("Select Branch")),
        Row::pair(
            Input::datePicker("invoiceDate", "Invoice Date*")
                .withDateFormat("yyyy-MM-dd")
                .member(&M::date),
            amount("invoiceGrandTotal", "Grand Total (₹)*", &M::grandTotal, Zero::Allowed, &paise)),
        Row::pair(Input::dropdown("invoiceStatus", "Status*").withHint("Select Payment Status"),
                  amount("invoiceDiscount", "Discount (%)*", &M::discount, Zero::Allowed,
                         &MoneyText::plain, &discountRange)),
        Row::wide(Input::multiLine("invoiceDetails", "Details", 3).member(&M::details)),
    };
}

// The text under the first of `keys` that holds a JSON string, so the order of the keys is their
// priority. A number is passed over; anyTextAt() is the one that reads numbers too.
QString textAt(const Json &entry, std::initializer_list<const char *> keys) {
    for (const char *key : keys)
        if (const Json *value = JsonReader::find(entry, {key}); value && value->is_string())
            return JsonReader::text(*value);
    return {};
}

// Takes a value of whatever JSON type, as ids, charges and tax rates may come as numbers or as
// text. A missing key gives an empty string.
QString anyTextAt(const Json &entry, const char *key) {
    const Json *value = JsonReader::find(entry, {key});
    return value ? JsonReader::text(*value) : QString();
}

// The entries of a metadata list with a whole-number id (text or number) and a text.
QList<DropdownItem> choicesOf(const QList<Json> &entries, const char *textKey) {
    // The id is parsed and written out again, so 7 and "7" both become the value "7".
    // entryWithId() compares in the same form, which lets a dropdown's value find its entry again.
    QList<DropdownItem> items;
    for (const Json &entry : entries) {
        const Json *id = JsonReader::find(entry, {"id"});
        const std::optional<qint64> whole = id ? JsonReader::tryParseWhole(*id) : std::nullopt;
        const QString text = textAt(entry, {textKey});
        if (!whole || text.isEmpty())
            continue;
        items.append({QString::number(*whole), text});
    }
    return items;
}

// The first entry whose whole-number id reads as `id`, or null. The pointer goes into `entries`,
// so it must not be kept past a change of that list, such as a new metadata read.
const Json *entryWithId(const QList<Json> &entries, const QString &id) {
    for (const Json &entry : entries) {
        const Json *sent = JsonReader::find(entry, {"id"});
        const std::optional<qint64> whole = sent ? JsonReader::tryParseWhole(*sent) : std::nullopt;
        if (whole && QString::number(*whole) == id)
            return &entry;
    }
    return nullptr;
}

} // namespace

InvoiceFormScreen::InvoiceFormScreen(std::optional<InvoiceModel> invoice, QWidget *parent)
    : QWidget(parent)
    , m_invoice(std::move(invoice))
    , m_rows(invoiceRows(), m_invoice.has_value()) {
    setObjectName(QStringLiteral("invoiceFormScreen"));
    setProperty("routeName", QStringLiteral("/invoice-add"));
    m_form = new AppForm(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    AppHeader::Fields header;
    header.title = isEditing() ? QStringLiteral("Edit Invoice") : QStringLiteral("Add Invoice");
    header.showBackButton = true;
    layout->addWidget(new AppHeader(std::move(header), this));
    // The frame gets no title and its top bar is hidden, because the AppHeader above it already
    // carries the title and the back button.
    m_frame = new RecordFormFrame(QString(), QStringLiteral("Save Invoice"), false, this);
    m_frame->setTopBarVisible(false);
    m_frame->setCardMaximumWidth(invoiceCardWidth);
    layout->addWidget(m_frame, 1);
    // The inputs must be placed before anything looks them up by name, as the date range just
    // below does.
    m_rows.placeOn(m_frame, m_form);
    m_rows.inputAs<AppDatePicker>(QStringLiteral("invoiceDate"))
        ->setDateRange(QDate(2000, 1, 1), QDate(2100, 1, 1));

    // The taxes: one box each, under the rows.
    auto *taxes = new QWidget(m_frame->card());
    taxes->setObjectName(QStringLiteral("invoiceTaxes"));
    m_taxes = new QVBoxLayout(taxes);
    m_taxes->setContentsMargins(0, 0, 0, 0);
    m_taxes->addWidget(new QLabel(QStringLiteral("Tax"), taxes));
    // The order of these calls is the order on the card: the rows from placeOn(), then the taxes,
    // then the buttons.
    m_frame->addWide(taxes);
    m_frame->addButtons();
    AppTheme::setButtonStyle(m_frame->submitButton(), AppTheme::ButtonStyle::Primary);
    // The returned task is dropped on purpose: a QCoro coroutine runs on without it, and save()
    // catches its own exceptions.
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });

    // Starting values: the edited invoice's, else today and an empty form.
    if (m_invoice) {
        m_rows.fill(*m_invoice);
        // m_kind must be set before refreshChoices() runs, since that selects the kind from it.
        // Code 1 is a sales invoice and 2 a part sale; every other code, or none, is shown as a
        // service invoice. invoiceNow() maps the names back with the same numbers.
        m_kind = m_invoice->typeCode == 1   ? QStringLiteral("Sales Invoice")
                 : m_invoice->typeCode == 2 ? QStringLiteral("Sale Part Invoice")
                                            : serviceInvoice;
        m_taxIds = m_invoice->taxIds.value_or(QStringList());
    } else {
        FormInputs::setText(m_rows.input(QStringLiteral("invoiceDate")),
                            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        // Made once per form, so a second try at saving carries the same payment number. It is "P"
        // and the last six digits of the clock in milliseconds, without leading zeros:
        // 1700000123456 gives "P123456".
        m_paymentNumber =
            QStringLiteral("P") + QString::number(QDateTime::currentMSecsSinceEpoch() % 1000000);
    }
    // Without a provider in reach this returns at once and leaves the dropdowns empty; the call
    // after the first frame then tries again.
    refreshChoices();
    if (m_invoice) {
        // These inputs have no member in invoiceRows(), so fill() cannot set them from the record.
        FormInputs::setText(m_rows.input(QStringLiteral("invoiceCustomer")), m_invoice->customerId);
        FormInputs::setText(m_rows.input(QStringLiteral("invoiceBranch")),
                            m_invoice->branchId.value_or(QString()));
        FormInputs::setText(m_rows.input(QStringLiteral("invoiceStatus")),
                            m_invoice->paymentStatus);
        if (m_invoice->jobCardId)
            FormInputs::setText(m_rows.input(QStringLiteral("invoiceJobCard")),
                                QString::number(*m_invoice->jobCardId));
        // What the update does not send is shown, not edited.
        for (const char *name :
             {"invoiceFor", "invoiceNumber", "invoiceCustomer", "invoiceJobCard", "invoiceBranch",
              "invoiceTotal", "invoiceGrandTotal", "invoiceDiscount"})
            if (QWidget *input = m_rows.input(QString::fromLatin1(name)))
                input->setEnabled(false);
        // The boxes are only locked: m_taxIds still holds the record's taxes, and invoiceNow()
        // puts them into the update.
        taxes->setEnabled(false);
    }
    // The kind was set before its signal was connected, so the job card row has to be brought in
    // line by hand here.
    showJobCardRow();

    // From here on, the grand total follows the total, the discount and the taxes.
    for (const char *name : {"invoiceTotal", "invoiceDiscount"})
        connect(m_rows.inputAs<AppTextField>(QString::fromLatin1(name)), &AppTextField::textChanged,
                this, &InvoiceFormScreen::recalculate);
    // The handlers are connected after the starting values are in. Connected earlier, filling an
    // edited invoice could recalculate its recorded grand total or run the job card's own filling.
    connect(m_rows.inputAs<AppDropdown>(QStringLiteral("invoiceFor")), &AppDropdown::valueChanged,
            this, [this](std::optional<QString> kind) { kindChosen(kind.value_or(QString())); });
    connect(m_rows.inputAs<AppDropdown>(QStringLiteral("invoiceJobCard")),
            &AppDropdown::valueChanged, this,
            [this](std::optional<QString> id) { chooseJobCard(id); });
    // The job card's error depends on both the card and the customer, so a new choice of either
    // clears it. save() makes the comparison again.
    connect(m_rows.inputAs<AppDropdown>(QStringLiteral("invoiceCustomer")),
            &AppDropdown::valueChanged, this, [this] {
                m_rows.inputAs<AppDropdown>(QStringLiteral("invoiceJobCard"))->clearError();
            });
    // A status a new invoice cannot have is refused beside it as soon as it is chosen.
    if (!isEditing())
        NewInvoiceStatus::follow(m_rows.inputAs<AppDropdown>(QStringLiteral("invoiceStatus")));

    // After the first frame: the customers, then the metadata.
    QTimer::singleShot(0, this, [this] {
        InvoiceProvider *invoices = holder();
        if (!invoices)
            return;
        refreshChoices();
        QPointer<InvoiceFormScreen> self(this);
        // The lambda captures nothing and takes the form as a parameter, because parameters are
        // copied into the coroutine's frame while captures would be gone with the temporary lambda
        // at the first suspension. The QPointer turns null if the form is closed meanwhile.
        [](QPointer<InvoiceFormScreen> form) -> QCoro::Task<> {
            try {
                ProviderRoot *root = form ? Providers::of(form) : nullptr;
                if (!root)
                    co_return;
                QPointer<InvoiceProvider> invoices = &root->read<InvoiceProvider>();
                co_await root->read<UserProvider>().fetchCustomers();
                // The form or the provider may have been destroyed during the wait, so both are
                // tested again after it.
                if (form && invoices)
                    co_await invoices->fetchMetadata();
                if (form) {
                    // An exception from either read skips this line, and the job card hint then
                    // goes on saying "Select Jobcard" instead of claiming that there are none to
                    // bill.
                    form->m_metadataRead = true;
                    form->refreshChoices();
                }
            } catch (const std::exception &) {
                // The holders keep what they had.
            }
        }(self);
    });
}

InvoiceFormScreen::~InvoiceFormScreen() = default;

// Finds the invoice provider on first use and keeps it, returning null while no ProviderRoot is
// found. The first successful call also sets m_users and subscribes refreshChoices() to both
// providers, so methods that read m_users call this first. The unique connections keep a repeated
// lookup from subscribing twice.
InvoiceProvider *InvoiceFormScreen::holder() const {
    if (m_holder)
        return m_holder;
    auto *self = const_cast<InvoiceFormScreen *>(this);
    ProviderRoot *root = Providers::of(self);
    if (!root)
        return nullptr;
    m_holder = &root->read<InvoiceProvider>();
    connect(m_holder.data(), &ChangeNotifier::changed, self, &InvoiceFormScreen::refreshChoices,
            Qt::UniqueConnection);
    // The customers follow the people holder, so one added anywhere is offered.
    m_users = &root->read<UserProvider>();
    connect(m_users.data(), &ChangeNotifier::changed, self, &InvoiceFormScreen::refreshChoices,
            Qt::UniqueConnection);
    return m_holder;
}

// Gives the text for the grand total field, with two decimals as paise() writes them. The discount
// is a percentage from 0 to 100, and each entry of `taxRates` is the rate of one ticked tax.
QString InvoiceFormScreen::grandTotalOf(double total, double discountPercent,
                                        const QList<double> &taxRates) {
    return paise(MoneySums::rupees(MoneySums::bill(total, discountPercent, taxRates).grand));
}

// Runs in the constructor, after the first frame and on every provider notification, possibly
// while the user is filling the form. Each part therefore has to be repeatable and leave the
// user's choices alone.
void InvoiceFormScreen::refreshChoices() {
    const InvoiceProvider *invoices = holder();
    if (!invoices)
        return;
    const InvoiceMetadataModel &meta = invoices->metadata();
    // An edited invoice's own customer, branch, job card and status stay choices whatever the
    // metadata lists (or before it came), so that they show and are saved as the record holds
    // them.
    const auto keep = [this](const char *name, QList<DropdownItem> items,
                             std::optional<DropdownItem> held = std::nullopt) {
        auto *dropdown = m_rows.inputAs<AppDropdown>(QString::fromLatin1(name));
        // The choice is read before setItems() replaces the list and is set again afterwards.
        // `held` only fills an empty dropdown: with branch "3" chosen, a held "5" joins the list
        // but "3" stays selected.
        std::optional<QString> chosen = dropdown->value();
        if (held && !held->value.isEmpty()) {
            if (std::none_of(items.cbegin(), items.cend(), [&held](const DropdownItem &item) {
                    return item.value == held->value;
                }))
                items.prepend(*held);
            if (!chosen)
                chosen = held->value;
        }
        dropdown->setItems(std::move(items));
        dropdown->setValue(chosen);
    };
    const auto held = [this](const QString &value, const QString &name) {
        return m_invoice
                   ? std::optional<DropdownItem>(DropdownItem{value, name.isEmpty() ? value : name})
                   : std::nullopt;
    };
    // The kinds: the metadata's labels, names or types, else the three built-in ones.
    QList<DropdownItem> kinds;
    for (const Json &entry : meta.invoiceTypes) {
        const QString text = textAt(entry, {"label", "name", "type"});
        if (!text.isEmpty())
            kinds.append({text, text});
    }
    if (kinds.isEmpty())
        for (const char *kind : {"Service Invoice", "Sales Invoice", "Sale Part Invoice"})
            kinds.append({QString::fromLatin1(kind), QString::fromLatin1(kind)});
    // The kind does not go through keep(), because m_kind decides it and not the box. A kind that
    // the metadata does not list leaves the box without a choice.
    auto *kindBox = m_rows.inputAs<AppDropdown>(QStringLiteral("invoiceFor"));
    kindBox->setItems(kinds);
    bool known = false;
    for (const DropdownItem &item : kinds)
        known = known || item.value == m_kind;
    kindBox->setValue(known ? std::optional<QString>(m_kind) : std::nullopt);

    // The user provider's customers come first, with the metadata's list handed along; before a
    // user provider is found, the metadata's list is used alone.
    const QList<DropdownItem> metadataCustomers = choicesOf(meta.customers, "name");
    keep("invoiceCustomer",
         m_users ? FollowedChoices::customers(*m_users, metadataCustomers) : metadataCustomers,
         m_invoice ? held(m_invoice->customerId, m_invoice->customerName) : std::nullopt);
    const QList<DropdownItem> branches = choicesOf(meta.branches, "branch_name");
    // A new invoice of a garage with one branch is that branch's; with more, none is chosen for
    // the user.
    const std::optional<DropdownItem> onlyBranch =
        branches.size() == 1 ? std::optional<DropdownItem>(branches.first()) : std::nullopt;
    keep("invoiceBranch", branches,
         m_invoice ? held(m_invoice->branchId.value_or(QString()),
                          m_invoice->branchName.value_or(QString()))
                   : onlyBranch);
    QList<DropdownItem> statuses;
    for (const Json &entry : meta.paymentStatuses) {
        const QString label = textAt(entry, {"label"});
        if (!label.isEmpty())
            statuses.append({label, label});
    }
    keep("invoiceStatus", statuses,
         m_invoice ? held(m_invoice->paymentStatus, m_invoice->paymentStatus) : std::nullopt);
    QList<DropdownItem> jobs;
    for (const Json &entry : meta.completedServices) {
        const Json *id = JsonReader::find(entry, {"id"});
        const std::optional<qint64> whole = id ? JsonReader::tryParseWhole(*id) : std::nullopt;
        if (!whole)
            continue;
        // The label joins the number and the charge: job_no "JC-12" with charge "1500" reads
        // "JC-12 - ₹1500".
        jobs.append({QString::number(*whole), anyTextAt(entry, "job_no") + QStringLiteral(" - ₹") +
                                                  anyTextAt(entry, "charge")});
    }
    // Once the metadata was read, an empty list says why nothing is offered.
    const bool noJobs = jobs.isEmpty() && m_metadataRead && !(m_invoice && m_invoice->jobCardId);
    m_rows.inputAs<AppDropdown>(QStringLiteral("invoiceJobCard"))
        ->setHint(noJobs ? QStringLiteral("No completed job cards to bill")
                         : QStringLiteral("Select Jobcard"));
    keep("invoiceJobCard", jobs,
         m_invoice && m_invoice->jobCardId
             ? held(QString::number(*m_invoice->jobCardId), m_invoice->jobNumber)
             : std::nullopt);

    // The taxes, ticked as chosen. The boxes are made again only when the taxes themselves
    // changed: every notification of the holder (a save refused, a list read) would otherwise
    // take the keyboard focus away from a box and leave the taxes unshown until the next paint.
    QList<std::pair<QString, QString>> taxes;
    for (const Json &entry : meta.metadataTaxes) {
        const QString id = anyTextAt(entry, "id");
        if (!id.isEmpty())
            taxes.append({id, TaxRateModel::choiceText(anyTextAt(entry, "taxname"),
                                                       anyTextAt(entry, "tax"))});
    }
    // Ids and texts are compared in order, so a renamed tax, a new rate or another order also
    // makes the boxes anew. A box that no longer exists is left out of the comparison.
    QList<std::pair<QString, QString>> shown;
    for (const QPointer<QCheckBox> &box : std::as_const(m_taxBoxes))
        if (box)
            shown.append({box->property("taxId").toString(), box->text()});
    if (shown == taxes) {
        // A box signals only when its state really changes, so setting the same ticks again does
        // not recalculate the grand total.
        for (const QPointer<QCheckBox> &box : std::as_const(m_taxBoxes))
            box->setChecked(m_taxIds.contains(box->property("taxId").toString()));
    } else {
        showTaxes(taxes);
    }

    // The suggested number, while adding: it follows the metadata while the field is empty or
    // still shows the last suggestion; a number the user typed stays.
    const QString number = m_rows.text(QStringLiteral("invoiceNumber"));
    if (!isEditing() && !meta.nextInvoiceNo.isEmpty() &&
        (number.isEmpty() || number == m_suggested)) {
        // For example, a field still showing the suggestion "41" moves on to "42" when the
        // metadata does, while a typed "A-7" matches neither condition and stays.
        m_suggested = meta.nextInvoiceNo;
        FormInputs::setText(m_rows.input(QStringLiteral("invoiceNumber")), m_suggested);
    }
}

void InvoiceFormScreen::showTaxes(const QList<std::pair<QString, QString>> &taxes) {
    // Item 0 is the "Tax" label and stays. takeAt() hands over the layout item, and deleting that
    // does not delete its widget, so both are deleted.
    while (m_taxes->count() > 1) {
        QLayoutItem *item = m_taxes->takeAt(1);
        delete item->widget();
        delete item;
    }
    m_taxBoxes.clear();
    for (const auto &tax : taxes) {
        const QString id = tax.first;
        auto *box = new QCheckBox(tax.second, m_taxes->parentWidget());
        box->setObjectName(QStringLiteral("invoiceTax"));
        box->setProperty("taxId", id);
        // Ticked before the signal is connected, so building the boxes does not recalculate an
        // edited invoice's recorded grand total.
        box->setChecked(m_taxIds.contains(id));
        connect(box, &QCheckBox::toggled, this, [this, id](bool on) {
            // Removing the id before adding it keeps each tax in m_taxIds once at most.
            m_taxIds.removeAll(id);
            if (on)
                m_taxIds.append(id);
            recalculate();
        });
        m_taxes->addWidget(box);
        m_taxBoxes.append(box);
    }
}

// Runs when the total, the discount or a tax box changes. Typing in the grand total does not
// trigger it, so an amount entered there by hand stays until one of those changes.
void InvoiceFormScreen::recalculate() {
    const InvoiceProvider *invoices = holder();
    QList<double> taxes;
    if (invoices)
        for (const QString &id : m_taxIds)
            for (const Json &entry : invoices->metadata().metadataTaxes)
                if (anyTextAt(entry, "id") == id) {
                    // The first entry with the id counts, once. A rate that is no number counts as
                    // 0, and a ticked tax that the metadata does not list adds nothing.
                    taxes.append(numberIn(anyTextAt(entry, "tax")));
                    break;
                }
    // Nothing while the total or the discount is refused: a grand total made from an amount the
    // form will not save is shown nowhere.
    const std::optional<double> total =
        FormInputs::takenAmount(m_rows.input(QStringLiteral("invoiceTotal")));
    const std::optional<double> discount =
        FormInputs::takenAmount(m_rows.input(QStringLiteral("invoiceDiscount")));
    FormInputs::setText(m_rows.input(QStringLiteral("invoiceGrandTotal")),
                        total && discount ? grandTotalOf(*total, *discount, taxes) : QString());
}

void InvoiceFormScreen::kindChosen(const QString &kind) {
    m_kind = kind;
    // invoiceNow() sends whatever the job card field holds without looking at the kind, so a card
    // chosen earlier must be cleared here or it would go out with, say, a sales invoice.
    if (!kind.toLower().contains(QLatin1String("service")))
        FormInputs::setText(m_rows.input(QStringLiteral("invoiceJobCard")), QString());
    showJobCardRow();
}

void InvoiceFormScreen::showJobCardRow() {
    m_rows.input(QStringLiteral("invoiceJobCard"))->setVisible(m_kind == serviceInvoice);
}

// Fills in what the job card already knows. A cleared choice, or a card the metadata does not
// list, changes nothing.
void InvoiceFormScreen::chooseJobCard(const std::optional<QString> &id) {
    const InvoiceProvider *invoices = holder();
    if (!id || !invoices)
        return;
    const Json *job = entryWithId(invoices->metadata().completedServices, *id);
    if (!job)
        return;
    const QString total = m_rows.text(QStringLiteral("invoiceTotal")).trimmed();
    // The charge is only a starting value: a card with charge 1500 fills an empty or "0" total,
    // but a total of 900 already entered stays.
    if (total.isEmpty() || total == QLatin1String("0")) {
        const QString charge = anyTextAt(*job, "charge");
        FormInputs::setText(m_rows.input(QStringLiteral("invoiceTotal")),
                            charge.isEmpty() ? QStringLiteral("0") : charge);
    }
    // The job card's work is billed to its own customer.
    const QString customer = anyTextAt(*job, "customer_id");
    if (!customer.isEmpty())
        FormInputs::setText(m_rows.input(QStringLiteral("invoiceCustomer")), customer);
    // The customer now matches the card, so an earlier refusal no longer applies. The customer's
    // own handler does not cover a card without a customer id.
    m_rows.inputAs<AppDropdown>(QStringLiteral("invoiceJobCard"))->clearError();
}

// True only when the mismatch is certain. Without a provider, for another kind, or when the card
// is not listed or names no customer, it answers false and the save goes on.
bool InvoiceFormScreen::jobCardOfAnotherCustomer() const {
    const InvoiceProvider *invoices = holder();
    const QString job = m_rows.text(QStringLiteral("invoiceJobCard"));
    if (!invoices || job.isEmpty() || m_kind != serviceInvoice)
        return false;
    const Json *entry = entryWithId(invoices->metadata().completedServices, job);
    const QString owner = entry ? anyTextAt(*entry, "customer_id") : QString();
    return !owner.isEmpty() && owner != m_rows.text(QStringLiteral("invoiceCustomer"));
}

InvoiceModel InvoiceFormScreen::invoiceNow() const {
    // An edit starts from the record: what the form does not show stays as it is (the update
    // sends the recorded paid amount and method, not a reset).
    InvoiceModel invoice = m_invoice.value_or(InvoiceModel());
    if (!m_invoice) {
        invoice.paymentMethod = QStringLiteral("Cash");
        // Unlike the payment number, this id is made anew from the clock on every call.
        invoice.id = QStringLiteral("INV-") + QString::number(QDateTime::currentMSecsSinceEpoch());
        invoice.paymentNumber = m_paymentNumber; // sent only with a payment
    }
    // Must come before taxOf() below, which works from the total, grand total and discount read
    // here.
    m_rows.readInto(invoice);
    const InvoiceProvider *invoices = holder();
    // Empty metadata for when there is no provider: the lookups below then find nothing and take
    // their fallbacks. It is a named local because `meta` refers to it until the method ends.
    const InvoiceMetadataModel empty;
    const InvoiceMetadataModel &meta = invoices ? invoices->metadata() : empty;
    const QString customerId = m_rows.text(QStringLiteral("invoiceCustomer"));
    // When neither the user provider nor the metadata knows the customer, an edit keeps the
    // recorded name and mobile number; a different customer gets the plain "Customer" and no
    // number.
    const bool ownCustomer = m_invoice && customerId == m_invoice->customerId;
    invoice.customerId = customerId;
    // The held customer's full name first, as the picker offers it.
    const CustomerModel *heldCustomer =
        m_users ? m_users->customerStore().find(customerId) : nullptr;
    if (heldCustomer && !heldCustomer->fullName().isEmpty()) {
        invoice.customerName = heldCustomer->fullName();
        invoice.customerMobile = heldCustomer->mobile;
    } else if (const Json *customer = entryWithId(meta.customers, customerId)) {
        const QString name = textAt(*customer, {"name"});
        invoice.customerName = name.isEmpty() ? QStringLiteral("Customer") : name;
        invoice.customerMobile = anyTextAt(*customer, "mobile_no");
    } else if (!ownCustomer) {
        invoice.customerName = QStringLiteral("Customer");
        invoice.customerMobile.clear();
    }
    const QString job = m_rows.text(QStringLiteral("invoiceJobCard"));
    // An empty field leaves the record's job card as it was. A card that is not in the list still
    // sets the id but keeps the recorded job number.
    if (!job.isEmpty()) {
        invoice.jobCardId = job.toLongLong();
        if (const Json *entry = entryWithId(meta.completedServices, job))
            invoice.jobNumber = anyTextAt(*entry, "job_no");
    }
    const QString branch = m_rows.text(QStringLiteral("invoiceBranch"));
    // The form holds only the branch's id. Once the id differs, the recorded name would belong to
    // another branch, so it is dropped.
    if (!m_invoice || branch != m_invoice->branchId.value_or(QString()))
        invoice.branchName.reset();
    invoice.branchId = branch;
    invoice.paymentStatus = m_rows.text(QStringLiteral("invoiceStatus"));
    invoice.taxIds = m_taxIds;
    // The tax in the grand total, so that the row and its document show it before the server's
    // record comes.
    invoice.taxAmount =
        InvoiceModel::taxOf(invoice.totalAmount, invoice.grandTotal, invoice.discount);
    // The kind's code: the metadata's entry of that name, else the built-in ones.
    std::optional<qint64> code;
    for (const Json &entry : meta.invoiceTypes) {
        // The three keys are tested one by one, as m_kind may be a built-in name taken from the
        // record. An entry with label "Sales" and name "Sales Invoice" is still found by its name.
        if (textAt(entry, {"label"}) != m_kind && textAt(entry, {"name"}) != m_kind &&
            textAt(entry, {"type"}) != m_kind)
            continue;
        QString sent = anyTextAt(entry, "code");
        if (sent.isEmpty())
            sent = anyTextAt(entry, "id");
        code = sent.toLongLong();
        break;
    }
    // The same numbers as in the constructor, so a saved kind opens again as itself.
    if (!code)
        code = m_kind == QLatin1String("Sales Invoice")       ? 1
               : m_kind == QLatin1String("Sale Part Invoice") ? 2
                                                              : 0;
    invoice.typeCode = code;
    return invoice;
}

QCoro::Task<> InvoiceFormScreen::save() {
    try {
        // Each check below stops the save at its first failure, and nothing is written until all
        // of them have passed.
        if (!m_form->validate())
            co_return;
        // A grand total of 0 is only what a total of 0 or a whole discount leaves.
        if (numberIn(m_rows.text(QStringLiteral("invoiceGrandTotal"))) == 0 &&
            numberIn(m_rows.text(QStringLiteral("invoiceTotal"))) > 0 &&
            numberIn(m_rows.text(QStringLiteral("invoiceDiscount"))) < 100) {
            // For example, a total of 500 with a 10 percent discount and a grand total of 0 stops
            // here, while the same total with a 100 percent discount passes.
            FormInputs::refuse(m_rows.input(QStringLiteral("invoiceGrandTotal")),
                               QStringLiteral("Enter an amount above 0"));
            co_return;
        }
        const QString status = m_rows.text(QStringLiteral("invoiceStatus"));
        // Only the first gap is named, in the order customer, status, branch, job card. The status
        // dropdown's hint text counts as no choice.
        const char *missing = nullptr;
        // An edit shows the record's customer, branch and job card read-only: only what can be
        // chosen is asked for.
        if (!isEditing() && m_rows.text(QStringLiteral("invoiceCustomer")).isEmpty())
            missing = "Please select Customer Name";
        else if (status.isEmpty() || status == QLatin1String("Select Payment Status"))
            missing = "Please select Payment Status";
        else if (!isEditing() && m_rows.text(QStringLiteral("invoiceBranch")).isEmpty())
            missing = "Please select Branch";
        else if (!isEditing() && m_kind == serviceInvoice &&
                 m_rows.text(QStringLiteral("invoiceJobCard")).isEmpty())
            missing = "Please select Jobcard Number";
        if (missing) {
            RecordUi::showFailure(this, QString::fromLatin1(missing));
            co_return;
        }
        // The form takes no paid amount: a new invoice saved as partly paid would be Unpaid.
        if (const std::optional<QString> refusal = InvoiceModel::newStatusRefusal(status);
            refusal && !isEditing()) {
            FormInputs::refuse(m_rows.input(QStringLiteral("invoiceStatus")), *refusal);
            co_return;
        }
        // Asked only while adding, since an edit's customer and job card are locked and the user
        // could not correct them.
        if (!isEditing() && jobCardOfAnotherCustomer()) {
            m_rows.inputAs<AppDropdown>(QStringLiteral("invoiceJobCard"))
                ->setErrorText(QStringLiteral("This jobcard belongs to another customer"));
            co_return;
        }
        InvoiceProvider *invoices = holder();
        if (!invoices)
            co_return;
        // This copy lives in the coroutine's frame until save() ends, so it outlasts the write
        // that is given it.
        const InvoiceModel invoice = invoiceNow();
        // QCoro tasks start when they are called, so the write is already under way when
        // RecordFormSave::run() receives it to wait for its outcome.
        QCoro::Task<WriteOutcome> write = isEditing() ? invoices->updateInvoice(invoice.id, invoice)
                                                      : invoices->addInvoice(invoice);
        RecordFormSave::Texts texts{QStringLiteral("Invoice saved successfully!"),
                                    QStringLiteral("Failed to save invoice")};
        co_await RecordFormSave::run(this, RecordFormSave::busyOf(m_frame->submitButton()),
                                     std::move(write), std::move(texts), std::any(true));
    } catch (const std::exception &) {
        // The save reports every failure itself.
    }
}
