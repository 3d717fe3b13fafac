/*
 * Builds the form that adds or edits a product, keeps its choices in step with the providers and
 * turns the inputs into one request. The typed inputs are described once in productRows, while the
 * chosen ids, ticked taxes, note and picture are held by the screen and handed over by fieldsMap
 * and files. The constructor builds and fills the inputs before it connects the price calculation
 * and looks for the providers. Later inventory and branch changes go through refreshChoices, which
 * ends in refreshTaxes. Cost, discount, margin and tax ticks lead to recalculate, and save chooses
 * between adding and updating.
 */
#include "screens/inventory/product_form_screen.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "core/utils/money_sums.h"
#include "models/tax_rate_model.h"
#include "providers/account_provider.h"
#include "providers/branch_provider.h"
#include "providers/inventory_provider.h"
#include "records/common/elided_label.h"
#include "records/common/record_ui.h"
#include "records/forms/choice_load_failure.h"
#include "records/forms/record_form_frame.h"
#include "screens/inventory/inventory_form_save.h"
#include "screens/inventory/product_catalogue_dialog.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/field_validators.h"
#include "ui/leading_icon.h"
#include "ui/navigator.h"
#include "ui/network_image_loader.h"
#include "ui/network_image_view.h"
#include "ui/providers.h"
#include "widgets/attached_note_rows.h"
#include "widgets/followed_choices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {

// Shared by the typed inputs and the dropdowns, so a missing value reads the same in both.
const QString kProductRequired = QStringLiteral("Required");

// A missing value leaves the input empty while a stored zero shows as "0.0", so the user can tell
// the two apart.
QString productPriceText(const std::optional<double> &value) {
    return value ? ProductFormScreen::decimalText(*value) : QString();
}

// The product's plain inputs; the form places them two to a line with its own choices.
QList<FormRow<ProductModel>> productRows() {
    using Row = FormRow<ProductModel>;
    using Input = FormInput<ProductModel>;
    using P = ProductModel;
    // The labels are read as UTF-8 because some hold the rupee sign; the names are plain ASCII.
    const auto text = [](const char *name, const char *label) {
        return Input::text(QString::fromLatin1(name), QString::fromUtf8(label));
    };
    // The first name in each row is the key the rest of the screen uses to build, read and set the
    // input. A renamed row must also change in buildInputs, in the lookups by name and, for a
    // choice, in the dropdown's object name. Rows marked sentByForm get their value from the
    // callback in fieldsMap.
    return {
        Row::placedByForm(text("field_product_no", "Product Number *")
                              .required(kProductRequired)
                              .member(&P::productNo)
                              .sentAsText("product_no")
                              .alsoSentAs("p_no")),
        Row::placedByForm(text("field_purchase_date", "Purchase Date *")
                              .required(kProductRequired)
                              .withHint(QStringLiteral("yyyy-MM-dd"))
                              .sentAsText("purchase_date")
                              .alsoSentAs("p_date")),
        Row::placedByForm(text("field_name", "Name *")
                              .withHint(QStringLiteral("Enter Product Name"))
                              .required(kProductRequired)
                              .member(&P::name)
                              .sentAsText("name")),
        // The choices' ids, given by the dropdowns of the same names (`choiceSent`).
        Row::placedByForm(Input::kept(QStringLiteral("field_branch")).sentByForm("branch_id")),
        Row::placedByForm(Input::kept(QStringLiteral("field_product_type"))
                              .sentByForm("product_type_id")
                              .alsoSentAs("p_type")),
        Row::placedByForm(text("field_warranty", "Warranty")
                              .withHint(QStringLiteral("Enter Product Warranty"))
                              .member(&P::warranty)
                              .sentAsText("warranty")),
        Row::placedByForm(
            Input::kept(QStringLiteral("field_unit")).sentByForm("unit_id").alsoSentAs("unit")),
        Row::placedByForm(Input::kept(QStringLiteral("field_supplier"))
                              .sentByForm("supplier_id")
                              .alsoSentAs("sup_id")),
        Row::placedByForm(
            Input::kept(QStringLiteral("field_color")).sentByForm("color_id").alsoSentAs("color")),
        Row::placedByForm(
            text("field_price", "Product Cost (₹) *")
                .withHint(QStringLiteral("Enter Product Cost"))
                .required(kProductRequired)
                .checkedBy(FieldValidators::amount(FieldValidators::Zero::Allowed))
                .shownAs([](const P &p) { return ProductFormScreen::decimalText(p.purchasePrice); })
                .sentAsText("price")),
        Row::placedByForm(text("field_discount", "Discount (%)")
                              .shownAs([](const P &p) { return productPriceText(p.discount); })
                              .sentAsText("discount")
                              .alsoSentAs("Discount")),
        Row::placedByForm(text("field_margin", "Markup Margin (%)")
                              .withHint(QStringLiteral("Enter Product Margin (ex: 10.5%)"))
                              .shownAs([](const P &p) { return productPriceText(p.margin); })
                              .sentAsText("markup_margin")
                              .alsoSentAs("margin")),
        Row::placedByForm(
            text("field_selling_price", "Selling Price")
                .checkedBy(FieldValidators::amount(FieldValidators::Zero::Allowed))
                .shownAs([](const P &p) { return ProductFormScreen::decimalText(p.salePrice); })
                .sentAsText("selling_price")
                .alsoSentAs("sellingprice")),
        Row::placedByForm(
            Input::multiLine(QStringLiteral("field_notes"), QStringLiteral("Notes"), 3)),
        // The ticked tax rates' ids and the note, given by the form, as the fields `Tax[0]`, ...
        // and `notes[0][note_text]`, ...
        Row::placedByForm(
            Input::kept(QStringLiteral("taxIds")).sentByForm("Tax").bracketed().unlessEmpty()),
        Row::placedByForm(Input::kept(QStringLiteral("attachedNote"))
                              .sentByForm("notes")
                              .bracketed()
                              .unlessEmpty()),
    };
}

