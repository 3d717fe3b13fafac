/*
 * Adds or edits a supplier from a table of rows that says how a field is labelled, checked, filled
 * and sent. The table covers the plain fields; ownInput() makes the place dropdowns, the gender
 * buttons and the file picker. The chosen place is kept in three ids: loadAddress() and the choose
 * functions set them, and refreshChoices() copies them and the providers' lists into the dropdowns
 * whenever a provider changes. Next to each id a HeldChoice remembers what the record held and
 * whether the user touched it, which decides what fieldsMap() sends. save() collects the fields
 * and the picked image at the end.
 */
#include "screens/inventory/supplier_form_screen.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "models/user_model.h"
#include "providers/branch_provider.h"
#include "providers/inventory_provider.h"
#include "providers/user_provider.h"
#include "records/common/elided_label.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_frame.h"
#include "screens/inventory/inventory_form_save.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/leading_icon.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "ui/searchable_dropdown.h"
#include "widgets/attached_note_rows.h"
#include "widgets/place_choices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {

// The contact person split at single blanks: the first word, and the rest joined again.
QPair<QString, QString> supplierNameParts(const QString &contact) {
    if (contact.isEmpty())
        return {};
    const QStringList words = contact.split(QLatin1Char(' '));
    // "Ann Mary Lee" gives "Ann" and "Mary Lee". "Ann" alone gives an empty second part, and since
    // the last name is required, such a supplier needs one typed in before it can be saved.
    return {words.first(), words.size() >= 2 ? words.mid(1).join(QLatin1Char(' ')) : QString()};
}

// Turns an id kept as text into a number: " 12 " gives 12, while a missing, empty or non-numeric
// text gives no id. Zero counts as an id, because the test is whether the text could be read and
// not what it says.
std::optional<qint64> supplierIdOf(const std::optional<QString> &value) {
    bool ok = false;
    const qint64 id = value ? value->trimmed().toLongLong(&ok) : 0;
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// The way back, without blanks or leading zeros, so an id of "07" that went through supplierIdOf()
// compares equal to a dropdown's "7".
std::optional<QString> supplierIdText(const std::optional<qint64> &id) {
    return id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
}

// Makes names comparable when a record has no id: " INDIA" and "India" both become "india".
QString supplierFolded(const QString &text) {
    return text.trimmed().toLower();
}

// The names given here are used as keys elsewhere: ownInput() tells the custom inputs apart by
// them and fieldsMap() lists the ones to send. A new field therefore needs an entry in
// fieldsMap(), and a custom one also a branch in ownInput(). First and last name have no member of
// their own in the model, so they are cut from the contact person when shown and sent as two
// fields.
QList<FormRow<SupplierModel>> supplierRows() {
    using Row = FormRow<SupplierModel>;
    using Input = FormInput<SupplierModel>;
    using S = SupplierModel;
    // Shortens the entries below. The texts are read as Latin-1, so a letter outside that set
    // would come out wrong.
    const auto text = [](const char *name, const char *label, const char *hint) {
        return Input::text(QString::fromLatin1(name), QString::fromLatin1(label))
            .withHint(QString::fromLatin1(hint));
    };
    return {
        Row::section(QStringLiteral("PERSONAL INFORMATION"), QStringLiteral("user")),
        Row::pair(text("field_firstname", "First Name *", "Enter First Name")
                      .required(QStringLiteral("Enter First Name"))
                      .shownAs([](const S &s) { return supplierNameParts(s.contactPerson).first; })
                      .sentAsText("firstname"),
                  text("field_lastname", "Last Name *", "Enter Last Name")
                      .required(QStringLiteral("Enter Last Name"))
                      .shownAs([](const S &s) { return supplierNameParts(s.contactPerson).second; })
                      .sentAsText("lastname")),
        Row::pair(text("field_company_name", "Company Name *", "Enter Company Name")
                      .required(QStringLiteral("Enter Company Name"))
                      .member(&S::companyName)
                      .sentAsText("company_name"),
                  text("field_email", "Email *", "Enter Email")
                      .withKeys(FormInputInfo::Keys::Email)
                      .required(QStringLiteral("Enter Email"))
                      .holding(QLatin1Char('@'), QStringLiteral("Enter valid email"))
                      .member(&S::email)
                      .sentAsText("email")),
        Row::pair(text("field_mobile", "Mobile No *", "Enter Mobile No")
                      .withKeys(FormInputInfo::Keys::Digits)
                      .limitedTo(10)
                      .required(QStringLiteral("Enter Mobile No"))
                      .exactly(10, QStringLiteral("Must be exactly 10 digits"))
                      .member(&S::mobile)
                      .sentAsText("mobile")
                      .alsoSentAs("mobile_no"),
                  text("field_landline_no", "Landline No", "Enter Landline No")
                      .withKeys(FormInputInfo::Keys::Phone)
                      .member(&S::landline)
                      .sentAsText("landline_no")),
        Row::pair(Input::custom(QStringLiteral("supplierImage"), QStringLiteral("Image")),
                  // An edited supplier the server sent no gender for keeps it until the user
                  // chooses one.
                  Input::custom(QStringLiteral("supplierGender"), QStringLiteral("Gender"))
                      .sentByForm("gender")
                      .unlessEmpty()),
        Row::section(QStringLiteral("ADDRESS"), QStringLiteral("map-pin")),
        Row::pair(Input::custom(QStringLiteral("field_country_id"), QStringLiteral("Country *")),
                  Input::custom(QStringLiteral("field_state_id"), QStringLiteral("State"))),
        Row::pair(Input::custom(QStringLiteral("field_city_id"), QStringLiteral("Town/City")),
                  Input::multiLine(QStringLiteral("field_address"), QStringLiteral("Address *"), 2)
                      .required(QStringLiteral("Enter Address"))
                      .member(&S::address)
                      .sentAsText("address")),
        Row::section(QStringLiteral("Add Notes"), QStringLiteral("file-text")),
        Row::wide(Input::multiLine(QStringLiteral("field_notes"), QStringLiteral("Notes"), 3)),
        // The note, given by the form, as the fields `notes[0][note_text]`.
        Row::placedByForm(Input::kept(QStringLiteral("attachedNote"))
                              .sentByForm("notes")
                              .bracketed()
                              .unlessEmpty()),
    };
}

// Caption for the image and gender boxes, which are put together by hand; the dropdowns are given
// their label directly.
QLabel *supplierCaption(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("fieldLabel"));
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @label; font-weight: 600;")));
    return label;
}

} // namespace

