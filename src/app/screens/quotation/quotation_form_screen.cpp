/*
 * Creates a quotation or edits one, with a form whose inputs come partly from a table of rows
 * bound to the model and partly from widgets built by hand. The constructor builds the widgets,
 * sets the starting values and offers what is known so far; after the first frame it attaches to
 * four providers, whose changes run refreshChoices() again. Choices live in members such as
 * m_customerId, m_branchId and m_selectedTaxes, and the pickers are views of them. Saving
 * validates, gathers the rows and these members into one record, and passes it to the quotation
 * provider as an update or an addition. When editing, the customer, vehicle, branch and number
 * stay as the quotation holds them.
 */
#include "screens/quotation/quotation_form_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/json_reader.h"
#include "core/utils/money_text.h"
#include "models/tax_rate_model.h"
#include "providers/branch_provider.h"
#include "providers/quotation_provider.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "records/common/load_after_first_frame.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_save.h"
#include "records/forms/unsure_write.h"
#include "records/lists/record_list_parts.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/field_validators.h"
#include "ui/navigator.h"
#include "ui/type_ahead_field.h"
#include "widgets/followed_choices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Serves as the starting category, as the name of a category entry without one, and as the whole
// list when there are no categories.
const QString generalRepair = QStringLiteral("General Repair & Inspection");

// The first argument of each input is the key by which m_rows.input() and m_rows.text() find it,
// so renaming one means changing the lookups too. Only the date, charge and details are bound to
// the model here. The number, branch, category and title have no binding and are set by the
// constructor or refreshChoices(), and read in recordToSave(). All rows are placed by the form, so
// their order on the page comes from placeRows().
QList<FormRow<QuotationModel>> quotationRows() {
    using Row = FormRow<QuotationModel>;
    using Input = FormInput<QuotationModel>;
    using Q = QuotationModel;
    return {
        Row::placedByForm(Input::text("quotationNumber", "Quotation Number*")),
        Row::placedByForm(
            Input::text("quotationDate", "Date*")
                .checkedBy(FieldValidators::dateWithin(QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                                       FieldValidators::firstPickedDate(),
                                                       FieldValidators::lastPickedDate()))
                .member(&Q::date)),
        Row::placedByForm(Input::dropdown("quotationBranch", "Branch*").withHint("Main Branch")),
        Row::placedByForm(Input::dropdown("quotationCategory", "Repair Category*")
                              .withHint("-- Select Repair Category --")),
        Row::placedByForm(Input::text("quotationCharge", "Service Charge (\u20B9)*")
                              .withHint("Enter Service Charge")
                              .required("Required")
                              .number("Invalid number")
                              // A free service may well cost nothing.
                              .checkedBy(FieldValidators::amount(FieldValidators::Zero::Allowed,
                                                                 &FormInputs::numberOf))
                              .amount(&Q::charge, MoneyText::plain)),
        Row::placedByForm(Input::multiLine("quotationDetails", "Details", 4).member(&Q::detail)),
        Row::placedByForm(Input::text("quotationTitle", "Title").withHint("Enter Title")),
    };
}

// A field with a "+" beside it that pushes `route` (its result is not used).
QWidget *withAdd(QWidget *field, const QString &name, const QString &tooltip, QWidget *parent,
                 std::function<void()> onAdd) {
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    field->setParent(box);
    row->addWidget(field, 1);
    auto *add = new QToolButton(box);
    add->setObjectName(name);
    add->setToolTip(tooltip);
    add->setIcon(AppIcon::icon(QStringLiteral("plus"), AppTheme::primary, 20));
    add->setAutoRaise(true);
    add->setCursor(Qt::PointingHandCursor);
    // As tall as the field's box, so that the "+" stands level with it.
    add->setFixedSize(48, 48);
    // The box is the context object, so the connection ends when the box is destroyed.
    QObject::connect(add, &QToolButton::clicked, box, std::move(onAdd));
    row->addWidget(add, 0, Qt::AlignBottom);
    return box;
}

// Does nothing when the widget is not inside a navigator.
void pushing(QWidget *from, const QString &route) {
    if (Navigator *navigator = Navigator::of(from))
        navigator->pushNamed(route);
}

// A caption over `content`, as the fields caption themselves.
QWidget *captioned(const QString &caption, QWidget *content, QWidget *parent) {
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *label = new QLabel(caption, box);
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    column->addWidget(label);
    // The content may arrive without a parent, as the service type buttons do; from here on the
    // box owns it.
    content->setParent(box);
    column->addWidget(content);
    return box;
}

