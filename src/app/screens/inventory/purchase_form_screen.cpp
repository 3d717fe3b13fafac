#include "screens/inventory/purchase_form_screen.h"

#include "core/app_theme.h"
#include "core/utils/json.h"
#include "core/utils/money_text.h"
#include "providers/branch_provider.h"
#include "providers/inventory_provider.h"
#include "screens/inventory/inventory_form_choices.h"
#include "screens/inventory/inventory_form_save.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/field_validators.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "ui/type_ahead_field.h"
#include "widgets/item_row_editor.h"
#include "widgets/record_form_frame.h"
#include "widgets/record_list_parts.h"
#include "widgets/record_ui.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {

const QString purchaseRequiredText = QStringLiteral("Required");

AppTextField *purchaseField(const QString &name, const QString &label, QWidget *parent) {
    auto *field = new AppTextField(label, parent);
    field->setObjectName(name);
    return field;
}

// The request the server takes for an add and an edit alike, keys in this order.
Json purchaseBody(const QString &number, const QString &supplierId, const QString &branchId,
                  const QString &date, const QString &mobile, const QString &email,
                  const QString &address, const QList<ItemRowEditor::Line> &lines,
                  const QString &note) {
    Json body = Json::object();
    body["purchase_no"] = number.trimmed().toStdString();
    body["supplier_id"] = supplierId.isEmpty() ? Json(nullptr) : Json(supplierId.toStdString());
    bool whole = false;
    const qint64 branch = branchId.toLongLong(&whole);
    body["branch_id"] = branchId.isEmpty() ? Json(nullptr) : Json(whole ? branch : 0);
    body["date"] = date.toStdString();
    body["mobile"] = mobile.trimmed().toStdString();
    body["mobile_no"] = mobile.trimmed().toStdString();
    body["email"] = email.trimmed().toStdString();
    body["billing_address"] = address.trimmed().toStdString();
    double total = 0.0;
    Json items = Json::array();
    for (const ItemRowEditor::Line &line : lines) {
        total += double(line.quantity()) * line.price();
        items.push_back(Json{{"manufacturer_id", line.manufacturerId.toStdString()},
                             {"product_id", line.productId.toStdString()},
                             {"qty", line.quantity()},
                             {"price", line.price()}});
    }
    body["total_amount"] = total;
    body["items"] = std::move(items);
    const QString typed = note.trimmed();
    if (!typed.isEmpty())
        body["notes"] = Json::array({Json{{"note_text", typed.toStdString()},
                                          {"notes", typed.toStdString()},
                                          {"internal", 0},
                                          {"shared", 0}}});
    return body;
}

// An edited purchase's lines as the editor holds them: prices exactly as the server sent them.
QList<ItemRowEditor::Line> purchaseLines(const PurchaseModel &purchase) {
    QList<ItemRowEditor::Line> lines;
    for (const PurchaseItem &item : purchase.items) {
        ItemRowEditor::Line line;
        line.manufacturerId = item.productTypeId.value_or(QString());
        line.productId = item.productId;
        line.quantityText = QString::number(item.qty);
        line.priceText = MoneyText::plain(item.price);
        lines.append(line);
    }
    return lines;
}

} // namespace

