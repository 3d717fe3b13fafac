#include "screens/sales/sales_part_form_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/json_reader.h"
#include "core/utils/money_sums.h"
#include "core/utils/money_text.h"
#include "providers/inventory_provider.h"
#include "providers/sales_provider.h"
#include "providers/user_provider.h"
#include "records/common/load_after_first_frame.h"
#include "records/common/record_ui.h"
#include "records/forms/choice_load_failure.h"
#include "records/forms/dropdown_choices.h"
#include "records/forms/item_row_editor.h"
#include "records/forms/labelled_form_row.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "records/lists/app_scaffold.h"
#include "records/lists/record_list_parts.h"
#include "services/api/sales_service.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/busy_button.h"
#include "ui/dropdown_item.h"
#include "ui/form_keyboard.h"
#include "ui/navigator.h"
#include "widgets/followed_choices.h"

#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Below this page width the two columns do not leave their inputs room.
constexpr int partFormNarrowWidth = 900;

// A grey label in the 140-pixel column, then the control.
QHBoxLayout *partFormRow(const QString &label, QWidget *control, QWidget *parent) {
    return labelledFormRow(label, control, parent, QStringLiteral("@mutedText"), 12);
}

// A chosen id as the server's whole number; `none` when empty or unreadable.
Json partFormWhole(const QString &id, Json none) {
    bool ok = false;
    const qint64 number = id.trimmed().toLongLong(&ok);
    return ok ? Json(number) : none;
}

// The header fields in the order the body sends them, then what the form adds: the chosen
// customer, salesman and branch as the server's whole numbers (null for none), an invoice always
// made, and the lines. The form builds and checks the fields in its own order.
QList<FormRow<PartSaleModel>> partFormRows() {
    using Row = FormRow<PartSaleModel>;
    using Input = FormInput<PartSaleModel>;
    using P = PartSaleModel;
    const auto choice = [](const char *name, const char *hint, const char *key) {
        return Row::placedByForm(Input::dropdown(QString::fromLatin1(name), QString())
                                     .withHint(QString::fromLatin1(hint))
                                     .required("Required")
                                     .sentByForm(key));
    };
    return {
        Row::placedByForm(Input::text("partSaleBillNo", QString())
                              .withHint("Enter bill number")
                              .required("Required")
                              .member(&P::billNo)
                              .sentAsText("bill_no")),
        Row::placedByForm(Input::text("partSaleDate", QString())
                              .withHint("yyyy-MM-dd")
                              .required("Required")
                              .member(&P::date)
                              .sentAsText("date")),
        choice("partSaleCustomer", "Select customer", "cus_name"),
        choice("partSaleSalesman", "Select salesman", "salesmanname"),
        choice("partSaleBranch", "Select branch", "branch"),
        Row::placedByForm(
            Input::kept(QStringLiteral("partSaleInvoice"))
                .sentAs("create_invoice", [](const QString &) { return Json(true); })),
        Row::placedByForm(Input::kept(QStringLiteral("partSaleLines")).sentByForm("products")),
    };
}

// A line of the sale as the server takes it: `tr_id` only for a line of the edited sale (the
// only lines that carry an id), the line's total, its warranty as typed.
QList<FormRow<ItemRowEditor::Line>> partFormLineRows() {
    using Row = FormRow<ItemRowEditor::Line>;
    using L = ItemRowEditor::Line;
    return {
        Row::placedByForm(FormInput<L>::kept(QStringLiteral("lineId"))
                              .sentFrom("tr_id",
                                        [](const L &line) {
                                            return partFormWhole(
                                                line.lineId, Json(JsonReader::toUtf8(line.lineId)));
                                        })
                              .unlessEmpty()),
        Row::keptFrom("product_id",
                      [](const L &line) { return partFormWhole(line.productId, Json(0)); }),
        Row::keptFrom("Manufacturer_id",
                      [](const L &line) { return partFormWhole(line.manufacturerId, Json(0)); }),
        Row::keptFrom("qty", [](const L &line) { return Json(line.quantity()); }),
        Row::keptFrom("price", [](const L &line) { return Json(line.price()); }),
        Row::keptFrom("total_price",
                      [](const L &line) {
                          return Json(MoneySums::rupees(
                              MoneySums::lineAmount(double(line.quantity()), line.price())));
                      }),
        Row::keptFrom("warranty",
                      [](const L &line) { return Json(JsonReader::toUtf8(line.warrantyText)); }),
    };
}

