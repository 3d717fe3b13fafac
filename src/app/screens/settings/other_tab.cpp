/*
 * Edits the time zone, language, date format, currency and service defaults, which are stored in
 * two places: a time-zone section and the general record. Change notices from the store go through
 * refresh, which takes stored values into m_chosen and the untouched inputs and then rebuilds the
 * dropdowns from m_chosen. Notices from the user provider rebuild the dropdowns only. UPDATE
 * enters at requestSave, which holds the save back while a load is running; save then collects the
 * values and saveSteps writes the section first and the general record second. The touched marks
 * are cleared only when both steps succeed.
 */
#include "screens/settings/other_tab.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "providers/general_setting_provider.h"
#include "providers/user_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/choice_load_failure.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "screens/settings/settings_rows.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "ui/field_validators.h"

#include <QCheckBox>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

using Section = GeneralSettingProvider::Section;

const QString selectText = QStringLiteral("Please select an option");
const QString otherRequiredText = QStringLiteral("This field is required");

// Builds items from value and text pairs. A null text shows the value itself, so {"UTC", nullptr}
// is offered as "UTC", while {"en", "English"} shows the name and stores the code.
QList<DropdownItem> builtIn(std::initializer_list<std::pair<const char *, const char *>> items) {
    QList<DropdownItem> list;
    for (const auto &[value, text] : items)
        list.append({QString::fromUtf8(value), QString::fromUtf8(text ? text : value)});
    return list;
}

// Lists to fall back on when the server offers none. The argument is a Choice cast to int, so the
// cases must follow the order of that enum. Currency has no list here and gets the empty one.
const QList<DropdownItem> &builtInItems(int choice) {
    static const QList<DropdownItem> timezones = builtIn({{"Asia/Kolkata", nullptr},
                                                          {"UTC", nullptr},
                                                          {"America/New_York", nullptr},
                                                          {"Europe/London", nullptr},
                                                          {"Australia/Sydney", nullptr},
                                                          {"Asia/Dubai", nullptr},
                                                          {"Asia/Singapore", nullptr}});
    static const QList<DropdownItem> languages = builtIn({{"en", "English"},
                                                          {"es", "Spanish"},
                                                          {"fr", "French"},
                                                          {"hi", "Hindi"},
                                                          {"ar", "Arabic"},
                                                          {"de", "German"},
                                                          {"pt", "Portuguese"}});
    static const QList<DropdownItem> dateFormats =
        builtIn({{"yyyy-mm-dd", nullptr},
                 {"dd-mm-yyyy", nullptr},
                 {"mm-dd-yyyy", nullptr},
                 {"Y-m-d", nullptr},
                 {"d-m-Y", nullptr},
                 {"F j, Y", "F j, Y (e.g. January 1, 2023)"},
                 {"d M Y", "d M Y (e.g. 1 Jan 2023)"}});
    static const QList<DropdownItem> none;
    switch (choice) {
    case 0:
        return timezones;
    case 1:
        return languages;
    case 2:
        return dateFormats;
    default:
        return none;
    }
}

// Where each option list may stand: the keys tried, and whether the general data comes first.
struct ListKeys {
    // Tried in this order, so the first key that holds a list wins.
    std::initializer_list<std::string_view> keys;
    // The one key looked up in the stored time-zone section, after both responses have given no
    // list.
    const char *timezoneKey;
    bool generalFirst;
};

// The rows follow the order of Choice and there are four of them, so the argument must lie between
// 0 and 3. The employee choice has no row, as its items come from the user provider.
const ListKeys &listKeys(int choice) {
    static const ListKeys table[] = {
        {{"timezones", "timezone_list", "timezone", "time_zone"}, "timezones", false},
        {{"languages", "language_list", "language"}, "languages", false},
        {{"date_formats", "date_format_list", "date_format"}, "date_formats", false},
        {{"currencies", "currency_list", "currency", "currancy_list"}, "currencies", true},
    };
    return table[choice];
}

// Looks for an array under the key, first at the top of the map and then inside its "data" object.
// With the key "currencies", both {"currencies": [...]} and {"data": {"currencies": [...]}} are
// found. A key holding something else, such as "timezone": "UTC", is passed over. The pointer
// leads into the map and is good only while that map stands unchanged.
const Json *listIn(const std::optional<Json> &map, std::string_view key) {
    if (!map || !map->is_object())
        return nullptr;
    const Json *value = JsonReader::find(*map, {key});
    if (value && value->is_array())
        return value;
    const Json *data = JsonReader::find(*map, {"data"});
    if (data && data->is_object()) {
        const Json *inner = JsonReader::find(*data, {key});
        if (inner && inner->is_array())
            return inner;
    }
    return nullptr;
}