// Suggestions whose text holds what was typed, letter case aside (all of them for nothing typed).
QList<DropdownItem> matching(const QList<DropdownItem> &options, const QString &typed) {
    // Spaces around the typed text are dropped: "  RED " becomes "red" and finds "Big Red Van".
    // Text of spaces alone counts as nothing typed.
    const QString query = typed.trimmed().toLower();
    QList<DropdownItem> shown;
    for (const DropdownItem &option : options)
        if (query.isEmpty() || option.text.toLower().contains(query))
            shown.append(option);
    return shown;
}

// Empty text counts as absent, so a key that is present but blank also gives the fallback.
QString textOf(const Json &entry, JsonReader::Keys keys, const QString &fallback) {
    const QString text = JsonReader::readText(entry, keys);
    return text.isEmpty() ? fallback : text;
}

} // namespace

// The row table is told whether this is an edit by asking m_quotation and not the parameter, which
// has been moved from by then. This relies on m_quotation being declared before m_rows, since
// members are initialised in the order of their declaration.
QuotationFormScreen::QuotationFormScreen(std::optional<QuotationModel> quotation, QWidget *parent)
    : QWidget(parent)
    , m_quotation(std::move(quotation))
    , m_rows(quotationRows(), m_quotation.has_value()) {
    setObjectName(QStringLiteral("quotationFormScreen"));
    setProperty("routeName", Routes::quotationForm);
    m_form = new AppForm(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new RecordFormFrame(isEditing() ? QStringLiteral("Edit Quotation")
                                              : QStringLiteral("Add Quotation"),
                                  QStringLiteral("Save and continue"), false, this);
    m_frame->setCardMaximumWidth(1100);
    m_frame->setStackBelow(720);
    layout->addWidget(m_frame);
    QWidget *card = m_frame->card();

    // The order of these calls matters. buildPickers() makes the customer and vehicle fields that
    // placeRows() wraps, and placeRows() and placeOptions() make the radio buttons, the Wash Bay
    // box and the notes column that the starting values below write to.
    m_rows.placeOn(m_frame, m_form);
    buildPickers(card);
    placeRows();
    placeOptions(card);
    m_frame->addButtons();
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });
    connect(m_frame, &RecordFormFrame::closeRequested, this, [this] { Navigator::popFrom(this); });

    m_categoryPicker = m_rows.inputAs<AppDropdown>(QStringLiteral("quotationCategory"));
    // A cleared picker is ignored here, so m_categoryName keeps its last value. The branch picker
    // below does the opposite: it stores the missing value, and the branch validator then refuses
    // to save a new quotation.
    connect(m_categoryPicker, &AppDropdown::valueChanged, this,
            [this](std::optional<QString> value) {
                if (value)
                    m_categoryName = *value;
            });
    m_branch = m_rows.inputAs<AppDropdown>(QStringLiteral("quotationBranch"));
    connect(m_branch, &AppDropdown::valueChanged, this,
            [this](std::optional<QString> id) { m_branchId = id; });
    // The server needs a branch: none chosen (none loaded yet) says so here, nothing is sent.
    m_branch->setValidator([this](const QString &) -> std::optional<QString> {
        if (!isEditing() && !m_branchId)
            return QStringLiteral("Please select a branch");
        return std::nullopt;
    });
    m_form->addField(m_branch);
    // The user cannot type a number; refreshChoices() writes it into the field from m_quotationNo.
    m_rows.inputAs<AppTextField>(QStringLiteral("quotationNumber"))->setReadOnly(true);

    // Starting values: the edited quotation's, amounts exactly as held; else a new one's.
    m_categoryName = generalRepair;
    if (m_quotation) {
        // Fills only the inputs bound to the model. The rest is copied by hand in the lines that
        // follow.
        m_rows.fill(*m_quotation);
        m_quotationNo = m_quotation->quotationNo;
        m_customerId = m_quotation->customerId;
        m_customerName = m_quotation->customerName;
        m_vehicleId = m_quotation->vehicleId.value_or(QString());
        m_vehicleName = m_quotation->vehicleName;
        m_branchId = m_quotation->branchId;
        // A missing category starts as general repair. For the service type only the exact text
        // "free" checks Free; anything else, an absent type included, checks Paid.
        m_categoryName = m_quotation->serviceCategory.value_or(generalRepair);
        (m_quotation->serviceType == QStringLiteral("free") ? m_free : m_paid)->setChecked(true);
        // Only whether there is a wash bay charge is kept here, not its amount.
        m_washBay->setChecked(m_quotation->washbayCharge > 0);
        // Each entry is reduced to one text, and entries without any are skipped. A text checks a
        // box in refreshTaxes() only if it equals the box's whole label; one that matches no box
        // stays in the list and goes into the record again.
        for (const Json &tax : m_quotation->taxes.value_or(QList<Json>())) {
            const QString label = textOf(tax, {"tax_name", "taxname", "id"}, QString());
            if (!label.isEmpty())
                m_selectedTaxes.append(label);
        }
        // The title has no field of its own in the model: it is the description of the first item,
        // and recordToSave() puts it back there.
        if (!m_quotation->items.isEmpty())
            FormInputs::setText(m_rows.input(QStringLiteral("quotationTitle")),
                                m_quotation->items.constFirst().description);
        // Remembers whether the quotation came with an internal note, because recordToSave()
        // stores the first note as internal only in that case. The row is added even for an empty
        // note, so the form opens with one note field.
        const QString note = m_quotation->internalNote.value_or(QString());
        m_firstNoteInternal = !note.isEmpty();
        addNoteRow(note);
        // An update sends none of these: they show as the quotation holds them.
        m_customer->setText(m_customerName);
        m_vehicle->setText(m_vehicleName);
        // The casts give the three different widget classes the one type that a braced list in a
        // loop needs.
        for (QWidget *fixed : {static_cast<QWidget *>(m_customer),
                               static_cast<QWidget *>(m_vehicle), static_cast<QWidget *>(m_branch)})
            fixed->setEnabled(false);
        m_rows.inputAs<AppTextField>(QStringLiteral("quotationDate"))->setReadOnly(true);
    } else {
        m_paid->setChecked(true);
        FormInputs::setText(m_rows.input(QStringLiteral("quotationDate")), nowText());
        addNoteRow(QString());
    }
    // Runs before any provider is attached. The categories and taxes then come from the built-in
    // metadata, so the form is not empty in its first frame.
    refreshChoices();

    // Returns false without starting a read when one of the four providers is not found, and true
    // once the reads have been started. All four are followed before the test.
    loadAfterFirstFrame(this, [this] {
        auto *quotations =
            RecordListParts::followHolder(this, m_quotations, &QuotationFormScreen::refreshChoices);
        auto *users =
            RecordListParts::followHolder(this, m_users, &QuotationFormScreen::refreshChoices);
        auto *vehicles =
            RecordListParts::followHolder(this, m_vehicles, &QuotationFormScreen::refreshChoices);
        auto *branches =
            RecordListParts::followHolder(this, m_branches, &QuotationFormScreen::refreshChoices);
        if (!quotations || !users || !vehicles || !branches)
            return false;
        // The providers may already hold lists from an earlier page; these are offered at once,
        // without waiting for the reads below.
        refreshChoices();
        // The lists the pickers offer are read again: records added since the last read show.
        users->fetchCustomers();
        // A vehicle read already under way is left to finish and no second one is started beside
        // it.
        if (!vehicles->vehicleStore().loadRunning())
            vehicles->fetchVehicles(true);
        // An edited quotation keeps its branch and number, so neither list is read for it. Its
        // categories and taxes come from the metadata the provider already holds.
        if (!isEditing()) {
            branches->fetchBranches();
            // The number offered is the server's next one as the form opens.
            quotations->fetchMetadata();
        }
        return true;
    });
}