// Products of the metadata or of a manufacturer's lookup as line choices; a product without a
// price leaves the typed one.
QList<ItemRowEditor::Product> partFormProducts(const QList<Json> &items) {
    QList<ItemRowEditor::Product> products;
    for (const DropdownItem &choice : DropdownChoices::fromJson(items, {"name"})) {
        ItemRowEditor::Product product;
        product.id = choice.value;
        product.text = choice.text;
        product.price = std::nullopt;
        for (const Json &item : items)
            if (JsonReader::readText(item, {"id"}) == choice.value) {
                product.price = JsonReader::readOptionalDouble(item, {"price"});
                break;
            }
        products.append(std::move(product));
    }
    return products;
}

// The rows of a sale, as a table: every product offered until a manufacturer's own come,
// quantities typed as any number and checked on save for a whole value, a warranty per row.
ItemRowEditor::Options partFormLineOptions() {
    ItemRowEditor::Options options;
    options.asTable = true;
    options.withWarranty = true;
    options.productsByManufacturer = false;
    options.lookUpProducts = true;
    options.manufacturerRequired = false;
    options.productRequired = false;
    options.quantityDigitsOnly = false;
    options.emptyText = QStringLiteral("Required");
    options.quantityAsNumber = true;
    options.priceErrorText = QStringLiteral("Enter a price of 0 or more");
    options.manufacturerHint = QStringLiteral("--Select Manufacturer");
    options.productHint = QStringLiteral("--Select Product");
    options.selectedManufacturerText = QStringLiteral("Selected Mfg");
    options.selectedProductText = QStringLiteral("Selected Product");
    options.blank.priceText = QStringLiteral("0");
    options.clearedPriceText = QString();
    return options;
}

ItemRowEditor::Line partFormLine(const PartSaleItemModel &item) {
    ItemRowEditor::Line line;
    line.lineId = item.id;
    line.manufacturerId = item.manufacturerId.value_or(QString());
    line.productId = item.productId;
    line.quantityText = QString::number(item.qty);
    line.priceText = MoneySums::text(MoneySums::paise(item.price));
    line.warrantyText = item.warranty.value_or(QString());
    return line;
}

} // namespace