// Text that is not a number counts as 0, so an empty margin or discount leaves the price as it is.
// " 12.5 " gives 12.5, while "" and "12a" give 0.
double productNumberOf(const QString &text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

// The form in which names are compared: " Acme " and "ACME" match, but spaces inside a name still
// count.
QString folded(const QString &text) {
    return text.trimmed().toLower();
}

// A choice as the edited product holds it: its id and the name it gives it.
HeldChoice productHeld(const std::optional<qint64> &id, const QString &name) {
    // Without an id only the name is set. That is the case matchCatalogues later tries to settle
    // by looking the name up.
    HeldChoice held;
    if (id)
        held.value = QString::number(*id);
    held.name = name;
    return held;
}

// The caption for a group of controls, such as a dropdown with its button, the tax boxes or the
// picture.
QLabel *productCaption(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("fieldLabel"));
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @label;")));
    return label;
}

} // namespace

// Members are initialised in the order of their declaration, so m_product has to be declared
// before m_rows, whose setup asks whether a product is held.
ProductFormScreen::ProductFormScreen(std::optional<ProductModel> product, QWidget *parent)
    : QWidget(parent)
    , m_product(std::move(product))
    , m_rows(productRows(), m_product.has_value()) {
    setObjectName(QStringLiteral("productFormScreen"));
    if (m_product) {
        const ProductModel &p = *m_product;
        // Any of these ids may be missing. They stay empty here, and matchCatalogues fills in
        // those it can find by name.
        m_branchId = p.branchId;
        m_typeId = p.productTypeId;
        m_unitId = p.unitId;
        m_supplierId = p.supplierId;
        m_colorId = p.colorId;
        // A branch with an id but no name is still shown: id 7 becomes "Branch #7". Without
        // either, the name is empty.
        m_heldBranch = productHeld(
            p.branchId, p.branchName.value_or(p.branchId ? QStringLiteral("Branch #") +
                                                               QString::number(*p.branchId)
                                                         : QString()));
        m_heldType = productHeld(p.productTypeId, p.category);
        m_heldUnit = productHeld(p.unitId, p.unit);
        // The manufacturer stands in for a missing supplier name, and matchCatalogues looks for
        // the supplier under the same text.
        m_heldSupplier = productHeld(p.supplierId, p.supplierName.value_or(p.manufacturer));
        m_heldColor = productHeld(p.colorId, p.colorName.value_or(QString()));
        m_taxIds = m_product->taxIds.value_or(QStringList());
        m_storedImage = m_product->image.value_or(QString()).trimmed();
    }

    // The order of these steps matters: the inputs are placed in the frame's card and registered
    // with the form, and the failure lines attach to dropdowns that buildInputs has made.
    m_form = new AppForm(this);
    m_frame = RecordFormFrame::fill(this, isEditing() ? QStringLiteral("Edit Product")
                                                      : QStringLiteral("Add Product"));
    m_frame->setCardMaximumWidth(1200);
    buildInputs();
    m_frame->addButtons();
    attachFailureLines();
    // The returned task is dropped on purpose; a QCoro task starts when it is called and runs on
    // without being awaited.
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });

    // The starting values: the edited product's, or a number from the clock and today's date.
    if (m_product) {
        m_rows.fill(*m_product);
    } else {
        // The time in milliseconds has 13 digits. Dropping the first five leaves the fast-changing
        // eight: 1234567890123 gives "PR67890123".
        const QString now = QString::number(QDateTime::currentMSecsSinceEpoch());
        FormInputs::setText(m_rows.input(QStringLiteral("field_product_no")),
                            QStringLiteral("PR") + now.mid(5));
    }
    // An edited product without a date also opens with today's, so the required date is filled in
    // either way.
    const QString date = m_product && m_product->productDate && !m_product->productDate->isEmpty()
                             ? *m_product->productDate
                             : QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    FormInputs::setText(m_rows.input(QStringLiteral("field_purchase_date")), date);

    // The price follows its inputs from now on, not for the values the form opens with.
    for (const char *name : {"field_price", "field_discount", "field_margin"})
        if (auto *field = m_rows.inputAs<AppTextField>(QString::fromLatin1(name)))
            connect(field, &AppTextField::textChanged, this, [this] { recalculate(); });
    updateImage();
    // The providers can be out of reach while the screen is not yet placed in a window. This first
    // try covers the case where they are there already; showEvent and afterFirstFrame try again.
    findHolders();
    refreshChoices();
    // A zero timer runs once control is back in the event loop, after the caller has had the
    // chance to place the screen. With the screen as its receiver, it does not fire if the screen
    // is gone by then.
    QTimer::singleShot(0, this, &ProductFormScreen::afterFirstFrame);
}