QuotationFormScreen::~QuotationFormScreen() = default;

// Local time, in the same pattern that the date row in quotationRows() checks. Changing the
// pattern in one place only would make a new form refuse its own starting date.
QString QuotationFormScreen::nowText() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// An entry without a "tax" value is labelled by its name alone. The result is more than display
// text: refreshTaxes() uses it as the key under which a checked tax is remembered.
QString QuotationFormScreen::taxLabel(const Json &tax) {
    const QString name = textOf(tax, {"taxname", "tax_name", "name"}, QStringLiteral("Tax"));
    const Json *rate = JsonReader::find(tax, {"tax"});
    return rate ? TaxRateModel::choiceText(name, JsonReader::text(*rate)) : name;
}

// Keeps the first occurrence of each name, in the given order, and never returns an empty list,
// which refreshChoices() relies on when it takes the first name. Entries named "Brakes", nothing
// and "Brakes" again give "Brakes" and the general repair name.
QStringList QuotationFormScreen::categoryNames(const QList<Json> &categories) {
    QStringList names;
    for (const Json &category : categories) {
        const QString name = textOf(category, {"name", "repair_category_name"}, generalRepair);
        if (!names.contains(name))
            names.append(name);
    }
    if (names.isEmpty())
        names.append(generalRepair);
    return names;
}