SalesPartFormScreen::SalesPartFormScreen(std::optional<PartSaleModel> sale, QWidget *parent)
    : QWidget(parent)
    , m_sale(std::move(sale))
    , m_rows(partFormRows(), m_sale.has_value()) {
    setObjectName(QStringLiteral("salesPartFormScreen"));
    m_form = new AppForm(this);

    const RecordUi::ScrollingColumn page = RecordUi::scrollingColumn(0, 12, 0, 16, 16);
    m_card = RecordUi::flatCard(page.page);
    m_card->setObjectName(QStringLiteral("partSaleFormCard"));
    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(24, 24, 24, 24);
    cardLayout->setSpacing(14);
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight);
    m_columns->setSpacing(32);
    cardLayout->addLayout(m_columns);
    auto *left = new QVBoxLayout;
    left->setSpacing(12);
    auto *right = new QVBoxLayout;
    right->setSpacing(12);
    m_columns->addLayout(left, 1);
    m_columns->addLayout(right, 1);

    // Built in the order the form checks them: down the left column, then the right one.
    const auto build = [this](const char *name) {
        return m_rows.build(QString::fromLatin1(name), m_card, m_form);
    };
    QWidget *billNo = build("partSaleBillNo");
    m_customer = qobject_cast<AppDropdown *>(build("partSaleCustomer"));
    m_branch = qobject_cast<AppDropdown *>(build("partSaleBranch"));
    QWidget *date = build("partSaleDate");
    m_salesman = qobject_cast<AppDropdown *>(build("partSaleSalesman"));
    connect(m_customer, &AppDropdown::valueChanged, this,
            [this](std::optional<QString> id) { m_customerId = id; });
    connect(m_branch, &AppDropdown::valueChanged, this,
            [this](std::optional<QString> id) { m_branchId = id; });
    connect(m_salesman, &AppDropdown::valueChanged, this,
            [this](std::optional<QString> id) { m_salesmanId = id; });
    left->addLayout(partFormRow(QStringLiteral("Bill No*"), billNo, m_card));
    left->addLayout(partFormRow(QStringLiteral("Customer Name*"), m_customer, m_card));
    left->addLayout(partFormRow(QStringLiteral("Branch*"), m_branch, m_card));
    right->addLayout(partFormRow(QStringLiteral("Sales Date*"), date, m_card));
    right->addLayout(partFormRow(QStringLiteral("Salesman*"), m_salesman, m_card));
    right->addStretch(1);
    // One load brings every choice of the form.
    m_choicesFailure = ChoiceLoadFailure::attach(
        m_customer,
        QStringLiteral("The customers, branches, salesmen and products could not be loaded."));
    if (m_choicesFailure)
        connect(m_choicesFailure, &ChoiceLoadFailure::retryClicked, this, [this] {
            if (SalesProvider *sales = holder())
                sales->fetchPartSalesMetadata();
        });

    // The lines: a heading with the add button, then the rows.
    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    auto *title = new QLabel(QStringLiteral("SALE PART"), m_card);
    title->setObjectName(QStringLiteral("sectionHeader"));
    title->setFont(RecordListParts::rowFont(AppTheme::fontSmall, true));
    title->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    heading->addWidget(title);
    auto *addRow = new QToolButton(m_card);
    addRow->setObjectName(QStringLiteral("partSaleAddRow"));
    addRow->setToolTip(QStringLiteral("Add row"));
    addRow->setCursor(Qt::PointingHandCursor);
    addRow->setFixedSize(28, 28);
    addRow->setIcon(AppIcon::icon(QStringLiteral("plus"), AppTheme::white, 16));
    addRow->setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QToolButton#partSaleAddRow { background: @primary; border: none; border-radius: 4px; }")));
    heading->addWidget(addRow);
    heading->addStretch(1);
    cardLayout->addSpacing(8);
    cardLayout->addLayout(heading);
    m_rowsEditor = new ItemRowEditor(partFormLineOptions(), m_card);
    cardLayout->addWidget(m_rowsEditor);
    connect(addRow, &QToolButton::clicked, m_rowsEditor, &ItemRowEditor::addLine);
    connect(m_rowsEditor, &ItemRowEditor::productsWanted, this,
            [this](int index, const QString &manufacturerId) {
                lookUpProducts(index, manufacturerId);
            });

    // What Submit will record, before it is pressed: the sale's total and its payment.
    m_summary = new QLabel(m_card);
    m_summary->setObjectName(QStringLiteral("partSaleSummary"));
    m_summary->setWordWrap(true);
    m_summary->setFont(RecordListParts::rowFont(AppTheme::fontSmall, true));
    m_summary->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    connect(m_rowsEditor, &ItemRowEditor::linesChanged, this, &SalesPartFormScreen::showSummary);
    cardLayout->addSpacing(4);
    cardLayout->addWidget(m_summary);

    m_submit = new BusyButton(QStringLiteral("SUBMIT"), m_card);
    m_submit->setObjectName(QStringLiteral("saveButton"));
    m_submit->setRingColor(AppTheme::white);
    m_submit->setMinimumHeight(42);
    m_submit->setFixedWidth(400);
    m_submit->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(m_submit, AppTheme::ButtonStyle::Primary);
    FormKeyboard::install(this, m_submit);
    connect(m_submit, &QPushButton::clicked, this, [this] { save(); });
    cardLayout->addSpacing(8);
    cardLayout->addWidget(m_submit, 0, Qt::AlignLeft);
    installEventFilter(this);

    page.column->addWidget(m_card);
    page.column->addStretch(1);

    if (m_sale) {
        m_rows.fill(*m_sale);
        m_customerId = m_sale->customerId;
        m_salesmanId = m_sale->salesmanId;
        m_branchId = m_sale->branchId;
        QList<ItemRowEditor::Line> lines;
        for (const PartSaleItemModel &item : m_sale->items)
            lines.append(partFormLine(item));
        m_rowsEditor->setLines(std::move(lines));
    } else {
        FormInputs::setText(date, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    }

    AppScaffold::Fields frame;
    // The header's refresh reloads the part sales list.
    frame.currentRoute = Routes::salesPart;
    frame.title = isEditing() ? QStringLiteral("Edit Part Sell") : QStringLiteral("Add Part Sell");
    frame.body = page.scroll;
    RecordListParts::frame(this, std::move(frame));

    showSummary();
    rebuildChoices();
    // The choices are asked for on every opening, once the page has been drawn.
    loadAfterFirstFrame(this, [this] {
        SalesProvider *sales = holder();
        UserProvider *people = users();
        InventoryProvider *held = inventory();
        if (!sales || !people || !held)
            return false;
        rebuildChoices();
        sales->fetchPartSalesMetadata();
        people->fetchCustomers();
        if (!people->employeeStore().loadRunning())
            people->fetchEmployees();
        if (!held->productStore().loadRunning())
            held->fetchProducts();
        return true;
    });
}

SalesPartFormScreen::~SalesPartFormScreen() = default;