ProductFormScreen::~ProductFormScreen() = default;

// ---- Building -----------------------------------------------------------------------------------

AppDropdown *ProductFormScreen::choiceDropdown(const QString &label, const QString &name,
                                               bool required, std::optional<qint64> *state,
                                               HeldChoice *held, QWidget *parent) {
    // The handler keeps the pointers to the state and the held choice, so both must live as long
    // as the connection. The callers pass members of this screen.
    auto *dropdown = new AppDropdown(label, parent);
    dropdown->setObjectName(name);
    dropdown->setHint(QStringLiteral("-- Select --"));
    connect(dropdown, &AppDropdown::valueChanged, this,
            [state, held](std::optional<QString> value) {
                held->touched = true;
                bool ok = false;
                // Option values are ids in decimal. "7" gives 7; no value, or text that is not a
                // whole number, clears the state instead of storing 0.
                const qint64 id = value ? value->toLongLong(&ok) : 0;
                *state = ok ? std::optional<qint64>(id) : std::nullopt;
            });
    if (required)
        // A choice counts only while an option shows it.
        dropdown->setValidator([dropdown](const QString &) -> std::optional<QString> {
            return dropdown->value() ? std::nullopt : std::optional<QString>(kProductRequired);
        });
    // Registers the dropdown with the form that save() hands on, next to the typed inputs.
    m_form->addField(dropdown);
    return dropdown;
}