// The parameter is moved into m_supplier, so the rows have to ask m_supplier, and not the emptied
// parameter, whether this is an edit. The body then follows a fixed order: first the held values,
// then the inputs, then filling them, and the loads last.
SupplierFormScreen::SupplierFormScreen(std::optional<SupplierModel> supplier, QWidget *parent)
    : QWidget(parent)
    , m_supplier(std::move(supplier))
    , m_rows(supplierRows(), m_supplier.has_value()) {
    setObjectName(QStringLiteral("supplierFormScreen"));
    if (m_supplier) {
        // Letter case and blanks do not matter: " MALE" checks "Male". Another text, or none,
        // leaves m_gender empty, so neither button is checked and no gender is sent.
        const QString gender = m_supplier->gender.value_or(QString()).trimmed().toLower();
        if (gender == QLatin1String("male"))
            m_gender = QStringLiteral("Male");
        else if (gender == QLatin1String("female"))
            m_gender = QStringLiteral("Female");
        // Kept to show its file name next to the button; files() does not send it again.
        m_storedImage = m_supplier->image.value_or(QString()).trimmed();
        // Keeps id and name apart, so a place whose id is missing or not a number still has its
        // name. The id is written anew from the number, in the form the dropdown items use.
        const auto held = [](const std::optional<QString> &id, const QString &name) {
            HeldChoice choice;
            if (const std::optional<qint64> whole = supplierIdOf(id))
                choice.value = QString::number(*whole);
            choice.name = name;
            return choice;
        };
        // The country the record holds, never the read default, which nobody chose.
        m_heldCountry = held(m_supplier->countryId, m_supplier->heldCountry.value_or(QString()));
        m_heldState = held(m_supplier->stateId, m_supplier->state);
        m_heldCity = held(m_supplier->cityId, m_supplier->city);
    } else {
        // A new supplier starts with "Male" chosen, so its gender is sent even if the user leaves
        // the buttons alone.
        m_gender = QStringLiteral("Male");
    }

    // The form and the frame have to exist before buildInputs(), which places the fields on both.
    m_form = new AppForm(this);
    m_frame = RecordFormFrame::fill(this, isEditing() ? QStringLiteral("Edit Supplier")
                                                      : QStringLiteral("Add Supplier"));
    buildInputs();
    m_frame->addButtons();
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });
    // Filling needs the fields that buildInputs() has just made.
    if (m_supplier)
        m_rows.fill(*m_supplier);
    // Needs the status label from ownInput(), as refreshChoices() below needs the three dropdowns;
    // neither tests for null, so both come after buildInputs().
    updateFileStatus();
    findHolders();
    refreshChoices();
    // The loads start once the event loop runs again, so the form is not held up by them. With
    // this as the context, a form destroyed before then gets no call.
    QTimer::singleShot(0, this, &SupplierFormScreen::afterFirstFrame);
}