// ---- Building
// ------------------------------------------------------------------------------------

void QuotationFormScreen::buildPickers(QWidget *card) {
    m_customer = new TypeAheadField(QStringLiteral("Customer Name*"), card);
    m_customer->setObjectName(QStringLiteral("quotationCustomer"));
    m_customer->setHint(QStringLiteral("Select or type Customer Name"));
    // With a minimum of 0 the field can offer suggestions before anything is typed, and matching()
    // returns the whole list for empty text.
    m_customer->setMinimumQueryLength(0);
    m_vehicle = new TypeAheadField(QStringLiteral("Vehicle Name*"), card);
    m_vehicle->setObjectName(QStringLiteral("quotationVehicle"));
    m_vehicle->setHint(QStringLiteral("Select or type Vehicle"));
    m_vehicle->setMinimumQueryLength(0);
    // A typed name is no customer: the id of a chosen suggestion is what the server needs.
    m_customer->setValidator([this](const QString &) -> std::optional<QString> {
        // The validator ignores the text it is given and looks at the id. When editing it lets
        // everything pass, because the field is disabled and the user could not correct it.
        if (!isEditing() && m_customerId.isEmpty())
            return QStringLiteral("Choose a customer from the list");
        return std::nullopt;
    });
    m_vehicle->setValidator([this](const QString &) -> std::optional<QString> {
        if (!isEditing() && m_vehicleId.isEmpty())
            return QStringLiteral("Choose a vehicle from the list");
        return std::nullopt;
    });
    m_form->addField(m_customer);
    m_form->addField(m_vehicle);
    // The options are worked out anew for each request. Lists that arrive later, and vehicles that
    // depend on the customer chosen meanwhile, need no further call to the field.
    m_customer->setSuggestionsCallback(
        [this](const QString &typed) { return matching(customerOptions(), typed); });
    m_vehicle->setSuggestionsCallback(
        [this](const QString &typed) { return matching(vehicleOptions(), typed); });
    // Id and name are set together from the chosen suggestion. Putting the suggestion's text into
    // the line edit by code does not emit textEdited, so the handlers further down do not clear
    // the id again.
    connect(m_customer, &TypeAheadField::suggestionSelected, this,
            [this](const DropdownItem &item) {
                m_customerId = item.value;
                m_customerName = item.text;
            });
    connect(m_vehicle, &TypeAheadField::suggestionSelected, this, [this](const DropdownItem &item) {
        m_vehicleId = item.value;
        m_vehicleName = item.text;
    });
    // Only an edit of the text forgets the choice (moving the cursor keeps it).
    connect(m_customer->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        // The typed name is kept but belongs to no record now, so the validator refuses it until a
        // suggestion is chosen. This holds even if the text is changed back to the same name.
        m_customerId.clear();
        m_customerName = text;
    });
    connect(m_vehicle->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        m_vehicleId.clear();
        m_vehicleName = text;
    });
}