std::optional<QString> textAt(const Json &object, const char *key) {
    if (const Json *value = JsonReader::find(object, {key}))
        return JsonReader::text(*value);
    return std::nullopt;
}

bool offers(const QList<DropdownItem> &items, const QString &value) {
    return std::any_of(items.cbegin(), items.cend(),
                       [&value](const DropdownItem &item) { return item.value == value; });
}

// A current choice no item carries is offered as one more item, showing its own value.
QList<DropdownItem> withCurrent(QList<DropdownItem> items, const std::optional<QString> &current) {
    // This keeps a stored value visible when the server's list no longer has it. An empty choice
    // adds nothing, as it would only offer a blank line.
    if (current && !current->isEmpty() && !offers(items, *current))
        items.append({*current, *current});
    return items;
}

// What UPDATE sends of the tab: its choices as they stand.
struct OtherTabChoices {
    // An empty optional means that no choice has been made. These are taken from m_chosen, not
    // from the dropdowns.
    std::optional<QString> timezone;
    std::optional<QString> language;
    std::optional<QString> dateFormat;
    std::optional<QString> currency;
    std::optional<QString> employee;
    bool editService = false;
    bool frontendService = false;
    QString charge;   // trimmed
    QString password; // as typed
};

using OtherTabRow = FormRow<OtherTabChoices>;

// The time-zone section: each choice made.
const QList<OtherTabRow> &otherTimezoneRows() {
    using C = OtherTabChoices;
    static const QList<OtherTabRow> rows{
        OtherTabRow::setting("timezone", &C::timezone),
        OtherTabRow::setting("language", &C::language),
        OtherTabRow::setting("date_format", &C::dateFormat),
    };
    return rows;
}

// The tab's keys of the general record, sent after the stored ones.
const QList<OtherTabRow> &otherGeneralRows() {
    using C = OtherTabChoices;
    using JsonReader::toUtf8;
    // These are written over a body that already holds the stored settings, so each key given here
    // replaces the stored value, and a row that yields nothing leaves it as it is.
    static const QList<OtherTabRow> rows{
        OtherTabRow::setting("currancy", &C::currency),
        OtherTabRow::setting("edit_service", SettingsRows::switchAs(&C::editService, 1, 0)),
        OtherTabRow::setting("frontend_service", SettingsRows::switchAs(&C::frontendService, 1, 0)),
        // No employee chosen goes as 0.
        OtherTabRow::setting("default_emp",
                             [](const C &c) {
                                 // An empty text counts as no employee, the same as an unset
                                 // choice. A chosen one goes as text, for example "12".
                                 return c.employee && !c.employee->isEmpty()
                                            ? Json(toUtf8(*c.employee))
                                            : Json(0);
                             }),
        OtherTabRow::setting("default_charge", [](const C &c) { return Json(toUtf8(c.charge)); }),
        // Write-only: sent exactly as typed, and only when typed; left out it stays as stored.
        OtherTabRow::setting("default_password",
                             [](const C &c) -> std::optional<Json> {
                                 // No value makes the row drop out, so an empty field can never
                                 // overwrite the stored password with an empty one.
                                 if (c.password.isEmpty())
                                     return std::nullopt;
                                 return Json(toUtf8(c.password));
                             }),
    };
    return rows;
}

QCheckBox *switchBox(const QString &name, QWidget *parent) {
    auto *box = new QCheckBox(QStringLiteral("Enable"), parent);
    box->setObjectName(name);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

} // namespace