SupplierFormScreen::~SupplierFormScreen() = default;

void SupplierFormScreen::buildInputs() {
    m_rows.placeOn(m_frame, m_form,
                   [this](const FormInput<SupplierModel> &input, const QString &label,
                          QWidget *parent) { return ownInput(input, label, parent); });
    // Comes after placeOn(), because the three dropdown pointers are set while the fields are
    // placed.
    m_placeFailures = PlaceChoices::failureLines(m_country, m_state, m_city, [this] {
        // The country list belongs to the user provider's metadata and is fetched again just when
        // that load failed; states and towns are left to PlaceChoices with the ids chosen at that
        // moment.
        if (m_users && m_users->metadataFailed())
            m_users->fetchMetadata();
        PlaceChoices::retry(m_branches, m_countryId, m_stateId);
    });
}

// Called back by placeOn() for the inputs the row table marks as custom, and tells them apart by
// name. The file picker is the last branch and takes whatever was not matched before it, so a new
// custom input needs its own test above.
QWidget *SupplierFormScreen::ownInput(const FormInput<SupplierModel> &input, const QString &label,
                                      QWidget *parent) {
    // Makes a dropdown the three places share, differing in what a choice does. It captures the
    // arguments by reference and is used up before this call returns; choose itself is copied into
    // the connection.
    const auto dropdown = [this, &input, &label, parent](auto choose) {
        auto *field = new SearchableDropdown(label, parent);
        field->setObjectName(input.name);
        field->setMaximumMenuHeight(350);
        connect(field, &SearchableDropdown::valueChanged, this, choose);
        return field;
    };
    if (input.name == QLatin1String("field_country_id")) {
        m_country = dropdown([this](std::optional<QString> value) { chooseCountry(value); });
        // Required as a choice shown: an id no country carries does not count.
        m_country->setValidator([this](const QString &) -> std::optional<QString> {
            return m_country->value() ? std::nullopt
                                      : std::optional<QString>(QStringLiteral("Select Country"));
        });
        return m_country;
    }
    if (input.name == QLatin1String("field_state_id")) {
        m_state = dropdown([this](std::optional<QString> value) { chooseState(value); });
        return m_state;
    }
    if (input.name == QLatin1String("field_city_id")) {
        // Nothing depends on the town, so choosing one records the id and marks it as touched,
        // with no list to clear or load.
        m_city = dropdown([this](std::optional<QString> value) {
            m_heldCity.touched = true;
            m_cityId = supplierIdOf(value);
        });
        return m_city;
    }
    // Gender and image share this frame: a caption on top and a row below it that the branches
    // fill.
    auto *box = new QWidget(parent);
    box->setObjectName(input.name);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(supplierCaption(label, box));
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    if (input.name == QLatin1String("supplierGender")) {
        // Both buttons have the box as parent, and Qt lets just one radio button per parent be
        // checked, so no button group is needed.
        m_male = new QRadioButton(QStringLiteral("Male"), box);
        m_male->setObjectName(QStringLiteral("genderMale"));
        m_female = new QRadioButton(QStringLiteral("Female"), box);
        m_female->setObjectName(QStringLiteral("genderFemale"));
        // Set before the handlers are connected, so showing the record's gender does not count as
        // a choice.
        m_male->setChecked(m_gender == QLatin1String("Male"));
        m_female->setChecked(m_gender == QLatin1String("Female"));
        // A change toggles both buttons, one off and one on; the test lets the one switched on
        // write the value.
        connect(m_male, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                m_gender = QStringLiteral("Male");
        });
        connect(m_female, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                m_gender = QStringLiteral("Female");
        });
        row->addWidget(m_male);
        row->addWidget(m_female);
        row->addStretch(1);
    } else {
        auto *choose = new QPushButton(QStringLiteral("Choose File"), box);
        choose->setObjectName(QStringLiteral("chooseFileButton"));
        LeadingIcon::set(choose, QStringLiteral("upload"), AppTheme::primary, 16);
        choose->setCursor(Qt::PointingHandCursor);
        AppTheme::setButtonStyle(choose, AppTheme::ButtonStyle::Outlined);
        connect(choose, &QPushButton::clicked, this, [this] { pickImage(); });
        row->addWidget(choose);
        // Empty at first; the constructor calls updateFileStatus() once the fields stand. It takes
        // the rest of the row, so the button keeps its own width.
        m_fileStatus = new ElidedLabel(QString(), box);
        m_fileStatus->setObjectName(QStringLiteral("fileStatus"));
        m_fileStatus->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row->addWidget(m_fileStatus, 1);
    }
    column->addLayout(row);
    return box;
}