void QuotationFormScreen::placeRows() {
    QWidget *card = m_frame->card();
    // Looks up a row's input by the key given in quotationRows().
    const auto input = [this](const char *name) { return m_rows.input(QString::fromLatin1(name)); };
    // Created without a parent; captioned() gives it one when it is placed below.
    auto *types = new QWidget;
    auto *typeRow = new QHBoxLayout(types);
    typeRow->setContentsMargins(0, 4, 0, 4);
    m_free = new QRadioButton(QStringLiteral("Free"), types);
    m_free->setObjectName(QStringLiteral("quotationFree"));
    m_paid = new QRadioButton(QStringLiteral("Paid"), types);
    m_paid->setObjectName(QStringLiteral("quotationPaid"));
    // The group makes Free and Paid exclude each other and is owned by the widget that holds them.
    // Neither is checked here: the constructor does that from the starting values.
    auto *group = new QButtonGroup(types);
    group->addButton(m_free);
    group->addButton(m_paid);
    typeRow->addWidget(m_free);
    typeRow->addWidget(m_paid);
    typeRow->addStretch(1);

    // Each call places a pair of inputs, and the order of the calls is the order on the page.
    m_frame->addInputs(input("quotationNumber"), input("quotationDate"));
    // The wrapped field moves from the card into a new box together with its "+". The form still
    // knows the field itself, registered in buildPickers(), so validation is not affected by the
    // move.
    m_frame->addInputs(
        withAdd(m_customer, QStringLiteral("quotationAddCustomer"), QStringLiteral("Add Customer"),
                card, [this] { pushing(this, Routes::customerAdd); }),
        withAdd(m_vehicle, QStringLiteral("quotationAddVehicle"), QStringLiteral("Add Vehicle"),
                card, [this] { pushing(this, Routes::vehicleAdd); }));
    // The categories come from the quotation metadata, which no page of the program edits, so
    // the category has no "+" of its own.
    m_frame->addInputs(input("quotationBranch"), input("quotationCategory"));
    m_frame->addInputs(captioned(QStringLiteral("Service Type*"), types, card),
                       input("quotationCharge"));
    m_frame->addInputs(input("quotationDetails"), input("quotationTitle"));
}

void QuotationFormScreen::placeOptions(QWidget *card) {
    auto *checks = new QWidget(card);
    auto *checkRow = new QHBoxLayout(checks);
    checkRow->setContentsMargins(0, 0, 0, 0);
    checkRow->setSpacing(24);
    m_washBay = new QCheckBox(QStringLiteral("Wash Bay"), checks);
    m_washBay->setObjectName(QStringLiteral("quotationWashBay"));
    m_mot = new QCheckBox(QStringLiteral("MOT Test"), checks);
    m_mot->setObjectName(QStringLiteral("quotationMot"));
    checkRow->addWidget(m_washBay);
    checkRow->addWidget(m_mot);
    checkRow->addStretch(1);
    m_frame->addWide(checks);

    // Left empty here, since the taxes can change while the form is open; refreshTaxes() fills it.
    // That method casts this layout to QHBoxLayout without a check, so the layout's type has to
    // stay as it is.
    m_taxBox = new QWidget(card);
    auto *taxRow = new QHBoxLayout(m_taxBox);
    taxRow->setContentsMargins(0, 0, 0, 0);
    taxRow->setSpacing(24);
    m_frame->addWide(captioned(QStringLiteral("Tax"), m_taxBox, card));

    auto *notes = new QWidget(card);
    // addNoteRow() appends to this layout and takes its parent widget as the parent of new fields.
    // The heading is added first, which puts the notes below it.
    m_notes = new QVBoxLayout(notes);
    m_notes->setContentsMargins(0, 0, 0, 0);
    m_notes->setSpacing(8);
    auto *heading = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Add Notes"), notes);
    title->setStyleSheet(
        AppTheme::sheet(QStringLiteral("color: @appBarForeground; font-weight: 600;")));
    heading->addWidget(title);
    auto *add = new QToolButton(notes);
    add->setObjectName(QStringLiteral("quotationAddNote"));
    add->setToolTip(QStringLiteral("Add Note"));
    add->setIcon(AppIcon::icon(QStringLiteral("plus"), AppTheme::primary, 18));
    add->setAutoRaise(true);
    add->setCursor(Qt::PointingHandCursor);
    connect(add, &QToolButton::clicked, this, [this] { addNoteRow(QString()); });
    heading->addWidget(add);
    heading->addStretch(1);
    m_notes->addLayout(heading);
    m_frame->addWide(notes);

    // The title, the wash bay charge, the chosen taxes and an internal note are nevertheless part
    // of the record that recordToSave() builds for the provider.
    auto *notSaved = new QLabel(
        QStringLiteral(
            "Title, Wash Bay, MOT Test, Tax and Notes are not saved with the quotation."),
        card);
    notSaved->setObjectName(QStringLiteral("quotationNotSaved"));
    notSaved->setWordWrap(true);
    notSaved->setStyleSheet(AppTheme::sheet(
        QStringLiteral("color: @mutedText; font-size: %1px;").arg(AppTheme::fontCaption)));
    m_frame->addWide(notSaved);
}