// Takes the label off the dropdown and returns a box with the caption above the dropdown and its
// button. The catalogue comes as a function and is called on each click, so the dialog gets a
// fresh description every time.
QWidget *ProductFormScreen::catalogueRow(AppDropdown *dropdown, const QString &buttonName,
                                         ProductCatalogue (*catalogue)(), QWidget *parent) {
    // The label goes over the dropdown and its button, so that the button stays level with the
    // dropdown's box when a check's text shows under it.
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(productCaption(dropdown->label(), box));
    // The label must be read before the next line clears it. As the accessible name it still tells
    // screen readers what the dropdown is for.
    dropdown->setAccessibleName(dropdown->label());
    dropdown->setLabel(QString());
    // Long names do not widen the column; the open list shows them whole.
    dropdown->comboBox()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dropdown->comboBox()->setMinimumContentsLength(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(dropdown, 1);
    auto *button = new QPushButton(QStringLiteral("Add/Remove"), box);
    button->setObjectName(buttonName);
    button->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(button, AppTheme::ButtonStyle::Primary);
    // Takes the height of the dropdown's box, so that the two look level side by side.
    button->setFixedHeight(dropdown->comboBox()->sizeHint().height());
    connect(button, &QPushButton::clicked, this,
            [this, catalogue] { ProductCatalogueDialog::open(this, catalogue()); });
    row->addWidget(button, 0, Qt::AlignTop);
    column->addLayout(row);
    return box;
}

// The order of the addInputs calls is the order of the form's lines. The typed inputs come from
// m_rows by name, and each dropdown is given the addresses of the id and the held choice it works
// on.
void ProductFormScreen::buildInputs() {
    QWidget *card = m_frame->card();
    const auto plain = [this, card](const char *name) {
        return m_rows.build(QString::fromLatin1(name), card, m_form);
    };
    QWidget *number = plain("field_product_no");
    QWidget *date = plain("field_purchase_date");
    m_frame->addInputs(number, date);

    QWidget *name = plain("field_name");
    m_branch = choiceDropdown(QStringLiteral("Branch *"), QStringLiteral("field_branch"), true,
                              &m_branchId, &m_heldBranch, card);
    m_frame->addInputs(name, m_branch);

    // The choice labelled as the manufacturer is the product type throughout: its options are the
    // metadata's productTypes, its held name is the product's category, and it is sent as
    // product_type_id.
    m_type =
        choiceDropdown(QStringLiteral("Manufacturer Name *"), QStringLiteral("field_product_type"),
                       true, &m_typeId, &m_heldType, card);
    QWidget *warranty = plain("field_warranty");
    m_frame->addInputs(catalogueRow(m_type, QStringLiteral("addManufacturerButton"),
                                    &ProductCatalogue::manufacturers, card),
                       warranty);

    m_unit = choiceDropdown(QStringLiteral("Unit Of Measurement *"), QStringLiteral("field_unit"),
                            true, &m_unitId, &m_heldUnit, card);
    m_supplier = choiceDropdown(QStringLiteral("Suppliers *"), QStringLiteral("field_supplier"),
                                true, &m_supplierId, &m_heldSupplier, card);
    m_frame->addInputs(
        catalogueRow(m_unit, QStringLiteral("addUnitButton"), &ProductCatalogue::units, card),
        m_supplier);

    // The one choice that may stay empty, so it gets no validator.
    m_color = choiceDropdown(QStringLiteral("Color Name"), QStringLiteral("field_color"), false,
                             &m_colorId, &m_heldColor, card);
    QWidget *cost = plain("field_price");
    m_frame->addInputs(
        catalogueRow(m_color, QStringLiteral("addColorButton"), &ProductCatalogue::colors, card),
        cost);

    QWidget *discount = plain("field_discount");
    QWidget *margin = plain("field_margin");
    m_frame->addInputs(discount, margin);

    m_taxBox = new QWidget(card);
    auto *taxColumn = new QVBoxLayout(m_taxBox);
    taxColumn->setContentsMargins(0, 0, 0, 0);
    taxColumn->setSpacing(6);
    taxColumn->addWidget(productCaption(QStringLiteral("Tax"), m_taxBox));
    // The tick boxes have a layout of their own, which refreshTaxes empties and fills again
    // without touching the caption above it.
    m_taxList = new QVBoxLayout;
    m_taxList->setSpacing(4);
    taxColumn->addLayout(m_taxList);
    QWidget *selling = plain("field_selling_price");
    m_frame->addInputs(m_taxBox, selling);

    // The picture: the button, the file's name and a 60-pixel preview.
    auto *image = new QWidget(card);
    auto *imageColumn = new QVBoxLayout(image);
    imageColumn->setContentsMargins(0, 0, 0, 0);
    imageColumn->setSpacing(6);
    imageColumn->addWidget(productCaption(QStringLiteral("Image"), image));
    auto *imageRow = new QHBoxLayout;
    imageRow->setSpacing(10);
    auto *choose = new QPushButton(QStringLiteral("Choose File"), image);
    choose->setObjectName(QStringLiteral("chooseFileButton"));
    LeadingIcon::set(choose, QStringLiteral("upload"), AppTheme::primary, 16);
    choose->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(choose, AppTheme::ButtonStyle::Outlined);
    connect(choose, &QPushButton::clicked, this, [this] { pickImage(); });
    imageRow->addWidget(choose);
    m_fileStatus = new ElidedLabel(QString(), image);
    m_fileStatus->setObjectName(QStringLiteral("fileStatus"));
    m_fileStatus->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    imageRow->addWidget(m_fileStatus, 1);
    imageColumn->addLayout(imageRow);
    m_preview = new QLabel(image);
    m_preview->setObjectName(QStringLiteral("imagePreview"));
    // The 1-pixel border on each side leaves 58 by 58 pixels, the size updateImage gives the
    // pictures.
    m_preview->setFixedSize(60, 60);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QLabel#imagePreview { background: @neutralTint; border: 1px solid @cardBorder;"
        " border-radius: 6px; }")));
    imageColumn->addWidget(m_preview);
    m_frame->addInputs(image);

    m_frame->addSection(QStringLiteral("Add Notes"), QStringLiteral("file-text"));
    m_frame->addInputs(plain("field_notes"));
}

// Gives each dropdown a line with a retry. This only attaches and connects the lines;
// refreshChoices decides when they show. attach may return null, so every line is checked before
// use.
void ProductFormScreen::attachFailureLines() {
    m_branchFailure =
        ChoiceLoadFailure::attach(m_branch, QStringLiteral("The branches could not be loaded."));
    if (m_branchFailure)
        connect(m_branchFailure, &ChoiceLoadFailure::retryClicked, this, [this] {
            // The provider is looked up at the click, because this connection is made before
            // findHolders has run.
            if (m_branches)
                m_branches->fetchBranches();
        });
    // These four lists come with one metadata fetch, so a retry under any of them loads the others
    // again as well.
    const std::pair<AppDropdown *, const char *> catalogues[] = {
        {m_type, "The manufacturers could not be loaded."},
        {m_unit, "The units could not be loaded."},
        {m_supplier, "The suppliers could not be loaded."},
        {m_color, "The colors could not be loaded."},
    };
    for (const auto &[dropdown, text] : catalogues) {
        ChoiceLoadFailure *line = ChoiceLoadFailure::attach(dropdown, QString::fromUtf8(text));
        if (!line)
            continue;
        m_catalogueFailures.append(line);
        // The supplier line is remembered apart from the others because suppliers also have a list
        // of their own: its retry fetches that too, and refreshChoices judges its failure by both.
        const bool suppliers = dropdown == m_supplier;
        if (suppliers)
            m_supplierFailure = line;
        connect(line, &ChoiceLoadFailure::retryClicked, this, [this, suppliers] {
            if (!m_inventory)
                return;
            m_inventory->fetchMetadata(true);
            if (suppliers)
                m_inventory->fetchSuppliers();
        });
    }
}