SalesProvider *SalesPartFormScreen::holder() const {
    auto *self = const_cast<SalesPartFormScreen *>(this);
    return RecordListParts::followHolder(self, self->m_holder,
                                         &SalesPartFormScreen::rebuildChoices);
}

UserProvider *SalesPartFormScreen::users() const {
    auto *self = const_cast<SalesPartFormScreen *>(this);
    return RecordListParts::followHolder(self, self->m_users, &SalesPartFormScreen::rebuildChoices);
}

InventoryProvider *SalesPartFormScreen::inventory() const {
    auto *self = const_cast<SalesPartFormScreen *>(this);
    return RecordListParts::followHolder(self, self->m_inventory,
                                         &SalesPartFormScreen::rebuildChoices);
}

QList<ItemRowEditor::Product>
SalesPartFormScreen::lineProducts(QList<ItemRowEditor::Product> standIns,
                                  const std::optional<QString> &manufacturerId) const {
    const InventoryProvider *held = inventory();
    return held ? FollowedChoices::saleLineProducts(*held, standIns, manufacturerId) : standIns;
}

void SalesPartFormScreen::showLookedUp(int index) {
    if (index < 0 || index >= m_rowsEditor->lines().size())
        return;
    const QString manufacturerId = m_rowsEditor->lines().at(index).manufacturerId;
    const auto answer = m_lookedUp.constFind(manufacturerId);
    if (answer != m_lookedUp.cend())
        m_rowsEditor->setLineProducts(index, manufacturerId, lineProducts(*answer, manufacturerId));
}

// Narrow pages put the right column under the left one (the card's own width follows its
// columns, so the page's decides).
bool SalesPartFormScreen::eventFilter(QObject *watched, QEvent *event) {
    if (watched == this && event->type() == QEvent::Resize) {
        const bool narrow = width() < partFormNarrowWidth;
        m_columns->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        m_columns->setSpacing(narrow ? 12 : 32);
    }
    return QWidget::eventFilter(watched, event);
}

void SalesPartFormScreen::showChoices(AppDropdown *dropdown, QList<DropdownItem> choices,
                                      std::optional<QString> &chosen, const QString &selected,
                                      bool firstByDefault) {
    if (chosen && chosen->isEmpty())
        chosen.reset();
    if (!chosen && firstByDefault && !choices.isEmpty())
        chosen = choices.constFirst().value;
    DropdownChoices::keep(choices, chosen.value_or(QString()), selected);
    DropdownChoices::show(dropdown, choices, chosen);
}

void SalesPartFormScreen::rebuildChoices() {
    const SalesProvider *sales = holder();
    static const PartSaleMetadataModel noChoices;
    const bool held = sales && sales->partSaleMetadata();
    const PartSaleMetadataModel &metadata = held ? *sales->partSaleMetadata() : noChoices;
    // While no metadata is held (not loaded yet, or its load failed), an edited sale's choices
    // show by the names the sale holds; a choice the metadata lacks shows as "Selected ...".
    const auto label = [this, held](const std::optional<QString> &name, const char *selected) {
        const QString own = name.value_or(QString()).trimmed();
        return !held && m_sale && !own.isEmpty() ? own : QString::fromLatin1(selected);
    };
    showChoices(m_branch, DropdownChoices::fromJson(metadata.branches, {"branch_name", "name"}),
                m_branchId, label(m_sale ? m_sale->branchName : std::nullopt, "Selected Branch"),
                true);
    // Customers and salesmen: the people holder's records first, by their full names.
    QList<DropdownItem> salesmen = DropdownChoices::fromJson(metadata.employees, {"name"});
    QList<DropdownItem> customers = DropdownChoices::fromJson(metadata.customers, {"name"});
    if (const UserProvider *people = users()) {
        salesmen = FollowedChoices::employees(*people, salesmen);
        customers = FollowedChoices::customers(*people, customers);
    }
    showChoices(m_salesman, std::move(salesmen), m_salesmanId,
                label(m_sale ? m_sale->salesmanName : std::nullopt, "Selected Salesman"), false);
    showChoices(m_customer, std::move(customers), m_customerId,
                label(m_sale ? std::optional<QString>(m_sale->customerName) : std::nullopt,
                      "Selected Customer"),
                !isEditing());
    // Products: the inventory holder's first, with their prices and stock; likewise a line's
    // manufacturer's products.
    m_rowsEditor->setChoices(
        {DropdownChoices::fromJson(metadata.manufacturers, {"manufacturer_name", "name", "type"}),
         lineProducts(partFormProducts(metadata.products))});
    for (int index = 0; index < m_rowsEditor->lines().size(); ++index)
        showLookedUp(index);
    // A new sale proposes the server's next bill number while the field is empty, and follows it
    // (a number taken meanwhile) while the field still shows the last proposal: a number the
    // user typed or cleared stays.
    QWidget *billNo = m_rows.input(QStringLiteral("partSaleBillNo"));
    const QString shownBill = FormInputs::textOf(billNo);
    const bool proposing = m_billProposal ? shownBill == *m_billProposal : shownBill.isEmpty();
    if (!isEditing() && held && proposing) {
        FormInputs::setText(billNo, metadata.nextBillNo);
        m_billProposal = metadata.nextBillNo;
    }
    if (m_choicesFailure)
        m_choicesFailure->setFailed(sales && sales->partSaleMetadataFailed());
}