// ---- Holders and the address ---------------------------------------------------------------

void SupplierFormScreen::findHolders() {
    // Looks the providers up and connects to them once. It is called from several places because
    // the form may not have a provider root when it is built; a call that finds none changes
    // nothing and leaves the next one to try.
    ProviderRoot *root = Providers::of(this);
    if (!root || m_inventory)
        return;
    // m_inventory also serves as the mark that the lookup is done. Without that test each later
    // call would connect again, and one change would refresh the choices several times.
    m_inventory = &root->read<InventoryProvider>();
    m_users = &root->read<UserProvider>();
    m_branches = &root->read<BranchProvider>();
    // The load functions need no follow-up of their own: when a provider reports new lists, both
    // connections lead to refreshChoices().
    connect(m_users, &ChangeNotifier::changed, this, &SupplierFormScreen::refreshChoices);
    connect(m_branches, &ChangeNotifier::changed, this, &SupplierFormScreen::refreshChoices);
}

// Second chance for a form that was built outside a provider root and placed under one later. The
// dropdowns are refreshed at once, as the lists may be loaded already.
void SupplierFormScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!m_inventory) {
        findHolders();
        refreshChoices();
    }
}

void SupplierFormScreen::afterFirstFrame() {
    findHolders();
    // The flag is set after the holders are found, so a call without them does not use up the one
    // start.
    if (m_loadsStarted || !m_inventory)
        return;
    m_loadsStarted = true;
    refreshChoices();
    loadAddress();
}

// Walks from country to state to town, since each list depends on the choice before it. Form and
// providers can be destroyed during a wait, so they are held as QPointer and tested again after
// each one.
QCoro::Task<> SupplierFormScreen::loadAddress() {
    QPointer<SupplierFormScreen> self(this);
    QPointer<UserProvider> users = m_users;
    QPointer<BranchProvider> branches = m_branches;
    // Not awaited, as nothing below reads what it brings; it runs beside the address loads.
    m_inventory->fetchMetadata();
    try {
        if (users)
            co_await users->fetchMetadata();
        // A new supplier has no place to restore, so for it the work ends with the country list.
        if (!self || !m_supplier || !branches)
            co_return;
        // The edited supplier's place, step by step; a step that finds nothing ends it. A held id
        // goes on without its list, so that the states and towns still load.
        const SupplierModel supplier = *m_supplier;
        // An id is taken as it stands. The name is compared just when there is no usable id, and
        // the first country with the same name wins: "india " in the record finds "India" in the
        // list.
        std::optional<qint64> country = supplierIdOf(supplier.countryId);
        if (!country && users && users->metadata())
            for (const MetadataOption &item : users->metadata()->countries)
                if (supplier.heldCountry &&
                    supplierFolded(item.name) == supplierFolded(*supplier.heldCountry)) {
                    country = item.id;
                    break;
                }
        if (!country)
            co_return;
        // Set directly and not through chooseCountry(), which would mark the place as touched and
        // clear state and town. It is set before the refresh, so if the dropdown reports the new
        // value back, chooseCountry() finds it unchanged and returns.
        m_countryId = country;
        refreshChoices();
        // branches->states is read right after this, so the wait has to be over before a state can
        // be found by name.
        co_await branches->fetchStates(*country);
        if (!self || !branches)
            co_return;
        // The same search one level down, among the states just loaded. Without a match the
        // country stays chosen and the walk stops, as towns cannot be fetched without a state.
        std::optional<qint64> state = supplierIdOf(supplier.stateId);
        if (!state)
            for (const Json &entry : branches->states) {
                const MetadataOption item = MetadataOption::state(entry);
                if (supplierFolded(item.name) == supplierFolded(supplier.state)) {
                    state = item.id;
                    break;
                }
            }
        if (!state)
            co_return;
        m_stateId = state;
        refreshChoices();
        co_await branches->fetchCities(*state);
        if (!self || !branches)
            co_return;
        // The last step: the town's id, or its name among the towns of that state. Nothing is
        // loaded after it.
        std::optional<qint64> city = supplierIdOf(supplier.cityId);
        if (!city)
            for (const Json &entry : branches->cities) {
                const MetadataOption item = MetadataOption::city(entry);
                if (supplierFolded(item.name) == supplierFolded(supplier.city)) {
                    city = item.id;
                    break;
                }
            }
        if (!city)
            co_return;
        m_cityId = city;
        refreshChoices();
    } catch (const std::exception &) {
        // The holders log their own failures.
    }
}