PurchaseFormScreen::PurchaseFormScreen(std::optional<PurchaseModel> purchase, QWidget *parent)
    : QWidget(parent)
    , m_purchase(std::move(purchase)) {
    setObjectName(QStringLiteral("purchaseFormScreen"));
    setProperty("routeName", QStringLiteral("/purchase-add"));
    m_form = new AppForm(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new RecordFormFrame(isEditing() ? QStringLiteral("Edit Purchase")
                                              : QStringLiteral("Add Purchase"),
                                  QStringLiteral("SUBMIT"), false, this);
    layout->addWidget(m_frame);
    QWidget *card = m_frame->card();

    m_number = purchaseField(QStringLiteral("purchaseNo"), QStringLiteral("Purchase No *"), card);
    m_number->setValidator(FieldValidators::required(purchaseRequiredText));
    m_date = purchaseField(QStringLiteral("purchaseDate"), QStringLiteral("Purchase Date *"), card);
    m_date->setValidator(FieldValidators::required(purchaseRequiredText));
    m_supplier = new TypeAheadField(QStringLiteral("Supplier Name *"), card);
    m_supplier->setObjectName(QStringLiteral("purchaseSupplier"));
    m_supplier->setHint(QStringLiteral("Search Supplier..."));
    m_supplier->setMinimumQueryLength(0);
    m_supplier->setValidator([this](const QString &) -> std::optional<QString> {
        if (m_supplierId.isEmpty())
            return QStringLiteral("Select Supplier");
        return std::nullopt;
    });
    m_mobile = purchaseField(QStringLiteral("purchaseMobile"), QStringLiteral("Mobile No"), card);
    m_mobile->setInputKind(AppTextField::InputKind::Digits);
    m_mobile->setMaxLength(10);
    m_mobile->setValidator([](const QString &text) -> std::optional<QString> {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty() && trimmed.size() != 10)
            return QStringLiteral("Must be exactly 10 digits");
        return std::nullopt;
    });
    m_email = purchaseField(QStringLiteral("purchaseEmail"), QStringLiteral("Email *"), card);
    m_email->setInputKind(AppTextField::InputKind::Email);
    m_email->setValidator(FieldValidators::required(purchaseRequiredText));
    m_address =
        purchaseField(QStringLiteral("purchaseAddress"), QStringLiteral("Billing Address *"), card);
    m_address->setValidator(FieldValidators::required(purchaseRequiredText));
    m_branch = new AppDropdown(QStringLiteral("Branch *"), card);
    m_branch->setObjectName(QStringLiteral("purchaseBranch"));
    m_branch->setHint(QStringLiteral("Select Branch"));
    m_branch->setValidator(FieldValidators::required(purchaseRequiredText));
    for (Validatable *field : std::initializer_list<Validatable *>{
             m_number, m_date, m_supplier, m_mobile, m_email, m_address, m_branch})
        m_form->addField(field);
    m_frame->addInputs(m_number, m_date);
    m_frame->addInputs(m_supplier, m_mobile);
    m_frame->addInputs(m_email, m_address);
    m_frame->addInputs(m_branch);
    m_branchFailure = InventoryFormChoices::branchFailureLine(m_branch, &m_branches);

    m_items = InventoryFormChoices::placeItemLines(m_frame, QStringLiteral("PURCHASE DETAILS"),
                                                   ItemRowEditor::Options(), true);
    m_notes = InventoryFormChoices::placeNotes(m_frame, QStringLiteral("purchaseNotes"));
    m_frame->addButtons();
    m_frame->setCardMaximumWidth(1200);
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });
    connect(m_frame, &RecordFormFrame::closeRequested, this, [this] { Navigator::popFrom(this); });

    connect(m_supplier, &TypeAheadField::suggestionSelected, this,
            [this](const DropdownItem &item) { chooseSupplier(item.value); });
    // Typing forgets the chosen supplier; the contact fields keep their text.
    connect(m_supplier->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &) { m_supplierId.clear(); });
    m_supplier->setSuggestionsCallback([this](const QString &typed) {
        QList<DropdownItem> options;
        if (!m_inventory)
            return options;
        const QString query = typed.toLower();
        for (const SupplierModel &supplier : m_inventory->suppliers())
            if (query.isEmpty() || supplier.companyName.toLower().contains(query))
                options.append({supplier.id, supplier.companyName});
        return options;
    });
    connect(m_branch, &AppDropdown::valueChanged, this, [this](std::optional<QString> id) {
        m_heldBranch.touched = true;
        m_branchId = id.value_or(QString());
    });

    if (m_purchase) {
        m_number->setText(m_purchase->purchaseNo);
        m_date->setText(m_purchase->date);
        m_mobile->setText(m_purchase->mobile.value_or(QString()));
        m_email->setText(m_purchase->email.value_or(QString()));
        m_address->setText(m_purchase->address.value_or(QString()));
        m_supplierId = m_purchase->supplierId;
        m_supplier->setText(m_purchase->supplierName);
        if (m_purchase->branchId)
            m_branchId = QString::number(*m_purchase->branchId);
        m_heldBranch = InventoryFormChoices::heldBranch(m_purchase->branchId);
        m_items->setLines(purchaseLines(*m_purchase));
    } else {
        m_number->setText(InventoryFormChoices::clockNumber(QStringLiteral("P"),
                                                            QDateTime::currentMSecsSinceEpoch()));
        m_date->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    }
    m_branch->setValue(m_branchId.isEmpty() ? std::nullopt : std::optional<QString>(m_branchId));
    QTimer::singleShot(0, this, &PurchaseFormScreen::afterFirstFrame);
}

PurchaseFormScreen::~PurchaseFormScreen() = default;

InventoryProvider *PurchaseFormScreen::inventory() {
    return RecordListParts::followHolder(this, m_inventory, &PurchaseFormScreen::refreshChoices);
}

BranchProvider *PurchaseFormScreen::branchHolder() {
    return RecordListParts::followHolder(this, m_branches, &PurchaseFormScreen::refreshChoices);
}

void PurchaseFormScreen::refreshChoices() {
    InventoryFormChoices::showBranchesAndItems(m_branch, m_branchId, m_branches, m_items,
                                               m_inventory, m_heldBranch, m_branchFailure);
    // A chosen supplier shows its name once the suppliers are there.
    if (m_inventory && !m_supplierId.isEmpty() && m_supplier->text().isEmpty())
        for (const SupplierModel &supplier : m_inventory->suppliers())
            if (supplier.id == m_supplierId)
                m_supplier->setText(supplier.companyName);
}

void PurchaseFormScreen::afterFirstFrame() {
    InventoryProvider *held = inventory();
    BranchProvider *branches = branchHolder();
    refreshChoices();
    if (held) {
        held->fetchMetadata();
        held->fetchProducts();
        held->fetchSuppliers();
    }
    if (branches)
        branches->fetchBranches();
}

void PurchaseFormScreen::chooseSupplier(const QString &id) {
    m_supplierId = id;
    if (!m_inventory)
        return;
    for (const SupplierModel &supplier : m_inventory->suppliers()) {
        if (supplier.id != id)
            continue;
        m_mobile->setText(supplier.mobile);
        m_email->setText(supplier.email);
        m_address->setText(supplier.address);
        return;
    }
}

Json PurchaseFormScreen::body() const {
    return purchaseBody(m_number->text(), m_supplierId, m_branchId, m_date->text(),
                        m_mobile->text(), m_email->text(), m_address->text(), m_items->lines(),
                        m_notes->text());
}

// Every field and every item line shows its message; nothing is sent while one fails. A refusal
// says the server's message, else "Failed to save purchase".
QCoro::Task<> PurchaseFormScreen::save() {
    return InventoryFormSave::save(
        this, m_frame, m_form, m_items, inventory(),
        [this](InventoryProvider &inventory) {
            Json sent = body();
            return isEditing() ? inventory.updatePurchase(m_purchase->id, std::move(sent))
                               : inventory.addPurchase(std::move(sent));
        },
        InventoryFormSave::textsOf(QStringLiteral("Purchase"), isEditing()), false);
}