// ---- Holders and choices ------------------------------------------------------------------------

void ProductFormScreen::findHolders() {
    // May be called any number of times: once m_inventory is set it returns early, so the signals
    // below are connected once. The constructor, showEvent, afterFirstFrame and save all rely on
    // this.
    ProviderRoot *root = Providers::of(this);
    if (!root || m_inventory)
        return;
    m_inventory = &root->read<InventoryProvider>();
    m_branches = &root->read<BranchProvider>();
    m_accounts = &root->read<AccountProvider>();
    // Inventory and branch changes can alter any dropdown and refresh them all. Account changes
    // concern the tax rates alone.
    connect(m_inventory, &ChangeNotifier::changed, this, &ProductFormScreen::refreshChoices);
    connect(m_branches, &ChangeNotifier::changed, this, &ProductFormScreen::refreshChoices);
    connect(m_accounts, &ChangeNotifier::changed, this, &ProductFormScreen::refreshTaxes);
    // The choices of an edited product against the catalogues already held.
    matchCatalogues();
    applyBranchDefault();
}

void ProductFormScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Catches up when the constructor found no providers. On later shows the holder is already
    // known and nothing is rebuilt.
    if (!m_inventory) {
        findHolders();
        refreshChoices();
    }
}

void ProductFormScreen::afterFirstFrame() {
    findHolders();
    // The flag is set just before the loads start, so they are started once for each screen.
    if (m_loadsStarted || !m_inventory)
        return;
    m_loadsStarted = true;
    // Shows what the providers already hold, so the user need not wait for the loads to see it.
    refreshChoices();
    loadChoices();
}

// Starts the tax rates and suppliers without waiting for them, since their results arrive through
// the changed signals. The metadata and the branches are awaited one after the other, and the
// choices are matched and shown again at the end.
QCoro::Task<> ProductFormScreen::loadChoices() {
    // The screen or a provider can be destroyed during a wait. These pointers turn null then,
    // which a plain `this` would not.
    QPointer<ProductFormScreen> self(this);
    QPointer<InventoryProvider> inventory = m_inventory;
    QPointer<BranchProvider> branches = m_branches;
    if (m_accounts)
        m_accounts->fetchTaxRates();
    // The supplier list follows suppliers added anywhere; the metadata's stands in for it.
    if (inventory)
        inventory->fetchSuppliers();
    try {
        if (inventory)
            co_await inventory->fetchMetadata();
        if (!self)
            co_return;
        if (branches)
            co_await branches->fetchBranches();
    } catch (const std::exception &) {
        // The holders keep their own failures.
    }
    // Reached after a normal end and after an exception alike, so the screen has to be checked
    // again before its members are used.
    if (!self)
        co_return;
    matchCatalogues();
    applyBranchDefault();
    refreshChoices();
}

// Finds ids for an edited product that holds just the names. An id that is already set is left
// alone, so repeated calls do not replace a choice, and the first entry that fits wins. A new
// product has no names to look up and returns at once.
void ProductFormScreen::matchCatalogues() {
    if (!m_product || !m_inventory || !m_inventory->metadata())
        return;
    const ProductMetadataModel &metadata = *m_inventory->metadata();
    const ProductModel &p = *m_product;
    // A category of "acme " finds the type "Acme" and takes over its id.
    if (!m_typeId && !p.category.trimmed().isEmpty())
        for (const MetadataTypeItem &item : metadata.productTypes)
            if (folded(item.type) == folded(p.category)) {
                m_typeId = item.id;
                break;
            }
    // The unit may be held as an id or as a name. "3" fits the entry with id 3 or one named "3",
    // whichever comes first in the list; "kg" can fit by name only.
    if (!m_unitId && !p.unit.trimmed().isEmpty()) {
        bool isNumber = false;
        const qint64 unitNumber = p.unit.trimmed().toLongLong(&isNumber);
        for (const MetadataUnitItem &item : metadata.units)
            if ((isNumber && item.id == unitNumber) || folded(item.name) == folded(p.unit)) {
                m_unitId = item.id;
                break;
            }
    }
    // The full supplier list is tried first, by company name or contact person. Its ids are text,
    // so an entry that fits but whose id is not a number is passed over and the search goes on.
    if (!m_supplierId && !p.manufacturer.trimmed().isEmpty())
        for (const SupplierModel &supplier : m_inventory->suppliers())
            if (folded(supplier.companyName) == folded(p.manufacturer) ||
                folded(supplier.contactPerson) == folded(p.manufacturer)) {
                bool ok = false;
                const qint64 id = supplier.id.toLongLong(&ok);
                if (ok) {
                    m_supplierId = id;
                    break;
                }
            }
    // Runs only if the search above found nothing, and tries the suppliers that came with the
    // metadata.
    if (!m_supplierId && !p.manufacturer.trimmed().isEmpty())
        for (const MetadataSupplierItem &item : metadata.suppliers)
            if (folded(item.name) == folded(p.manufacturer) ||
                folded(item.companyName) == folded(p.manufacturer)) {
                m_supplierId = item.id;
                break;
            }
    if (!m_colorId && p.colorName && !p.colorName->isEmpty())
        for (const MetadataColorItem &item : metadata.colors)
            if (folded(item.color) == folded(*p.colorName)) {
                m_colorId = item.id;
                break;
            }
}