// Brings the dropdowns in line with the providers and the three ids. It can run at any time after
// buildInputs() and as often as needed, because it changes a field just where that differs.
void SupplierFormScreen::refreshChoices() {
    QList<DropdownItem> countries, states, cities;
    // Until the metadata has come the list stays empty, and the held country goes to shownItems()
    // with nothing beside it.
    if (m_users && m_users->metadata())
        for (const MetadataOption &country : m_users->metadata()->countries)
            countries.append({QString::number(country.id), country.name});
    if (m_branches) {
        for (const Json &entry : m_branches->states) {
            const MetadataOption item = MetadataOption::state(entry);
            states.append({QString::number(item.id), item.name});
        }
        for (const Json &entry : m_branches->cities) {
            const MetadataOption item = MetadataOption::city(entry);
            cities.append({QString::number(item.id), item.name});
        }
    }
    // A list is replaced only when it changed, so that an open menu is not disturbed.
    const auto show = [](SearchableDropdown *field, const QList<DropdownItem> &items,
                         const std::optional<qint64> &chosen) {
        if (field->items() != items)
            field->setItems(items);
        // Compared first for the same reason as the items. The value follows the items because it
        // names one of them by id.
        if (field->value() != supplierIdText(chosen))
            field->setValue(supplierIdText(chosen));
    };
    const bool statesFailed = m_branches && m_branches->statesFailed;
    const bool citiesFailed = m_branches && m_branches->citiesFailed;
    // shownItems() adds what the record holds to what the provider lists. States and towns pass on
    // whether their load failed; the country passes false, and its failure is reported by the line
    // at the end.
    show(m_country, m_heldCountry.shownItems(countries, false), m_countryId);
    show(m_state, m_heldState.shownItems(states, statesFailed), m_stateId);
    show(m_city, m_heldCity.shownItems(cities, citiesFailed), m_cityId);
    m_placeFailures.show(m_branches, m_users && m_users->metadataFailed());
}

// Called when the country dropdown reports a value. A state and a town belong to the old country,
// so a real change drops both: going from country 1 to 2 empties the two fields and then loads the
// states of 2.
void SupplierFormScreen::chooseCountry(std::optional<QString> value) {
    const std::optional<qint64> chosen = supplierIdOf(value);
    // Stops here when refreshChoices() has merely shown the stored id, which would otherwise wipe
    // the state and town just restored.
    if (chosen == m_countryId)
        return;
    // All three count as touched, because state and town are emptied by the same choice. Otherwise
    // fieldsMap() would treat them as untouched and leave the old ones in place.
    m_heldCountry.touched = m_heldState.touched = m_heldCity.touched = true;
    m_countryId = chosen;
    // The ids are cleared before the fields, so if a field reports its new empty value,
    // chooseState() finds nothing changed and returns.
    m_stateId.reset();
    m_cityId.reset();
    m_state->setValue(std::nullopt);
    m_city->setValue(std::nullopt);
    // Not awaited; the new states reach the dropdown through the branch provider's change signal.
    // Clearing the country loads nothing.
    if (m_countryId && m_branches)
        m_branches->fetchStates(*m_countryId);
}

// As chooseCountry(), one level lower: the town is dropped and the towns of the new state are
// loaded, while the country and its touched mark stay as they were.
void SupplierFormScreen::chooseState(std::optional<QString> value) {
    const std::optional<qint64> chosen = supplierIdOf(value);
    if (chosen == m_stateId)
        return;
    m_heldState.touched = m_heldCity.touched = true;
    m_stateId = chosen;
    m_cityId.reset();
    m_city->setValue(std::nullopt);
    if (m_stateId && m_branches)
        m_branches->fetchCities(*m_stateId);
}