// Used for the starting row and for each press of the "+" in the heading. Rows are only ever
// appended, so the first field stays the one made by the constructor, which is the one
// recordToSave() reads.
void QuotationFormScreen::addNoteRow(const QString &text) {
    auto *note = new AppTextField(QString(), m_notes->parentWidget());
    // The name takes the count before this field is appended, so numbering starts at 0: the first
    // row is "quotationNote0", the next "quotationNote1".
    note->setObjectName(QStringLiteral("quotationNote") + QString::number(m_noteFields.size()));
    note->setHint(QStringLiteral("Notes"));
    note->setMultiLine(2);
    note->setText(text);
    m_notes->addWidget(note);
    m_noteFields.append(note);
}

// ---- Choices
// -------------------------------------------------------------------------------------

// The held records first (a person by the full name, a vehicle by its display name); the
// metadata's stand in while a holder's list is not known (FollowedChoices).
QList<DropdownItem> QuotationFormScreen::customerOptions() const {
    QList<DropdownItem> standIns;
    if (m_quotations)
        for (const Json &customer : m_quotations->metadata().customers)
            standIns.append({JsonReader::readText(customer, {"id"}),
                             textOf(customer, {"name"}, QStringLiteral("Customer"))});
    return m_users ? FollowedChoices::customers(*m_users, standIns) : standIns;
}

QList<DropdownItem> QuotationFormScreen::vehicleOptions() const {
    // The chosen customer's vehicles, else every vehicle.
    QList<DropdownItem> standIns;
    if (m_quotations) {
        const QList<Json> &all = m_quotations->metadata().vehicles;
        QList<Json> owned;
        // A vehicle without a customer_id cannot be ruled out, so it counts as owned. For customer
        // "7", vehicles of "7" and "9" and one without an owner give the first and the third.
        for (const Json &vehicle : all) {
            const Json *owner = JsonReader::find(vehicle, {"customer_id"});
            if (!owner || JsonReader::text(*owner) == m_customerId)
                owned.append(vehicle);
        }
        // A customer with no vehicles here is offered all of them, so the picker does not end up
        // empty while vehicles exist.
        for (const Json &vehicle : owned.isEmpty() ? all : owned)
            standIns.append({JsonReader::readText(vehicle, {"id"}),
                             textOf(vehicle, {"name", "model_name", "number_plate"},
                                    QStringLiteral("Vehicle"))});
    }
    if (!m_vehicles)
        return standIns;
    QList<DropdownItem> held;
    const QList<VehicleModel> &all = m_vehicles->vehicles();
    // The same rule for the held records: no chosen customer means every vehicle, and a customer
    // none of them belongs to also gets the whole list, through the second loop.
    for (const VehicleModel &vehicle : all)
        if (m_customerId.isEmpty() || vehicle.customerId == m_customerId)
            held.append({vehicle.id, vehicle.displayName()});
    if (held.isEmpty())
        for (const VehicleModel &vehicle : all)
            held.append({vehicle.id, vehicle.displayName()});
    return FollowedChoices::heldFirst(std::move(held), m_vehicles->vehicleStore().known(),
                                      standIns);
}

// Runs in the constructor and again whenever a followed provider changes, so it must be repeatable
// at any moment: it starts from the members and keeps the choices made so far as long as the lists
// still offer them.
void QuotationFormScreen::refreshChoices() {
    // A new quotation's number follows the server's next one (read as the form opens, and again
    // once a number is taken); an edited quotation keeps its own.
    if (!isEditing() && m_quotations)
        m_quotationNo = m_quotations->metadata().nextQuotationNo;
    FormInputs::setText(m_rows.input(QStringLiteral("quotationNumber")), m_quotationNo);

    // The provider's categories once it is attached, the built-in ones before that.
    const QStringList categories =
        categoryNames(m_quotations ? m_quotations->metadata().repairCategories
                                   : QuotationProvider::builtInMetadata().repairCategories);
    QList<DropdownItem> categoryItems;
    for (const QString &name : categories)
        categoryItems.append({name, name});
    // The picker needs a value that is among its items, so a name the list does not hold gives way
    // to the first one. Taking the first is valid because categoryNames() always returns at least
    // one.
    if (!categories.contains(m_categoryName))
        m_categoryName = categories.constFirst();
    // The items are replaced only when they differ, so a change in an unrelated provider does not
    // reset the picker. The value is set afterwards, when the items it refers to are in place.
    if (m_categoryPicker->items() != categoryItems)
        m_categoryPicker->setItems(categoryItems);
    m_categoryPicker->setValue(m_categoryName);

    QList<DropdownItem> branchItems;
    // One item is enough, as the picker is disabled when editing. A branch without a name shows
    // its id: id "3" becomes "Branch 3". Without a branch id the picker has no items.
    if (isEditing()) {
        // The quotation's own branch, which the update does not change.
        if (m_branchId)
            branchItems.append({*m_branchId, m_quotation->branchName.value_or(
                                                 QStringLiteral("Branch ") + *m_branchId)});
    } else if (m_branches) {
        for (const BranchModel &branch : m_branches->branches())
            branchItems.append({branch.id, branch.branchName});
        // The first branch is preselected only while none is chosen, so a later refresh keeps the
        // user's choice.
        if (!m_branchId && !branchItems.isEmpty())
            m_branchId = branchItems.constFirst().value;
    }
    if (m_branch->items() != branchItems)
        m_branch->setItems(branchItems);
    m_branch->setValue(m_branchId);
    refreshTaxes();
}