QString SalesPartFormScreen::summaryText(const QList<ItemRowEditor::Line> &lines,
                                         const std::optional<PartSaleModel> &sale) {
    // No total while a line's quantity or price is refused: it would leave that line out.
    std::optional<qint64> total = 0;
    for (const ItemRowEditor::Line &line : lines) {
        const std::optional<qint64> amount = line.amount(true);
        total = total && amount ? std::optional<qint64>(*total + *amount) : std::nullopt;
    }
    const QString figure =
        QStringLiteral("Total: ") +
        (total ? MoneyText::rupees(MoneySums::rupees(*total), 2) : ItemRowEditor::noFigure);
    // A new sale is recorded as paid in full in cash; an edit keeps the payment recorded.
    if (!sale)
        return figure + QStringLiteral(" • Recorded as paid in full, in Cash");
    return figure + QStringLiteral(" • Payment as recorded: ") + sale->paymentMode;
}

void SalesPartFormScreen::showSummary() {
    m_summary->setText(summaryText(m_rowsEditor->lines(), m_sale));
}

Json SalesPartFormScreen::body() const {
    // The values the form keeps itself, by the name of their row.
    const QHash<QString, Json> given{
        {QStringLiteral("partSaleCustomer"),
         partFormWhole(m_customerId.value_or(QString()), nullptr)},
        {QStringLiteral("partSaleSalesman"),
         partFormWhole(m_salesmanId.value_or(QString()), nullptr)},
        {QStringLiteral("partSaleBranch"), partFormWhole(m_branchId.value_or(QString()), nullptr)},
        {QStringLiteral("partSaleLines"),
         RecordFormRows<ItemRowEditor::Line>(partFormLineRows(), isEditing())
             .writeEach(m_rowsEditor->lines())},
    };
    Json body = Json::object();
    m_rows.writeInto(
        body, [&given](const FormInput<PartSaleModel> &input) { return given.value(input.name); });
    return body;
}

QCoro::Task<> SalesPartFormScreen::lookUpProducts(int index, QString manufacturerId) {
    QPointer<SalesPartFormScreen> self(this);
    QList<Json> products;
    try {
        products = co_await SalesService::instance().getProductsByManufacturer(manufacturerId);
    } catch (const std::exception &) {
        // The service answers every failure with no products.
    }
    // A closed page: nothing to show; the editor drops an answer for another manufacturer.
    if (!self)
        co_return;
    QList<ItemRowEditor::Product> listed = partFormProducts(products);
    m_lookedUp.insert(manufacturerId, listed);
    m_rowsEditor->setLineProducts(index, manufacturerId,
                                  lineProducts(std::move(listed), manufacturerId));
}

QCoro::Task<> SalesPartFormScreen::save() {
    if (m_submit->isBusy())
        co_return;
    const bool headerValid = m_form->validate();
    if (!m_rowsEditor->validate() || !headerValid)
        co_return;
    const QList<ItemRowEditor::Line> &lines = m_rowsEditor->lines();
    if (std::any_of(lines.cbegin(), lines.cend(),
                    [](const ItemRowEditor::Line &line) { return line.productId.isEmpty(); })) {
        RecordUi::showPlain(this, QStringLiteral("Please select at least one product"));
        co_return;
    }
    QPointer<SalesProvider> sales = holder();
    if (!sales)
        co_return;
    Json sent = body();
    QCoro::Task<WriteOutcome> write = isEditing()
                                          ? sales->updatePartSale(m_sale->id, std::move(sent))
                                          : sales->addPartSale(std::move(sent));
    // Everything typed stays after a failure; the user can correct it and save again.
    QCoro::Task<> saving =
        RecordFormSave::run(this, RecordFormSave::busyOf(m_submit), std::move(write),
                            {QStringLiteral("Part Sale saved successfully"),
                             QStringLiteral("Failed to save part sale")});
    co_await std::move(saving);
}
