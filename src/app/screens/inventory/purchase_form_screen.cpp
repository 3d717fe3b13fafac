/*
 * Builds the form for a new or an existing purchase and turns what it holds into one request.
 * Tables of rows tie an input's name to its checks, its model member and its request key; the
 * constructor creates or adopts the widgets under those names, and body() writes the request
 * through the same tables. The supplier and branch are sent from ids kept beside the visible
 * fields, so each handler that changes a field must keep its id in step. The data holders are
 * looked up after construction, and refreshChoices() brings the lists up to date from them. save()
 * hands the checks and the sending to InventoryFormSave.
 */
#include "screens/inventory/purchase_form_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/json.h"
#include "core/utils/money_sums.h"
#include "core/utils/money_text.h"
#include "providers/branch_provider.h"
#include "providers/inventory_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/item_row_editor.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_rows.h"
#include "records/lists/record_list_parts.h"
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

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {

// Shared by the text rows and the branch dropdown, so both give the same message for an empty
// field.
const QString purchaseRequiredText = QStringLiteral("Required");

// A purchase's inputs in the order its request sends them, for an add and an edit alike; the
// form lays them out itself. The supplier and the branch go as the ids the form holds (null for
// none, the branch a whole number), the date as typed, the total, the lines and the note as the
// form gives them (no notes while none is typed).
QList<FormRow<PurchaseModel>> purchaseRows() {
    using Row = FormRow<PurchaseModel>;
    using Input = FormInput<PurchaseModel>;
    using P = PurchaseModel;
    const auto text = [](const char *name, const char *label) {
        return Input::text(QString::fromLatin1(name), QString::fromLatin1(label));
    };
    // Makes a row whose value the form supplies at sending time. The first name must also be a key
    // of the `given` table in body(); a name missing there would send a default Json value.
    const auto given = [](const char *name, const char *key) {
        return Row::placedByForm(Input::kept(QString::fromLatin1(name)).sentByForm(key));
    };
    return {
        Row::placedByForm(text("purchaseNo", "Purchase No *")
                              .required(purchaseRequiredText)
                              .member(&P::purchaseNo)
                              .sentAsText("purchase_no")),
        given("purchaseSupplier", "supplier_id"),
        given("purchaseBranch", "branch_id"),
        Row::placedByForm(
            text("purchaseDate", "Purchase Date *")
                .required(purchaseRequiredText)
                .member(&P::date)
                .sentAs("date", [](const QString &date) { return Json(date.toStdString()); })),
        Row::placedByForm(text("purchaseMobile", "Mobile No")
                              .withKeys(FormInputInfo::Keys::Digits)
                              .limitedTo(10)
                              .checkedBy([](const QString &typed) -> std::optional<QString> {
                                  // An empty number passes, as the field is optional; otherwise
                                  // the trimmed text must have 10 characters. "98765" is refused
                                  // with 5. Just the length is tested here, while the kind of
                                  // character is left to the Digits setting above.
                                  const QString trimmed = typed.trimmed();
                                  if (!trimmed.isEmpty() && trimmed.size() != 10)
                                      return QStringLiteral("Must be exactly 10 digits");
                                  return std::nullopt;
                              })
                              .member(&P::mobile)
                              .sentAsText("mobile")
                              .alsoSentAs("mobile_no")),
        Row::placedByForm(text("purchaseEmail", "Email *")
                              .withKeys(FormInputInfo::Keys::Email)
                              .required(purchaseRequiredText)
                              .member(&P::email)
                              .sentAsText("email")),
        Row::placedByForm(text("purchaseAddress", "Billing Address *")
                              .required(purchaseRequiredText)
                              .member(&P::address)
                              .sentAsText("billing_address")),
        given("purchaseTotal", "total_amount"),
        given("purchaseItems", "items"),
        Row::placedByForm(
            Input::kept(QStringLiteral("purchaseNoteList")).sentByForm("notes").unlessEmpty()),
    };
}

// The typed note as the one entry of `notes`: its text under both keys the server reads, neither
// internal nor shared; no entry while nothing is typed.
QList<FormRow<PurchaseModel>> purchaseNoteRows() {
    using Row = FormRow<PurchaseModel>;
    using Input = FormInput<PurchaseModel>;
    // Ignores the input's text and gives 0, whatever the kept input holds.
    const auto never = [](const QString &) { return Json(0); };
    // unlessEmpty matters beyond this entry: body() takes a missing "note_text" to mean that
    // nothing was typed. The two flags carry no such condition, so an entry that is merely
    // non-empty would prove nothing.
    return {
        Row::placedByForm(Input::custom(QStringLiteral("purchaseNotes"), QString())
                              .sentAsText("note_text")
                              .alsoSentAs("notes")
                              .unlessEmpty()),
        Row::placedByForm(Input::kept(QStringLiteral("noteInternal")).sentAs("internal", never)),
        Row::placedByForm(Input::kept(QStringLiteral("noteShared")).sentAs("shared", never)),
    };
}

// An item line as the server takes it.
QList<FormRow<ItemRowEditor::Line>> purchaseLineRows() {
    using Row = FormRow<ItemRowEditor::Line>;
    using L = ItemRowEditor::Line;
    // The ids go out as text. One that is not set is sent as an empty string, unlike the supplier
    // in body(), which becomes null.
    return {
        Row::keptFrom("manufacturer_id",
                      [](const L &line) { return Json(line.manufacturerId.toStdString()); }),
        Row::keptFrom("product_id",
                      [](const L &line) { return Json(line.productId.toStdString()); }),
        Row::keptFrom("qty", [](const L &line) { return Json(line.quantity()); }),
        Row::keptFrom("price", [](const L &line) { return Json(line.price()); }),
    };
}

// An edited purchase's lines as the editor holds them: prices exactly as the server sent them.
QList<ItemRowEditor::Line> purchaseLines(const PurchaseModel &purchase) {
    // The editor works on texts, so quantity and price are turned into text here. The
    // manufacturer's id comes from the item's productTypeId, and an absent one leaves it empty.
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

// m_rows is told whether this is an edit by asking m_purchase, so m_purchase must stay declared
// before m_rows in the header: members are initialised in that order. The parameter has been moved
// from by then, and the body reads the member alone.
PurchaseFormScreen::PurchaseFormScreen(std::optional<PurchaseModel> purchase, QWidget *parent)
    : QWidget(parent)
    , m_purchase(std::move(purchase))
    , m_rows(purchaseRows(), m_purchase.has_value()) {
    setObjectName(QStringLiteral("purchaseFormScreen"));
    setProperty("routeName", Routes::purchaseAdd);
    m_form = new AppForm(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new RecordFormFrame(isEditing() ? QStringLiteral("Edit Purchase")
                                              : QStringLiteral("Add Purchase"),
                                  QStringLiteral("SUBMIT"), false, this);
    layout->addWidget(m_frame);
    QWidget *card = m_frame->card();

    // The name must be one of purchaseRows(). The cast gives null when the built widget is not an
    // AppTextField, and the code below uses the result without a test.
    const auto textInput = [this, card](const char *name) {
        return qobject_cast<AppTextField *>(m_rows.build(QString::fromLatin1(name), card));
    };
    m_number = textInput("purchaseNo");
    m_date = textInput("purchaseDate");
    m_supplier = new TypeAheadField(QStringLiteral("Supplier Name *"), card);
    m_supplier->setObjectName(QStringLiteral("purchaseSupplier"));
    m_supplier->setHint(QStringLiteral("Search Supplier..."));
    // Zero lets the suggestions open before anything is typed; the callback below answers an empty
    // query with all suppliers.
    m_supplier->setMinimumQueryLength(0);
    // The check looks at the chosen id, not at the text. A supplier's full name typed by hand
    // still fails until a suggestion is picked.
    m_supplier->setValidator([this](const QString &) -> std::optional<QString> {
        if (m_supplierId.isEmpty())
            return QStringLiteral("Select Supplier");
        return std::nullopt;
    });
    m_mobile = textInput("purchaseMobile");
    m_email = textInput("purchaseEmail");
    m_address = textInput("purchaseAddress");
    m_branch = new AppDropdown(QStringLiteral("Branch *"), card);
    m_branch->setObjectName(QStringLiteral("purchaseBranch"));
    m_branch->setHint(QStringLiteral("Select Branch"));
    m_branch->setValidator(FieldValidators::required(purchaseRequiredText));
    // The fields are of different classes, so the list names their common base explicitly.
    for (Validatable *field : std::initializer_list<Validatable *>{
             m_number, m_date, m_supplier, m_mobile, m_email, m_address, m_branch})
        m_form->addField(field);
    m_frame->addInputs(m_number, m_date);
    m_frame->addInputs(m_supplier, m_mobile);
    m_frame->addInputs(m_email, m_address);
    m_frame->addInputs(m_branch);
    // These two widgets are made by hand, so they are tied to their rows by object name. The names
    // set above must equal the row names in purchaseRows().
    m_rows.adopt(m_supplier->objectName(), m_supplier);
    m_rows.adopt(m_branch->objectName(), m_branch);
    // The address of m_branches is passed, not its value, because the pointer is still null here
    // and is set later through branchHolder().
    m_branchFailure = InventoryFormChoices::branchFailureLine(m_branch, &m_branches);

    m_items = InventoryFormChoices::placeItemLines(m_frame, QStringLiteral("PURCHASE DETAILS"),
                                                   ItemRowEditor::Options(), true);
    // This name belongs to purchaseNoteRows(), not to m_rows, so filling the form from a purchase
    // leaves the field empty.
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
    // The holder is read at each call, so the list follows whatever suppliers it has by then.
    // Before it is known, or after it is gone, there are no suggestions. A match is any part of
    // the company name, regardless of case.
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
    // m_branchId mirrors the dropdown and is what body() sends; clearing the choice leaves it
    // empty.
    connect(m_branch, &AppDropdown::valueChanged, this, [this](std::optional<QString> id) {
        m_heldBranch.touched = true;
        m_branchId = id.value_or(QString());
    });

    // An edit takes its fields from the purchase, a new form gets a proposed number and today's
    // date. The supplier, the branch and the lines are set by hand because their rows carry no
    // model member to fill from. Branch 7 is held as the text "7" and becomes a number again in
    // body().
    if (m_purchase) {
        m_rows.fill(*m_purchase);
        m_supplierId = m_purchase->supplierId;
        m_supplier->setText(m_purchase->supplierName);
        if (m_purchase->branchId)
            m_branchId = QString::number(*m_purchase->branchId);
        m_heldBranch = InventoryFormChoices::heldBranch(m_purchase->branchId);
        m_items->setLines(purchaseLines(*m_purchase));
    } else {
        // The proposed number is made from the current time in milliseconds and the letter P; it
        // is ordinary text in the field.
        m_number->setText(InventoryFormChoices::clockNumber(QStringLiteral("P"),
                                                            QDateTime::currentMSecsSinceEpoch()));
        m_date->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    }
    // An empty id has to become nullopt, which means no choice, rather than a choice whose value
    // is an empty text.
    m_branch->setValue(m_branchId.isEmpty() ? std::nullopt : std::optional<QString>(m_branchId));
    // A zero timer fires once control is back in the event loop, so the lookups and loads start
    // after the constructor is done. With the form as its context, it does not fire if the form is
    // destroyed first.
    QTimer::singleShot(0, this, &PurchaseFormScreen::afterFirstFrame);
}

PurchaseFormScreen::~PurchaseFormScreen() = default;

// Hands over the pointer to set together with the method that redraws the choices. No other method
// of the form sets m_inventory, so the rest must expect null until this has run.
InventoryProvider *PurchaseFormScreen::inventory() {
    return RecordListParts::followHolder(this, m_inventory, &PurchaseFormScreen::refreshChoices);
}

BranchProvider *PurchaseFormScreen::branchHolder() {
    return RecordListParts::followHolder(this, m_branches, &PurchaseFormScreen::refreshChoices);
}

// Either holder may still be null here. The supplier's name is written only into an empty field
// with an id held, so a refresh does not replace what the user has typed.
void PurchaseFormScreen::refreshChoices() {
    InventoryFormChoices::showBranchesAndItems(m_branch, m_branchId, m_branches, m_items,
                                               m_inventory, m_heldBranch, m_branchFailure);
    // A chosen supplier shows its name once the suppliers are there.
    if (m_inventory && !m_supplierId.isEmpty() && m_supplier->text().isEmpty())
        for (const SupplierModel &supplier : m_inventory->suppliers())
            if (supplier.id == m_supplierId)
                m_supplier->setText(supplier.companyName);
}

// The order matters: the holders are looked up first, then whatever they already have is shown,
// and only then are fresh loads asked for. A holder that is not found just skips its loads.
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

// The id is stored before the holder is tested, so the choice stands even without one; the contact
// fields then stay as they are. When the supplier is found, its mobile, e-mail and address replace
// the old texts, even with empty ones.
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

// Reads the form as it stands and checks nothing, so it can be called on an incomplete form.
Json PurchaseFormScreen::body() const {
    const QList<ItemRowEditor::Line> &lines = m_items->lines();
    // The line amounts are added as whole paise and turned into rupees once at the end, so no
    // floating-point error builds up. Lines of 1050 and 2025 paise give 3075, sent as 30.75.
    qint64 paise = 0;
    for (const ItemRowEditor::Line &line : lines)
        paise += MoneySums::lineAmount(double(line.quantity()), line.price());
    const double total = MoneySums::rupees(paise);
    // These rows exist just for this call. They borrow the notes field by name and write the typed
    // text into a separate object, which becomes the single entry of the notes array.
    RecordFormRows<PurchaseModel> note(purchaseNoteRows(), isEditing());
    note.adopt(QStringLiteral("purchaseNotes"), m_notes);
    Json entry = Json::object();
    note.writeInto(entry);
    bool whole = false;
    // The id is held as text but sent as a number. "12" gives 12, a text that is no whole number
    // gives 0, and an empty id is sent as null further down.
    const qint64 branch = m_branchId.toLongLong(&whole);
    // The values the form keeps itself, by the name of their row.
    const QHash<QString, Json> given{
        {QStringLiteral("purchaseSupplier"),
         m_supplierId.isEmpty() ? Json(nullptr) : Json(m_supplierId.toStdString())},
        {QStringLiteral("purchaseBranch"),
         m_branchId.isEmpty() ? Json(nullptr) : Json(whole ? branch : 0)},
        {QStringLiteral("purchaseTotal"), total},
        {QStringLiteral("purchaseItems"),
         RecordFormRows<ItemRowEditor::Line>(purchaseLineRows(), false).writeEach(lines)},
        {QStringLiteral("purchaseNoteList"),
         entry.contains("note_text") ? Json::array({entry}) : Json::array()},
    };
    Json sent = Json::object();
    // The rows decide keys and order; the lambda supplies the values they leave to the form,
    // looked up by input name. An empty note list is dropped by its row's unlessEmpty.
    m_rows.writeInto(
        sent, [&given](const FormInput<PurchaseModel> &input) { return given.value(input.name); });
    return sent;
}

// Every field and every item line shows its message; nothing is sent while one fails. A refusal
// says the server's message, else "Failed to save purchase".
QCoro::Task<> PurchaseFormScreen::save() {
    // body() is called inside the lambda, so the request is built when the helper asks for it, not
    // when save() starts. m_purchase is dereferenced on the editing branch alone, where it is
    // known to hold a value. inventory() is asked again here in place of relying on the earlier
    // lookup.
    return InventoryFormSave::save(
        this, m_frame, m_form, m_items, inventory(),
        [this](InventoryProvider &inventory) {
            Json sent = body();
            return isEditing() ? inventory.updatePurchase(m_purchase->id, std::move(sent))
                               : inventory.addPurchase(std::move(sent));
        },
        InventoryFormSave::textsOf(QStringLiteral("Purchase"), isEditing()), false);
}