// Rebuilds the row of tax boxes from the metadata. The checked state survives a rebuild because it
// lives in m_selectedTaxes and not in the boxes.
void QuotationFormScreen::refreshTaxes() {
    QStringList labels;
    const QList<Json> taxes =
        m_quotations ? m_quotations->metadata().taxes : QuotationProvider::builtInMetadata().taxes;
    for (const Json &tax : taxes)
        labels.append(taxLabel(tax));
    // With unchanged labels and boxes in place there is nothing to do; this is the usual case, as
    // every provider change leads here.
    if (labels == m_taxLabels && !m_taxBox->findChildren<QCheckBox *>().isEmpty())
        return;
    m_taxLabels = labels;
    // Deleting a box also takes it out of the layout. The loop below removes what is left, such as
    // the stretch, which would otherwise gain a twin with each rebuild.
    qDeleteAll(m_taxBox->findChildren<QCheckBox *>(Qt::FindDirectChildrenOnly));
    auto *row = static_cast<QHBoxLayout *>(m_taxBox->layout());
    while (QLayoutItem *item = row->takeAt(0))
        delete item;
    for (int i = 0; i < labels.size(); ++i) {
        const QString label = labels.at(i);
        auto *box = new QCheckBox(label, m_taxBox);
        box->setObjectName(QStringLiteral("quotationTax") + QString::number(i));
        // Set before the signal is connected, so restoring a check mark does not run the handler
        // and reorder the selection.
        box->setChecked(m_selectedTaxes.contains(label));
        connect(box, &QCheckBox::toggled, this, [this, label](bool on) {
            // Removing before appending keeps a label in the list at most once. The order is that
            // of checking: A, then B, then A off and on again gives B, A.
            m_selectedTaxes.removeAll(label);
            if (on)
                m_selectedTaxes.append(label);
        });
        row->addWidget(box);
    }
    row->addStretch(1);
}

// ---- Saving
// --------------------------------------------------------------------------------------

QuotationModel QuotationFormScreen::recordToSave() const {
    // An edit starts from the held quotation, so values the form has no input for are carried
    // over. A new one starts from an empty model and gets the status "Sent".
    QuotationModel record = m_quotation.value_or(QuotationModel());
    if (!m_quotation)
        record.status = QStringLiteral("Sent");
    // Brings in the date, the charge and the details. It has to come before the total and the item
    // line below, which are computed from record.charge.
    m_rows.readInto(record);
    record.quotationNo = m_quotationNo;
    record.customerId = m_customerId;
    // Blank names are replaced by a general word, so the record never carries an empty name.
    record.customerName =
        m_customerName.trimmed().isEmpty() ? QStringLiteral("Customer") : m_customerName.trimmed();
    // An empty id means no vehicle and is stored as absent, not as an empty text.
    record.vehicleId = m_vehicleId.isEmpty() ? std::nullopt : std::optional<QString>(m_vehicleId);
    record.vehicleName =
        m_vehicleName.trimmed().isEmpty() ? QStringLiteral("Vehicle") : m_vehicleName.trimmed();
    record.branchId = m_branchId;
    record.serviceCategory = m_categoryName;
    record.serviceType = m_free->isChecked() ? QStringLiteral("free") : QStringLiteral("paid");
    // The total is the charge alone; the checked taxes add nothing to it here. A charge of 500
    // gives a grand total of 500 and one item with quantity 1, rate 500 and amount 500.
    record.grandTotal = record.charge;
    const QString title = m_rows.text(QStringLiteral("quotationTitle")).trimmed();
    InvoiceItem line;
    line.description = title.isEmpty() ? QStringLiteral("Service Charge") : title;
    line.quantity = 1;
    line.rate = record.charge;
    line.amount = record.charge;
    // The item list is replaced as a whole by this single line.
    record.items = {line};
    // The check box stands for a fixed amount: 100 when checked, 0 when not.
    record.washbayCharge = m_washBay->isChecked() ? 100.0 : 0.0;
    QList<Json> taxes;
    // Each checked label becomes one tax entry, in the order in which the boxes were checked.
    for (const QString &label : m_selectedTaxes)
        taxes.append(QuotationTax{label}.toJson());
    record.taxes = taxes;
    // Only the first note field is read; further rows do not enter the record.
    const QString note = m_noteFields.isEmpty()
                             ? QString()
                             : FormInputs::textOf(m_noteFields.constFirst()).trimmed();
    // Stored only if the quotation was opened with an internal note and the field still has text.
    // Clearing the field removes the note, and a note typed where there was none is not stored as
    // internal.
    record.internalNote =
        m_firstNoteInternal && !note.isEmpty() ? std::optional<QString>(note) : std::nullopt;
    return record;
}