// Preselects the first branch when none is set, on a new product and on an edited one without a
// branch. An existing choice stays.
void ProductFormScreen::applyBranchDefault() {
    if (m_branchId || !m_branches || m_branches->branches().isEmpty())
        return;
    bool ok = false;
    const qint64 id = m_branches->branches().first().id.toLongLong(&ok);
    // An id that is not a number becomes 0, just as in the options refreshChoices builds, so the
    // default still points at an option.
    m_branchId = ok ? id : 0;
}

void ProductFormScreen::refreshChoices() {
    // Works from whatever the providers hold at the moment; a missing provider or missing metadata
    // leaves its list empty. The lists are built first, then missing ids are matched, and the
    // dropdowns are set last, so an id found in this pass shows at once.
    QList<DropdownItem> branches, types, units, metadataSuppliers, colors;
    if (m_branches)
        for (const BranchModel &branch : m_branches->branches()) {
            bool ok = false;
            const qint64 id = branch.id.toLongLong(&ok);
            // The fallback to 0 must stay the same as in applyBranchDefault, or the default would
            // name an option that does not exist.
            branches.append({QString::number(ok ? id : 0), branch.branchName});
        }
    if (m_inventory && m_inventory->metadata()) {
        const ProductMetadataModel &metadata = *m_inventory->metadata();
        for (const MetadataTypeItem &item : metadata.productTypes)
            types.append({QString::number(item.id), item.type});
        for (const MetadataUnitItem &item : metadata.units)
            units.append({QString::number(item.id), item.name});
        for (const MetadataSupplierItem &item : metadata.suppliers)
            metadataSuppliers.append({QString::number(item.id), item.companyName});
        for (const MetadataColorItem &item : metadata.colors)
            colors.append({QString::number(item.id), item.color});
    }
    const QList<DropdownItem> suppliers =
        m_inventory ? FollowedChoices::suppliers(*m_inventory, metadataSuppliers)
                    : metadataSuppliers;
    // An edited product's missing choices are matched as soon as the catalogues are held.
    matchCatalogues();
    applyBranchDefault();
    // While a list is missing, an edited product's own choice shows by the name it holds.
    const auto show = [](AppDropdown *dropdown, const HeldChoice &held,
                         const QList<DropdownItem> &items, const std::optional<qint64> &chosen) {
        // The options go in before the value, because a value counts only while an option shows
        // it.
        dropdown->setItems(held.shownItems(items, false));
        dropdown->setValue(chosen ? std::optional<QString>(QString::number(*chosen))
                                  : std::nullopt);
    };
    show(m_branch, m_heldBranch, branches, m_branchId);
    show(m_type, m_heldType, types, m_typeId);
    show(m_unit, m_heldUnit, units, m_unitId);
    show(m_supplier, m_heldSupplier, suppliers, m_supplierId);
    show(m_color, m_heldColor, colors, m_colorId);
    // A failed load is reported only while there are no branches to choose from; a list held from
    // before stays usable without a warning.
    if (m_branchFailure)
        m_branchFailure->setFailed(m_branches && m_branches->branchStore().loadFailure() &&
                                   m_branches->branches().isEmpty());
    // In the same way, metadata that is already held keeps these lines hidden after a failed
    // reload.
    const bool catalogueFailed =
        m_inventory && m_inventory->metadataFailed() && !m_inventory->metadata();
    // The suppliers have a second source: their list fails only while neither gave one.
    const bool suppliersFailed =
        suppliers.isEmpty() &&
        (catalogueFailed || (m_inventory && m_inventory->supplierStore().loadFailure()));
    // If the metadata failed but the supplier list has three entries, the supplier line stays
    // hidden while the other three show.
    for (ChoiceLoadFailure *line : std::as_const(m_catalogueFailures))
        line->setFailed(line == m_supplierFailure ? suppliersFailed : catalogueFailed);
    refreshTaxes();
}