// Turns the server's entries into dropdown items, whatever their shape. The value comes from the
// first present of "id", "code" and "value", the text from the first of "name", "currency",
// "symbol" and "label". {"id": 3, "name": "Rupee"} gives value "3" with text "Rupee"; {"code":
// "USD", "symbol": "$"} gives "USD" with text "USD - $".
QList<DropdownItem> OtherTab::dynamicItems(const QList<Json> &list,
                                           const std::optional<QString> &current) {
    QList<DropdownItem> items;
    for (const Json &entry : list) {
        // Entries that are not objects have none of these keys and are left out.
        if (!entry.is_object())
            continue;
        QString value;
        if (const Json *present = JsonReader::findPresent(entry, {"id"}))
            value = JsonReader::text(*present);
        else if (const Json *code = JsonReader::findPresent(entry, {"code"}))
            value = JsonReader::text(*code);
        else if (const Json *plain = JsonReader::findPresent(entry, {"value"}))
            value = JsonReader::text(*plain);
        QString text;
        if (const Json *name = JsonReader::findPresent(entry, {"name"}))
            text = JsonReader::text(*name);
        else if (const Json *currency = JsonReader::findPresent(entry, {"currency"}))
            text = JsonReader::text(*currency);
        else if (const Json *symbol = JsonReader::findPresent(entry, {"symbol"}))
            text = (value.isEmpty() ? QString() : value + QStringLiteral(" - ")) +
                   JsonReader::text(*symbol);
        else if (const Json *label = JsonReader::findPresent(entry, {"label"}))
            text = JsonReader::text(*label);
        // An entry with none of the known keys is still offered, with its whole text as both value
        // and label.
        if (value.isEmpty() && text.isEmpty())
            value = text = JsonReader::text(entry);
        // With a value but no text, the value is shown, so no such line is blank.
        items.append({value, text.isEmpty() ? value : text});
    }
    return withCurrent(std::move(items), current);
}