// ---- Values ----------------------------------------------------------------------------------

QString SupplierFormScreen::text(const char *name) const {
    return m_rows.text(QString::fromLatin1(name)).trimmed();
}

// Builds the request in three passes: the plain fields, the place ids and the note. It reads the
// widgets at the moment of the call, so it belongs at the time of sending and not earlier.
Json SupplierFormScreen::fieldsMap() const {
    Json fields = Json::object();
    // The function at the end is asked for values the form itself supplies, here the gender. With
    // none chosen it gives null, which the row's unlessEmpty() keeps out of the request.
    m_rows.writeInto(fields,
                     {"field_company_name", "field_firstname", "field_lastname", "field_email",
                      "field_mobile", "field_landline_no", "supplierGender", "field_address"},
                     [this](const FormInput<SupplierModel> &) {
                         return m_gender ? Json(JsonReader::toUtf8(*m_gender)) : Json();
                     });
    // The ids as the dropdowns show them; an edited supplier's place the user never touched goes
    // back as it was, and one it never had is not sent at all (an empty id would wipe it).
    const auto place = [this](const HeldChoice &held,
                              const SearchableDropdown *field) -> std::optional<Json> {
        const std::optional<QString> sent = held.sent(field->value());
        // With no id to send there are two outcomes. An edited supplier whose state was not
        // touched gives nothing, so the field is left out; a state the user cleared, or one left
        // open on a new supplier, goes as an empty text.
        if (!sent && isEditing() && !held.touched)
            return std::nullopt;
        return JsonReader::toUtf8(sent.value_or(QString()));
    };
    PlaceChoices::PlaceIds{place(m_heldCountry, m_country), place(m_heldState, m_state),
                           place(m_heldCity, m_city)}
        .writeInto(fields, "city");
    // The note has a pass of its own because its value is an array put together from the text
    // field and not the text itself.
    m_rows.writeInto(fields, {"attachedNote"}, [this](const FormInput<SupplierModel> &) {
        const Json note = AttachedNoteRows::entry(
            AttachedNoteRows::textOnly(), m_rows.input(QStringLiteral("field_notes")), isEditing());
        // Without a text the array is empty and unlessEmpty() leaves the field out. One note makes
        // an array of one, which is where the index in notes[0] comes from.
        return note.empty() ? Json::array() : Json::array({note});
    });
    return fields;
}

// Holds the image picked in this session or nothing. Editing a supplier without picking a file
// sends no image.
FileEntries SupplierFormScreen::files() const {
    FileEntries files;
    if (m_pickedImage)
        files.append({QStringLiteral("image"), *m_pickedImage});
    return files;
}

// A newly picked file goes before the stored one, so the label names what saving will send. "No
// file chosen" appears when there is neither.
void SupplierFormScreen::updateFileStatus() {
    const QString shown = m_pickedImage ? *m_pickedImage : m_storedImage;
    m_fileStatus->setText(shown.isEmpty() ? QStringLiteral("No file chosen")
                                          : RecordUi::fileNameOf(shown, true));
}

QCoro::Task<> SupplierFormScreen::pickImage() {
    QPointer<SupplierFormScreen> self(this);
    const std::optional<QString> picked = co_await InventoryFormSave::pickImage();
    // The file dialog can stay open longer than the form lives, so the form is tested first.
    // Cancelling gives no file and keeps an earlier pick.
    if (!self || !picked)
        co_return;
    m_pickedImage = picked;
    updateFileStatus();
}

QCoro::Task<> SupplierFormScreen::save() {
    // Tries once more for a form that found no providers before, since m_inventory is passed on in
    // the next statement.
    findHolders();
    // Hands over a function and not the finished fields, so the inputs are read when
    // InventoryFormSave calls it. An edit adds the id of the record it started from; a new
    // supplier has none to give.
    return InventoryFormSave::save(
        this, m_frame, m_form, nullptr, m_inventory,
        [this](InventoryProvider &inventory) {
            return isEditing() ? inventory.updateSupplier(m_supplier->id, fieldsMap(), files())
                               : inventory.addSupplier(fieldsMap(), files());
        },
        InventoryFormSave::textsOf(QStringLiteral("Supplier"), isEditing()));
}