// Starts the addition and joins it with the question for an unsure result. The caller makes sure
// that holder is not null, since it is used directly below; the two callbacks may run much later
// and test it again.
QCoro::Task<WriteOutcome> QuotationFormScreen::added(QPointer<QWidget> form,
                                                     QPointer<QuotationProvider> holder,
                                                     QuotationModel record) {
    // A quotation that may be saved already after an unanswered save: the user keeps it or saves
    // another.
    std::function<WriteOutcome(const WriteOutcome &)> keep = [holder,
                                                              record](const WriteOutcome &) {
        // If the provider is gone by the time the user answers, a default outcome is returned and
        // nothing is called.
        return holder ? holder->keepFoundQuotation(record) : WriteOutcome{};
    };
    std::function<QCoro::Task<WriteOutcome>()> another = [holder, record]() {
        return holder ? holder->addAnotherQuotation(record) : UnsureWrite::notDone();
    };
    UnsureWrite::Texts asked{QStringLiteral("Quotation already saved"),
                             QStringLiteral("Keep it, or save another?"), QStringLiteral("Keep it"),
                             QStringLiteral("Save another")};
    // Both callbacks have taken their own copy of the record by now, which is why it may be moved
    // from here. Moving it before they are created would leave them with an emptied record.
    QCoro::Task<WriteOutcome> write = holder->addQuotation(std::move(record));
    return UnsureWrite::resolved(std::move(form), std::move(write), std::move(asked),
                                 std::move(keep), std::move(another));
}

QCoro::Task<> QuotationFormScreen::save() {
    // The busy test comes first, so a second click during a save neither validates again nor sends
    // twice. The check for a zero charge follows separately because it depends on the Paid button,
    // which the validator in the row table does not see; that validator lets 0 pass.
    if (m_frame->submitButton()->isBusy() || !m_form->validate())
        co_return;
    // Only a free service may cost nothing.
    if (m_paid->isChecked() &&
        FormInputs::numberOf(m_rows.text(QStringLiteral("quotationCharge"))).value_or(0) == 0) {
        FormInputs::refuse(m_rows.input(QStringLiteral("quotationCharge")),
                           QStringLiteral("Enter an amount above 0"));
        co_return;
    }
    // Still null before the providers are attached after the first frame; submitting then sends
    // nothing.
    QPointer<QuotationProvider> holder = m_quotations;
    if (!holder)
        co_return;
    // Gathered before the coroutine waits for anything, so what is typed during the save does not
    // change what is sent.
    QuotationModel record = recordToSave();
    // An update is addressed by the id of the quotation the form was opened with. Only an addition
    // goes through added(), which can ask whether to keep a quotation found already saved.
    QCoro::Task<WriteOutcome> write =
        isEditing() ? holder->updateQuotation(m_quotation->id, std::move(record))
                    : added(this, holder, std::move(record));
    QCoro::Task<> saving =
        RecordFormSave::run(this, RecordFormSave::busyOf(m_frame->submitButton()), std::move(write),
                            {QStringLiteral("Quotation saved successfully!"),
                             QStringLiteral("Failed to save quotation")},
                            std::any(true));
    // The last statement on purpose of safety in order: no member is used after the wait, so the
    // form may be closed while it lasts without a further test here.
    co_await std::move(saving);
}