// Builds the inputs first and connects the providers last, because both slots use the dropdowns
// and the failure note without null checks. The employees are requested after the connection is
// made, so the notice of their arrival reaches refreshItems.
OtherTab::OtherTab(GeneralSettingProvider &store, UserProvider &users, QWidget *parent)
    : QWidget(parent)
    , m_store(&store)
    , m_users(&users) {
    setObjectName(QStringLiteral("otherTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = SettingsRows::tabFrame(QStringLiteral("UPDATE"), this);
    layout->addWidget(m_frame);
    m_form = new AppForm(m_frame);
    QWidget *card = m_frame->card();

    const char *names[] = {"otherTimezone", "otherLanguage", "otherDateFormat", "otherCurrency",
                           "otherEmployee"};
    // The index equals the Choice cast to int. m_dropdowns and m_chosen grow side by side in this
    // order, as do the names above, and dropdown() and the other lookups rely on it.
    for (int index = 0; index < 5; ++index) {
        auto *box = new AppDropdown(card);
        box->setObjectName(QString::fromLatin1(names[index]));
        m_dropdowns.append(box);
        m_chosen.append(std::nullopt);
        connect(box, &AppDropdown::valueChanged, this,
                [this, box, index](std::optional<QString> v) {
                    // Marking and storing go together: the mark keeps a later load from replacing
                    // the choice in m_chosen, from which the dropdown is set again on each
                    // refresh.
                    m_touched.insert(box);
                    m_chosen[index] = v;
                });
        if (index == int(Choice::Currency)) {
            // With no currency to offer and none stored, the currency is optional.
            box->setValidator([box](const QString &text) -> std::optional<QString> {
                // The items are read at validation time, not now, as the list is still empty here.
                // Once there is at least one currency to offer, an empty choice is an error.
                if (text.isEmpty() && !box->items().isEmpty())
                    return selectText;
                return std::nullopt;
            });
        } else {
            box->setValidator(FieldValidators::required(selectText));
        }
        m_form->addField(box);
    }
    m_editService = switchBox(QStringLiteral("otherEditService"), card);
    m_frontendService = switchBox(QStringLiteral("otherFrontendService"), card);
    // clicked comes only from the user, whereas toggled would also answer the setChecked calls in
    // fillFromStore and mark the boxes as touched by a mere load.
    for (QCheckBox *box : {m_editService, m_frontendService})
        connect(box, &QCheckBox::clicked, this, [this, box] { m_touched.insert(box); });
    m_charge = new AppTextField(card);
    m_charge->setObjectName(QStringLiteral("otherDefaultCharge"));
    m_charge->setHint(QStringLiteral("Enter Default Service Charge"));
    m_charge->setValidator(
        FieldValidators::all({FieldValidators::required(otherRequiredText),
                              FieldValidators::amount(FieldValidators::Zero::Allowed)}));
    connect(m_charge, &AppTextField::textEdited, this, [this] { m_touched.insert(m_charge); });
    m_form->addField(m_charge);
    // The password field is neither added to the form nor filled from the store, so it needs no
    // touched mark. It is optional and starts empty.
    m_password = new AppTextField(card);
    m_password->setObjectName(QStringLiteral("otherDefaultPassword"));
    m_password->setHint(QStringLiteral("Leave empty to keep the current password"));
    m_password->setPasswordMode(true);

    const auto row = [this](const char *label, bool required, QWidget *input) {
        SettingsRows::addRow(m_frame, QString::fromUtf8(label), required, input);
    };
    SettingsRows::addHeading(m_frame, QStringLiteral("TIMEZONE"));
    row("Select Timezone", true, dropdown(Choice::Timezone));
    SettingsRows::addHeading(m_frame, QStringLiteral("LANGUAGE"));
    row("Select Language", true, dropdown(Choice::Language));
    SettingsRows::addHeading(m_frame, QStringLiteral("DATE FORMAT"));
    row("Select Date Format", true, dropdown(Choice::DateFormat));
    SettingsRows::addHeading(m_frame, QStringLiteral("CURRENCY"));
    row("Select Currency", true, dropdown(Choice::Currency));
    SettingsRows::addHeading(m_frame, QStringLiteral("SERVICE"));
    row("Edit service after creating invoice", false, m_editService);
    SettingsRows::addHeading(m_frame, QStringLiteral("FRONTEND SERVICE BOOKING"));
    row("Frontend Service Booking", false, m_frontendService);
    row("Assign Job To", true, dropdown(Choice::Employee));
    row("Default Service Charge(₹)", true, m_charge);
    row("Default Password", false, m_password);
    m_employeesFailure = ChoiceLoadFailure::attach(
        dropdown(Choice::Employee), QStringLiteral("The employees could not be loaded."));
    connect(m_employeesFailure, &ChoiceLoadFailure::retryClicked, this, [this] {
        if (m_users)
            m_users->fetchEmployees();
    });
    m_frame->addButtons();
    connect(m_frame, &RecordFormFrame::submitClicked, this, &OtherTab::requestSave);

    connect(&store, &ChangeNotifier::changed, this, &OtherTab::refresh);
    connect(&users, &ChangeNotifier::changed, this, &OtherTab::refreshItems);
    refresh();
    users.fetchEmployees();
}

// The list must hold all five dropdowns before this is called, which is why the constructor
// creates them ahead of the rows.
AppDropdown *OtherTab::dropdown(Choice choice) const {
    return m_dropdowns.at(int(choice));
}

// Runs on each change notice from the store, and again after a save. The order matters:
// fillFromStore sets m_chosen, refreshItems shows it, and only then may a waiting save go out, so
// that it sends the values just loaded together with the user's own.
void OtherTab::refresh() {
    if (!m_store)
        return;
    SettingsRows::followSectionFailure(m_failureBar, this, *m_store, Section::Timezone);
    fillFromStore();
    refreshItems();
    if (m_saveWaiting && !m_store->isLoading()) {
        // The flag is cleared before the save starts, because the save can cause further change
        // notices that lead back here and would otherwise start it again.
        m_saveWaiting = false;
        save();
    }
}

// Stored values fill every input the user has not changed, each time the store reads them.
void OtherTab::fillFromStore() {
    // Puts a stored value into m_chosen unless the user has made this choice already. The dropdown
    // itself is not changed here; refreshItems does that afterwards.
    const auto take = [this](Choice choice, std::optional<QString> value) {
        if (m_touched.contains(dropdown(choice)))
            return;
        m_chosen[int(choice)] = std::move(value);
    };
    // A section or record that has not been loaded is skipped, so its choices stay as they are
    // instead of being emptied.
    if (const std::optional<Json> &timezone = m_store->section(Section::Timezone)) {
        take(Choice::Timezone, textAt(*timezone, "timezone"));
        take(Choice::Language, textAt(*timezone, "language"));
        take(Choice::DateFormat, textAt(*timezone, "date_format"));
    }
    if (const std::optional<GeneralSettingModel> &settings = m_store->settings()) {
        take(Choice::Currency, settings->currancy);
        std::optional<QString> employee;
        // A stored 0 means no employee, matching what is sent when none is chosen. The empty value
        // is still taken, so it replaces an employee filled in by an earlier load.
        if (settings->defaultEmp && *settings->defaultEmp != 0)
            employee = QString::number(*settings->defaultEmp);
        take(Choice::Employee, employee);
        // Only a stored 1 ticks the box; any other stored value leaves it unticked.
        if (!m_touched.contains(m_editService))
            m_editService->setChecked(settings->editService == 1);
        if (!m_touched.contains(m_frontendService))
            m_frontendService->setChecked(settings->frontendService == 1);
        if (!m_touched.contains(m_charge))
            m_charge->setText(settings->defaultCharge.value_or(QString()));
    }
}

// Finds the server's option list for one of the first four choices. All keys are tried in one
// response before the next is looked at, so for the currency a late key such as "currancy_list" in
// the general data beats "currencies" in the time-zone response. The store must be there, which
// refreshItems has checked.
QList<Json> OtherTab::optionList(Choice choice) const {
    const ListKeys &where = listKeys(int(choice));
    const std::optional<Json> &response = m_store->timezoneResponse();
    const std::optional<Json> &general = m_store->generalData();
    const std::optional<Json> *maps[] = {where.generalFirst ? &general : &response,
                                         where.generalFirst ? &response : &general};
    for (const std::optional<Json> *map : maps) {
        for (std::string_view key : where.keys) {
            // The first array found ends the search even if it is empty. The empty result then
            // makes refreshItems use the built-in list.
            if (const Json *list = listIn(*map, key))
                return QList<Json>(list->begin(), list->end());
        }
    }
    if (const std::optional<Json> &timezone = m_store->section(Section::Timezone)) {
        const Json *list = JsonReader::find(*timezone, {where.timezoneKey});
        if (list && list->is_array())
            return QList<Json>(list->begin(), list->end());
    }
    return {};
}

// Rebuilds the items of the five dropdowns and sets each to its value in m_chosen. It never alters
// m_chosen, so it can run on notices from either provider without losing a choice.
void OtherTab::refreshItems() {
    if (!m_store)
        return;
    for (Choice choice :
         {Choice::Timezone, Choice::Language, Choice::DateFormat, Choice::Currency}) {
        // A list from the server replaces the built-in one entirely. Either way the current choice
        // is added if it is missing, so "Europe/Paris" as the stored time zone still shows
        // although the built-in list lacks it.
        const QList<Json> list = optionList(choice);
        const std::optional<QString> &current = m_chosen.at(int(choice));
        const QList<DropdownItem> items = list.isEmpty()
                                              ? withCurrent(builtInItems(int(choice)), current)
                                              : dynamicItems(list, current);
        AppDropdown *box = dropdown(choice);
        // An equal list is left in place, as notices arrive often and mostly concern other data.
        // The value is set regardless, since it can change on its own.
        if (box->items() != items)
            box->setItems(items);
        box->setValue(current);
    }
    QList<DropdownItem> employees;
    if (m_users) {
        for (const EmployeeModel &employee : m_users->employees())
            employees.append(
                {employee.id, employee.firstName + QLatin1Char(' ') + employee.lastName});
    }
    const std::optional<QString> &employee = m_chosen.at(int(Choice::Employee));
    // Until the employees have arrived, or when the stored one is not among them, the choice still
    // needs an item to show: id 12 then reads "Employee 12".
    if (employee && !employee->isEmpty() && !offers(employees, *employee))
        employees.append({*employee, QStringLiteral("Employee ") + *employee});
    // A missing user provider does not count as a failed load, so the note with its retry shows
    // only when there is a failure to report.
    m_employeesFailure->setFailed(m_users && m_users->employeeStore().loadFailure().has_value());
    AppDropdown *box = dropdown(Choice::Employee);
    if (box->items() != employees)
        box->setItems(employees);
    box->setValue(employee);
}

// The entry from the UPDATE button. It ignores clicks while a save is running or waiting and stops
// on invalid input, so at most one save is under way.
void OtherTab::requestSave() {
    if (m_saving || m_saveWaiting || !m_store || !m_form->validate())
        return;
    if (m_store->isLoading()) {
        // Saved once the load has ended and its values are shown.
        m_saveWaiting = true;
        // The form stays busy through the wait. refresh starts the save once loading is over, and
        // from there save either hands the busy state to runInPlace or ends it itself.
        m_frame->setBusy(true);
        return;
    }
    save();
}

// Collects the choices, runs both write steps and reports them as one. It is reached directly from
// requestSave or, after a wait, from refresh.
QCoro::Task<> OtherTab::save() {
    if (m_saving || !m_store)
        co_return;
    // Checked again because a load may have ended since requestSave looked: it can have emptied an
    // untouched input, or brought currencies that make the currency required. Giving up here has
    // to end the busy state set for the wait, or the button would stay blocked.
    if (!m_form->validate()) {
        m_frame->setBusy(false);
        co_return;
    }
    QPointer<OtherTab> self(this);
    m_saving = true;

    const auto chosen = [this](Choice choice) { return m_chosen.at(int(choice)); };
    OtherTabChoices values;
    values.timezone = chosen(Choice::Timezone);
    values.language = chosen(Choice::Language);
    values.dateFormat = chosen(Choice::DateFormat);
    values.currency = chosen(Choice::Currency);
    values.employee = chosen(Choice::Employee);
    values.editService = m_editService->isChecked();
    values.frontendService = m_frontendService->isChecked();
    values.charge = m_charge->text().trimmed();
    values.password = m_password->text();
    // Holds only the three keys of the time-zone section; the remaining values travel in the
    // general body.
    Json timezone = RecordFormRows<OtherTabChoices>(otherTimezoneRows(), true).bodyFrom(values);

    std::optional<Json> general;
    // The settings are copied, so the body is built from one fixed state. When none have been
    // loaded, general stays empty and saveSteps leaves out the second step.
    if (const std::optional<GeneralSettingModel> settings = m_store->settings()) {
        // The general settings go again as stored, the server taking them all at once.
        Json body = SettingsRows::generalSettingBody(*settings, false);
        // The tab's own keys are written after the stored ones, so they win. If the stored charge
        // is 100 and the field says 150, the body leaves with 150, and the name and address go
        // back unchanged.
        RecordFormRows<OtherTabChoices>(otherGeneralRows(), true).writeFrom(values, body);
        general = std::move(body);
    }

    // One message for both steps, in the plain colour whichever way they went.
    const auto plain = [](QWidget *page, const QString &text) { RecordUi::showPlain(page, text); };
    RecordFormSave::Texts texts(QString(), QStringLiteral("Failed to update Some settings"), true);
    texts.announce = [plain](QWidget *page) {
        plain(page, QStringLiteral("Settings updated successfully"));
    };
    texts.announceFailure = plain;
    QCoro::Task<WriteOutcome> write = saveSteps(std::move(timezone), std::move(general));
    QCoro::Task<bool> saving =
        RecordFormSave::runInPlace(QPointer<QWidget>(this), RecordFormSave::busyOf(m_frame),
                                   std::move(write), std::move(texts));
    const bool saved = co_await std::move(saving);
    // The tab may have been closed during the writes; its members can be used only after this
    // check.
    if (!self)
        co_return;
    m_saving = false;
    if (saved) {
        // The marks go only after success. After a failure they keep the user's values from being
        // replaced by the next load, so UPDATE can be pressed again.
        m_touched.clear();
        refresh();
    }
}

// Writes the time-zone section, then the general record, one after the other. A failed first step
// does not stop the second; the two outcomes are joined at the end. Both bodies are taken by
// value, so they live in the coroutine across its waits.
QCoro::Task<WriteOutcome> OtherTab::saveSteps(Json timezone, std::optional<Json> general) {
    // Both the tab and the store can disappear during a wait. These local pointers can still be
    // tested then, whereas reading m_store would need a living tab. If either has gone, the steps
    // end with a failed outcome.
    QPointer<OtherTab> self(this);
    QPointer<GeneralSettingProvider> store = m_store;
    // Starts as a success so that a skipped step does not spoil the joined result.
    WriteOutcome timezoneSaved(true);
    // An empty body means there is nothing to send for the section, so no request is made.
    if (!timezone.empty()) {
        timezoneSaved = co_await store->saveTimezoneSetting(std::move(timezone));
        if (!self || !store)
            co_return WriteOutcome(false);
    }
    WriteOutcome generalSaved(true);
    if (general) {
        generalSaved = co_await store->saveSettings(std::move(*general));
        if (!self || !store)
            co_return WriteOutcome(false);
        // An outcome that looks good still counts as failed when the store holds a message after
        // the write. In that case the password stays in its field for another try.
        generalSaved.ok = generalSaved.ok && !store->message();
        // The typed password went with the general record: the field empties.
        if (generalSaved.ok)
            m_password->clear();
    }
    // A step whose outcome is unknown says so rather than that it failed.
    if (timezoneSaved.unknown)
        co_return timezoneSaved;
    // Comes after the time-zone check, so when both outcomes are unknown the first step's is the
    // one reported.
    if (generalSaved.unknown)
        co_return generalSaved;
    // Success needs both steps. If the section was written and the general record was not, the
    // result is a failure, and a further UPDATE sends both again.
    co_return WriteOutcome(generalSaved.ok && timezoneSaved.ok);
}