void ProductFormScreen::refreshTaxes() {
    // takeAt hands over the layout item but not the widget, which stays a child of the tax box.
    // Both have to be deleted, or the old boxes would remain on screen next to the new ones.
    while (QLayoutItem *item = m_taxList->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const QList<TaxRateModel> rates = m_accounts ? m_accounts->taxRates() : QList<TaxRateModel>();
    // The ticked ids are kept even with no rates to show, so fieldsMap still sends an edited
    // product's taxes when the rates have not arrived.
    if (rates.isEmpty()) {
        auto *none = new QLabel(QStringLiteral("No taxes available"), m_taxBox);
        none->setObjectName(QStringLiteral("taxEmpty"));
        none->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
        m_taxList->addWidget(none);
        return;
    }
    for (const TaxRateModel &rate : rates) {
        auto *box = new QCheckBox(rate.choiceText(), m_taxBox);
        box->setObjectName(QStringLiteral("taxBox_") + rate.id);
        // The tick is restored from m_taxIds, which outlives the boxes. It is set before the
        // connection below, so a rebuild does not run recalculate and replace the selling price.
        box->setChecked(m_taxIds.contains(rate.id));
        // The id is captured as a copy because the rate belongs to a list that ends with this
        // function. The check for an id already in the list keeps it from being sent twice.
        connect(box, &QCheckBox::toggled, this, [this, id = rate.id](bool on) {
            if (on && !m_taxIds.contains(id))
                m_taxIds.append(id);
            else if (!on)
                m_taxIds.removeAll(id);
            recalculate();
        });
        m_taxList->addWidget(box);
    }
}

// ---- Values ----------------------------------------------------------------------------------

std::optional<qint64> ProductFormScreen::sellingPrice(double cost, double margin, double discount,
                                                      const QList<double> &taxRates) {
    // Written as a negation so that NaN is refused along with zero and negative costs.
    if (!(cost > 0))
        return std::nullopt;
    // Whole paise keep the steps free of binary fractions. The margin is added first, the discount
    // comes off the marked-up price, and the taxes are taken on what is left. A cost of 100 with a
    // margin of 10, a discount of 5 and one tax of 18 goes 10000, 11000, 10450, 12331 paise, which
    // is 123.31.
    const qint64 costPaise = MoneySums::paise(cost);
    const qint64 markedUp = costPaise + MoneySums::percentOf(costPaise, margin);
    const qint64 discounted = markedUp - MoneySums::percentOf(markedUp, discount);
    return discounted + MoneySums::percentOf(discounted, taxRates);
}

QString ProductFormScreen::decimalText(double value) {
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3. A whole number gets
    // ".0", so 12 becomes "12.0", while text with an exponent, such as "1e+20", is left as it is.
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        !text.contains(QLatin1String("inf")) && !text.contains(QLatin1String("nan")))
        text += QStringLiteral(".0");
    return text;
}

QString ProductFormScreen::text(const QString &name) const {
    return m_rows.text(name);
}

void ProductFormScreen::recalculate() {
    // Only rates that are both ticked and held by the account provider count; a ticked id whose
    // rate has not loaded adds nothing to the price.
    QList<double> taxRates;
    if (m_accounts)
        for (const TaxRateModel &rate : m_accounts->taxRates())
            if (m_taxIds.contains(rate.id))
                taxRates.append(rate.rate);
    const std::optional<qint64> price =
        sellingPrice(productNumberOf(text(QStringLiteral("field_price"))),
                     productNumberOf(text(QStringLiteral("field_margin"))),
                     productNumberOf(text(QStringLiteral("field_discount"))), taxRates);
    // Without a usable cost the selling price stays as it was. Writing it starts no loop, since
    // the selling price is not among the inputs that trigger this method. A price typed by hand
    // stays until the cost, margin, discount or a tax tick changes.
    if (price)
        FormInputs::setText(m_rows.input(QStringLiteral("field_selling_price")),
                            MoneySums::text(*price));
}

Json ProductFormScreen::fieldsMap() const {
    Json fields = Json::object();
    // The callback supplies the values the typed inputs cannot give: first the two lists, then,
    // for any other name, a dropdown's choice.
    m_rows.writeInto(fields, [this](const FormInput<ProductModel> &input) {
        if (input.name == QLatin1String("taxIds")) {
            Json ids = Json::array();
            for (const QString &id : m_taxIds)
                ids.push_back(JsonReader::toUtf8(id));
            return ids;
        }
        if (input.name == QLatin1String("attachedNote")) {
            const Json note =
                AttachedNoteRows::entry(AttachedNoteRows::flagged(AttachedNoteRows::Text::Trimmed),
                                        m_rows.input(QStringLiteral("field_notes")), isEditing());
            // An empty note becomes an empty array rather than an array with one empty entry, so
            // that the row's unlessEmpty rule can apply.
            return note.empty() ? Json::array() : Json::array({note});
        }
        return choiceSent(input.name);
    });
    return fields;
}

Json ProductFormScreen::choiceSent(const QString &name) const {
    // The dropdown is found by its object name, so the names given in buildInputs must equal those
    // in productRows. A choice with nothing to send goes out as an empty string.
    const std::pair<const AppDropdown *, const HeldChoice *> choices[] = {
        {m_branch, &m_heldBranch},     {m_type, &m_heldType},   {m_unit, &m_heldUnit},
        {m_supplier, &m_heldSupplier}, {m_color, &m_heldColor},
    };
    // A choice counts while its dropdown shows it; one the user never touched goes back as the
    // product held it, so a list that is missing never wipes it.
    for (const auto &[dropdown, held] : choices)
        if (dropdown->objectName() == name)
            return JsonReader::toUtf8(held->sent(dropdown->value()).value_or(QString()));
    // Reached only for a name that belongs to none of the five dropdowns.
    return Json();
}

FileEntries ProductFormScreen::files() const {
    FileEntries files;
    // Only a newly picked picture is sent as a file. A stored one is an address or path known to
    // the server's record, not something to upload again.
    if (m_pickedImage)
        files.append({QStringLiteral("image"), *m_pickedImage});
    return files;
}

// ---- Picture ---------------------------------------------------------------------------------

void ProductFormScreen::updateImage() {
    // The network view is a child that lies over the preview label. It has to go first, or it
    // would cover the pixmap set below.
    if (m_networkPreview) {
        m_networkPreview->deleteLater();
        m_networkPreview = nullptr;
    }
    m_preview->clear();
    // A picture picked in this session takes precedence over the stored one.
    const QString shownPath = m_pickedImage ? *m_pickedImage : m_storedImage;
    if (shownPath.isEmpty()) {
        m_fileStatus->setText(QStringLiteral("No file chosen"));
        m_preview->setPixmap(AppIcon::pixmap(QStringLiteral("package"), AppTheme::mutedText, 28));
        return;
    }
    m_fileStatus->setText(RecordUi::fileNameOf(shownPath, true));
    if (m_pickedImage) {
        // A file that cannot be decoded gives a null image and shows the icon, with its name still
        // beside the button. A decoded one keeps its proportions: 200 by 100 pixels becomes 58 by
        // 29.
        const QImage image = NetworkImageLoader::decodeFile(*m_pickedImage, 240);
        if (!image.isNull())
            m_preview->setPixmap(QPixmap::fromImage(image).scaled(58, 58, Qt::KeepAspectRatio,
                                                                  Qt::SmoothTransformation));
        else
            m_preview->setPixmap(
                AppIcon::pixmap(QStringLiteral("package"), AppTheme::mutedText, 28));
    } else if (NetworkImageLoader::isNetworkAddress(m_storedImage)) {
        // A stored picture is fetched from the server; a stored path is never read from disk.
        auto *view = new NetworkImageView(m_preview);
        // One pixel in from each edge, so the label's border stays visible: 1 + 58 + 1 = 60.
        view->setGeometry(1, 1, 58, 58);
        view->setCornerRadius(6);
        view->setPlaceholderIcon(QStringLiteral("package"));
        view->setSource(m_storedImage);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        view->show();
        m_networkPreview = view;
    } else {
        m_preview->setPixmap(AppIcon::pixmap(QStringLiteral("package"), AppTheme::mutedText, 28));
    }
}

QCoro::Task<> ProductFormScreen::pickImage() {
    // The picker can stay open for as long as the user likes, and the screen may be gone when it
    // returns.
    QPointer<ProductFormScreen> self(this);
    const std::optional<QString> picked = co_await InventoryFormSave::pickImage();
    // Cancelling gives no value and leaves the earlier picture, picked or stored, in place.
    if (!self || !picked)
        co_return;
    m_pickedImage = picked;
    updateImage();
}

// ---- Saving ----------------------------------------------------------------------------------

QCoro::Task<> ProductFormScreen::save() {
    // A last try to find the providers before m_inventory is passed on. This method is no
    // coroutine itself: it runs the line at once and returns the task of the shared save.
    findHolders();
    return InventoryFormSave::save(
        this, m_frame, m_form, nullptr, m_inventory,
        [this](InventoryProvider &inventory) {
            // The fields and files are gathered when this callback runs, not when it is made. The
            // product's id is read only when editing, the case in which a product is held.
            return isEditing() ? inventory.updateProduct(m_product->id, fieldsMap(), files())
                               : inventory.addProduct(fieldsMap(), files());
        },
        InventoryFormSave::textsOf(QStringLiteral("Product"), isEditing()));
}
