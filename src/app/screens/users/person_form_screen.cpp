/*
 * Shows a form that adds a person or edits a stored one, and sends the result through the add or
 * update function of the kind it was given. A table of rows decides which inputs exist; the
 * constructor adjusts the rows, places and fills them, then follows the providers whose lists feed
 * the dropdowns. The chosen gender, place ids, picked picture and custom answers live in members
 * that input handlers and loads write and fieldsMap() or save() reads. Provider changes lead to
 * refreshChoices(), while loadAddress() walks from country to state to city, since each list
 * depends on the id before it. Coroutines hold the form weakly, because it can be closed while
 * they wait.
 */
#include "screens/users/person_form_screen.h"
#include "records/common/record_ui.h"

#include "core/app_theme.h"
#include "core/utils/date_input_formatter.h"
#include "core/utils/json_reader.h"
#include "models/person_json.h"
#include "platform/plugin_registry.h"
#include "providers/branch_provider.h"
#include "providers/settings_provider.h"
#include "records/forms/choice_load_failure.h"
#include "records/forms/place_items.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/leading_icon.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "ui/searchable_dropdown.h"
#include "widgets/custom_fields_form.h"
#include "widgets/place_choices.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

namespace {

// The object name of an input: "field_" and the key it is sent under.
QString fieldName(PersonField field) {
    // These names do three jobs: object name of the widget, key for finding an input again in the
    // rows, and, after the prefix, the key in the sent map. Changing one therefore changes the
    // request as well. There is no default case, so compilers that check enum switches can warn
    // when a new field has no name here.
    switch (field) {
    case PersonField::FirstName:
        return QStringLiteral("field_firstname");
    case PersonField::LastName:
        return QStringLiteral("field_lastname");
    case PersonField::Gender:
        return QStringLiteral("field_gender");
    case PersonField::Mobile:
        return QStringLiteral("field_mobile");
    case PersonField::Email:
        return QStringLiteral("field_email");
    case PersonField::Password:
        return QStringLiteral("field_password");
    case PersonField::ConfirmPassword:
        return QStringLiteral("field_password_confirmation");
    case PersonField::Dob:
        return QStringLiteral("field_dob");
    case PersonField::DisplayName:
        return QStringLiteral("field_displayname");
    case PersonField::CompanyName:
        return QStringLiteral("field_company_name");
    case PersonField::Landline:
        return QStringLiteral("field_landlineno");
    case PersonField::TaxId:
        return QStringLiteral("field_tax_id");
    case PersonField::JoinDate:
        return QStringLiteral("field_join_date");
    case PersonField::Designation:
        return QStringLiteral("field_designation");
    case PersonField::LeftDate:
        return QStringLiteral("field_left_date");
    case PersonField::Image:
        return QStringLiteral("field_image");
    case PersonField::Branch:
        return QStringLiteral("field_branch");
    case PersonField::Country:
        return QStringLiteral("field_country_id");
    case PersonField::State:
        return QStringLiteral("field_state_id");
    case PersonField::City:
        return QStringLiteral("field_city_id");
    case PersonField::Address:
        return QStringLiteral("field_address");
    }
    // Reached only by a value outside the cases above; its sent key would then be empty too.
    return QString();
}

// The key an input is sent under: its name after "field_".
std::string sentKeyOf(PersonField field) {
    // sizeof counts the terminating zero, so sizeof("field_") is 7 and the cut starts at 6:
    // "field_mobile" gives "mobile".
    return fieldName(field).mid(int(sizeof("field_")) - 1).toStdString();
}

// One line of text cut with an ellipsis when narrow; text() stays whole.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;

    // QLabel asks for the width of its whole text, so a long file name would keep the row from
    // getting narrower. Asking for one letter and the ellipsis lets the layout shrink the label,
    // while the height stays that of a normal label.
    QSize minimumSizeHint() const override {
        return {fontMetrics().horizontalAdvance(QStringLiteral("M…")),
                QLabel::minimumSizeHint().height()};
    }

protected:
    // The base paint is not called, so the label draws one line of plain text, left-aligned, and
    // takes its pen from the palette itself. The cut is worked out at each paint from the current
    // width, so resizing needs no other handling and text() is not altered.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        const QRect box = contentsRect();
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
    }
};

QLabel *personCaption(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(
        QStringLiteral("color: %1; font-weight: 600;").arg(AppTheme::label.name()));
    return label;
}

// No value, text that is not a number and a number too big for 64 bits all give no id: "12" gives
// 12, while "" and "abc" give none. The ok flag matters because a failed conversion returns 0,
// which would otherwise pass for an id.
std::optional<qint64> personIdOf(const std::optional<QString> &value) {
    if (!value)
        return std::nullopt;
    bool ok = false;
    const qint64 id = value->toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// The way back from personIdOf: dropdown items carry their ids as text, the form keeps them as
// numbers. 12 becomes "12", and no id stays no value, which clears the dropdown.
std::optional<QString> textOfId(const std::optional<qint64> &id) {
    return id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
}

Json jsonId(const std::optional<qint64> &id) {
    return id ? Json(*id) : Json();
}

} // namespace

PersonInput personInput(PersonField field, QString label) {
    using Kind = FormInputInfo::Kind;
    using Keys = FormInputInfo::Keys;
    // A placeholder wins over the stored text for the same field, and a field with neither shows
    // empty. With "Recent" as the placeholder of the join date, the input shows "Recent" whatever
    // the texts hold.
    PersonInput input = PersonInput::text(fieldName(field), std::move(label))
                            .shownAs([field](const PersonFormValues &values) {
                                return values.placeholders.value(field, values.texts.value(field));
                            });
    const std::string key = sentKeyOf(field);
    // The picture goes as a file.
    if (field != PersonField::Image)
        input = input.sentAsText(key);
    // Each input starts as plain text and the cases change what differs. The names, mobile number,
    // date of birth and similar fields fall to the default; the mobile number and date of birth
    // get their settings later in rowsForKind(), because those depend on the form's kind.
    switch (field) {
    case PersonField::Gender:
        // With no shown text, filling the rows leaves this input alone; the constructor checks the
        // right radio button instead. The value to send comes from formValue(), which answers for
        // the inputs marked as sent by the form.
        input.kind = Kind::Custom;
        input.shown = nullptr;
        input = input.sentByForm(key);
        break;
    case PersonField::Image:
        input.kind = Kind::Custom;
        // No sent key is given here, as the picture is not part of the field map: save() puts the
        // picked path in the file list.
        input.shown = nullptr;
        break;
    case PersonField::Branch:
        input.kind = Kind::Dropdown;
        input.shown = nullptr;
        input = input.sentByForm(key);
        break;
    case PersonField::Country:
    case PersonField::State:
    case PersonField::City:
        input.kind = Kind::SearchableDropdown;
        input.menuHeight = 350;
        input.shown = nullptr;
        input = input.sentByForm(key);
        if (field == PersonField::City)
            input = input.alsoSentAs("city");
        break;
    case PersonField::Email:
        input.keys = Keys::Email;
        break;
    case PersonField::Landline:
        input.keys = Keys::Phone;
        break;
    case PersonField::Password:
    case PersonField::ConfirmPassword:
        input.kind = Kind::Password;
        // Blanks may belong to a password: sent exactly as typed. Left empty (or blank), the
        // stored one stays.
        input =
            input.sentAs(key, [](const QString &text) { return Json(JsonReader::toUtf8(text)); })
                .unlessEmpty();
        break;
    case PersonField::Address:
        input.kind = Kind::MultiLine;
        input.lines = 2;
        break;
    case PersonField::JoinDate:
    case PersonField::LeftDate:
        // The formatter shapes what the user types with slashes, and dashedInput() turns them into
        // dashes on sending, so the shown text and the sent text differ on purpose.
        input.formatters.append(std::make_shared<DateInputFormatter>());
        input = dashedInput(std::move(input));
        break;
    default:
        break;
    }
    return input;
}

PersonInput dashedInput(PersonInput input) {
    // The key is read from the input itself, so the input must already have one when it comes
    // here. The way of sending is then replaced under that same key: " 2024/05/01 " goes out as
    // "2024-05-01".
    std::string key = input.sentKey;
    return input.sentAs(std::move(key), [](const QString &text) {
        return Json(JsonReader::toUtf8(text.trimmed().replace(QLatin1Char('/'), QLatin1Char('-'))));
    });
}

// Reduces a stored gender to the two codes the radio buttons use. "Female" and "1" give "1";
// "male", "0", an unknown word and no value give "0". The text is not trimmed, so "female" with
// blanks around it also gives "0".
QString PersonFormValues::genderCode(const std::optional<QString> &gender) {
    if (gender && (gender->toLower() == QLatin1String("female") || *gender == QLatin1String("1")))
        return QStringLiteral("1");
    return QStringLiteral("0");
}

PersonFormScreen::PersonFormScreen(PersonFormKind kind, PersonFormValues values, QWidget *parent)
    : QWidget(parent)
    , m_kind(std::move(kind))
    , m_values(std::move(values))
    , m_rows(rowsForKind(), m_values.id.has_value()) {
    setObjectName(QStringLiteral("personFormScreen"));
    // These copies follow the user's choices and are what formValue() sends. m_values keeps the
    // starting record, which is read again later for the id, the custom answers and the
    // stored-picture status.
    m_gender = m_values.gender;
    m_countryId = m_values.countryId;
    m_stateId = m_values.stateId;
    m_cityId = m_values.cityId;
    // A held place the record does not name shows by its id, so that it is still chosen (and
    // sent) while its list is missing.
    const auto held = [](const std::optional<qint64> &id, const QString &name, const char *word) {
        // Id 7 without a name is held as "Country #7". A name without an id keeps the name and an
        // empty value, which is what loadAddress() later looks up in the list.
        HeldChoice choice;
        choice.value = textOfId(id);
        choice.name = name.trimmed().isEmpty() && id
                          ? QString::fromLatin1(word) + QStringLiteral(" #") + QString::number(*id)
                          : name;
        return choice;
    };
    // The branch id is already text, so it needs no conversion. A branch name without an id is not
    // held, as loadAddress() matches only the country, state and city by name.
    m_heldBranch.value = m_values.branch;
    if (m_values.branch)
        m_heldBranch.name = m_values.branchName.trimmed().isEmpty()
                                ? QStringLiteral("Branch #") + *m_values.branch
                                : m_values.branchName;
    m_heldCountry = held(m_countryId, m_values.countryName, "Country");
    m_heldState = held(m_stateId, m_values.stateName, "State");
    m_heldCity = held(m_cityId, m_values.cityName, "City");
    m_form = new AppForm(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString saveText = isEditing() ? m_kind.editButton : m_kind.addButton;
    m_frame = new RecordFormFrame(isEditing() ? m_kind.editTitle : m_kind.addTitle, saveText,
                                  m_kind.cancelButton, this);
    layout->addWidget(m_frame);
    if (m_kind.pageCardWidth > 0)
        m_frame->setCardMaximumWidth(m_kind.pageCardWidth);
    // Left before right: the inputs are checked and reported in the order they are made.
    m_rows.placeOn(m_frame, m_form,
                   [this](const PersonInput &input, const QString &label, QWidget *parent) {
                       return buildOwnInput(input, label, parent);
                   });
    // The inputs exist only after placeOn() has made them. A kind may leave any of these fields
    // out of its rows, so the pointers can be null and have to be checked before use.
    m_branch = m_rows.inputAs<AppDropdown>(fieldName(PersonField::Branch));
    m_country = m_rows.inputAs<SearchableDropdown>(fieldName(PersonField::Country));
    m_state = m_rows.inputAs<SearchableDropdown>(fieldName(PersonField::State));
    m_city = m_rows.inputAs<SearchableDropdown>(fieldName(PersonField::City));
    if (m_country)
        connect(m_country, &SearchableDropdown::valueChanged, this,
                &PersonFormScreen::chooseCountry);
    if (m_state)
        connect(m_state, &SearchableDropdown::valueChanged, this, &PersonFormScreen::chooseState);
    if (m_city)
        connect(m_city, &SearchableDropdown::valueChanged, this, &PersonFormScreen::chooseCity);
    // The branches and countries come in one load, the people metadata: a retry asks again for
    // whatever failed.
    m_placeFailures = PlaceChoices::failureLines(m_country, m_state, m_city, [this] {
        // A failed metadata load means starting the whole chain again, countries included.
        // Otherwise only the states or cities are asked for, with the ids chosen at the time of
        // the click, since the lambda reads the members then and not when it is made.
        if (m_users && m_users->metadataFailed())
            loadAddress();
        else
            PlaceChoices::retry(branches(), m_countryId, m_stateId);
    });
    if (m_branch) {
        // Only the mark is set here: unlike the place, the branch has no copy in the form, and
        // formValue() reads it from the dropdown when sending.
        connect(m_branch, &AppDropdown::valueChanged, this,
                [this] { m_heldBranch.touched = true; });
        m_branchFailure = ChoiceLoadFailure::attach(
            m_branch, QStringLiteral("The branches could not be loaded."));
        if (m_branchFailure)
            connect(m_branchFailure, &ChoiceLoadFailure::retryClicked, this,
                    [this] { loadAddress(); });
    }
    if (m_kind.customFields) {
        // The section is added while still empty so that it keeps its place ahead of the buttons;
        // refreshChoices() fills it once the definitions are there. Having this layout is also the
        // sign, further down and in refreshChoices(), that the kind uses custom fields.
        m_customSection = new QVBoxLayout;
        m_customSection->setSpacing(14);
        m_frame->addLayout(m_customSection);
    }
    m_frame->addButtons();
    m_save = m_frame->submitButton();
    m_cancel = m_frame->cancelButton();
    // save() returns a task that nobody awaits here. A QCoro task starts at once and runs on when
    // its handle is dropped, so the lambda can discard it.
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });
    connect(m_frame, &RecordFormFrame::closeRequested, this, [this] { Navigator::popFrom(this); });

    // Initial texts (a stored text shows as it is: formatters act on the user's edits only).
    m_rows.fill(m_values);
    // The toggled handlers are already connected, so checking a button also writes m_gender. A
    // starting value other than "1", such as an empty text, checks "Male" and becomes "0". Without
    // a gender row there are no buttons and m_gender stays as it was given.
    if (m_male && m_female)
        (m_gender == QLatin1String("1") ? m_female : m_male)->setChecked(true);
    if (m_branch)
        m_branch->setValue(m_values.branch);
    // The dropdowns show these as soon as an item carries them.
    if (m_country)
        m_country->setValue(textOfId(m_countryId));
    if (m_state)
        m_state->setValue(textOfId(m_stateId));
    if (m_city)
        m_city->setValue(textOfId(m_cityId));
    updateFileStatus();

    // The holders are not known yet, so the lists built here are empty and the dropdowns get just
    // what the held choices offer. That lets an edited record show its names before a load has
    // finished.
    refreshChoices();

    // The loads start after the first frame, once the form sits under the provider scope.
    m_frame->follow({[this](ProviderRoot &root) {
                         // Until this has run, users(), branches() and settings() return null. The
                         // returned holders are the ones whose changes lead to refreshChoices();
                         // the settings join them only when there is a custom section, as nothing
                         // else in the form reads them.
                         m_users = &root.read<UserProvider>();
                         m_branches = &root.read<BranchProvider>();
                         QList<ChangeNotifier *> holders{m_users, m_branches};
                         if (m_customSection) {
                             m_settings = &root.read<SettingsProvider>();
                             holders.append(m_settings);
                         }
                         return holders;
                     },
                     [this] { refreshChoices(); }, [this] { loadAddress(); }});
}

PersonFormScreen::~PersonFormScreen() = default;

// The holders, once the frame found them.
UserProvider *PersonFormScreen::users() const {
    // The member is a QPointer, so this also turns null when the holder is destroyed. Ask again
    // after each wait and check the result instead of keeping a raw pointer.
    return m_users;
}

BranchProvider *PersonFormScreen::branches() const {
    return m_branches;
}

SettingsProvider *PersonFormScreen::settings() const {
    return m_settings;
}

// The mobile number and the date of birth as this form takes them, and the stand-ins its values
// show.
QList<PersonFormRow> PersonFormScreen::rowsForKind() const {
    // Works on a copy, so m_kind.rows stays as the caller gave it. The constructor calls this from
    // its initializer list, where m_kind and m_values are ready only because the class declares
    // them before m_rows; moving m_rows ahead of them would read objects not yet constructed.
    QList<PersonFormRow> rows = m_kind.rows;
    const auto adjust = [this](PersonInput &input) {
        if (input.name == fieldName(PersonField::Mobile)) {
            if (m_kind.mobileDigitsOnly) {
                input.keys = FormInputInfo::Keys::Digits;
                input.maxLength = 10;
            } else {
                input.keys = FormInputInfo::Keys::Phone;
            }
        } else if (input.name == fieldName(PersonField::Dob)) {
            // The third setting, Plain, matches neither test and leaves an ordinary text input.
            if (m_kind.dob == PersonFormKind::DobInput::Picker)
                input.kind = FormInputInfo::Kind::DatePicker;
            else if (m_kind.dob == PersonFormKind::DobInput::Formatter)
                input.formatters.append(std::make_shared<DateInputFormatter>());
        }
        // A text shown in place of a missing value is never sent back.
        for (auto shown = m_values.placeholders.cbegin(); shown != m_values.placeholders.cend();
             ++shown)
            if (input.name == fieldName(shown.key()))
                input = input.unlessShowing(shown.value());
    };
    for (PersonFormRow &row : rows) {
        if (row.left)
            adjust(*row.left);
        if (row.right)
            adjust(*row.right);
    }
    return rows;
}

// The gender's radio buttons and the picture's file button.
QWidget *PersonFormScreen::buildOwnInput(const PersonInput &input, const QString &label,
                                         QWidget *parent) {
    if (input.name == fieldName(PersonField::Gender)) {
        // The wrapper carries the input's name, so the whole group is found under it, and it is
        // the shared parent of both radio buttons, which is what makes Qt treat them as exclusive.
        auto *box = new QWidget(parent);
        box->setObjectName(input.name);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(personCaption(label, box));
        auto *row = new QHBoxLayout;
        m_male = new QRadioButton(QStringLiteral("Male"), box);
        m_male->setObjectName(QStringLiteral("genderMale"));
        m_female = new QRadioButton(QStringLiteral("Female"), box);
        m_female->setObjectName(QStringLiteral("genderFemale"));
        // Switching fires toggled twice, once for the button going off and once for the one going
        // on. Reacting only to "on" gives the right code in whichever order the two signals come.
        connect(m_male, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                m_gender = QStringLiteral("0");
        });
        connect(m_female, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                m_gender = QStringLiteral("1");
        });
        row->addWidget(m_male);
        row->addWidget(m_female);
        row->addStretch(1);
        column->addLayout(row);
        return box;
    }
    if (input.name == fieldName(PersonField::Image)) {
        auto *box = new QWidget(parent);
        box->setObjectName(input.name);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(personCaption(label, box));
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        m_chooseFile = new QPushButton(QStringLiteral("Choose File"), box);
        m_chooseFile->setObjectName(QStringLiteral("chooseFileButton"));
        LeadingIcon::set(m_chooseFile, QStringLiteral("upload"), AppTheme::primary, 16);
        m_chooseFile->setCursor(Qt::PointingHandCursor);
        AppTheme::setButtonStyle(m_chooseFile, AppTheme::ButtonStyle::Outlined);
        connect(m_chooseFile, &QPushButton::clicked, this, [this] { pickImage(); });
        row->addWidget(m_chooseFile);
        m_fileStatus = new ElidingLabel(box);
        m_fileStatus->setObjectName(QStringLiteral("fileStatus"));
        // Together with the small minimum width of the label, this lets the status take the space
        // the button leaves and cut a long name instead of widening the form.
        m_fileStatus->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row->addWidget(m_fileStatus, 1);
        column->addLayout(row);
        return box;
    }
    // Other inputs are not built by the form, and null says so to the caller.
    return nullptr;
}

AppTextField *PersonFormScreen::textField(PersonField field) const {
    return m_rows.inputAs<AppTextField>(fieldName(field));
}

QString PersonFormScreen::textOf(PersonField field) const {
    return m_rows.text(fieldName(field));
}

// Runs from the constructor and again on provider changes, so it must be harmless to repeat. It
// builds the lists anew from the holders, mixes in the held choices, and touches a dropdown only
// if the result differs from what it shows.
void PersonFormScreen::refreshChoices() {
    const UserProvider *people = users();
    const BranchProvider *cascade = branches();
    QList<DropdownItem> branchItems, countryItems, stateItems, cityItems;
    if (people && people->metadata()) {
        for (const MetadataOption &branch : people->metadata()->branches)
            branchItems.append({QString::number(branch.id), branch.name});
        for (const MetadataOption &country : people->metadata()->countries)
            countryItems.append({QString::number(country.id), country.name});
    }
    if (cascade) {
        for (const Json &state : cascade->states) {
            const MetadataOption item = MetadataOption::state(state);
            stateItems.append({QString::number(item.id), item.name});
        }
        for (const Json &city : cascade->cities) {
            const MetadataOption item = MetadataOption::city(city);
            cityItems.append({QString::number(item.id), item.name});
        }
    }
    // While a list is missing or failed, the record's own branch and place show by their names.
    const bool metadataFailed = people && people->metadataFailed();
    branchItems = m_heldBranch.shownItems(branchItems, metadataFailed);
    if (m_branchFailure)
        m_branchFailure->setFailed(metadataFailed);
    const bool statesFailed = cascade && cascade->statesFailed;
    const bool citiesFailed = cascade && cascade->citiesFailed;
    countryItems = m_heldCountry.shownItems(countryItems, false);
    stateItems = m_heldState.shownItems(stateItems, statesFailed);
    cityItems = m_heldCity.shownItems(cityItems, citiesFailed);
    m_placeFailures.show(cascade, metadataFailed);
    // Lists are replaced only when they changed, so that an open menu is not disturbed.
    if (m_branch && m_branch->items() != branchItems)
        m_branch->setItems(branchItems);
    // The items go in first and the value after them, because a dropdown can show a value only
    // when an item carries it. The value comes from the form's own id, so a choice survives the
    // exchange of the list. The same holds for state and city; the branch gets new items only, as
    // the form keeps no copy of its value.
    if (m_country && m_country->items() != countryItems) {
        m_country->setItems(countryItems);
        m_country->setValue(textOfId(m_countryId));
    }
    if (m_state && m_state->items() != stateItems) {
        m_state->setItems(stateItems);
        m_state->setValue(textOfId(m_stateId));
    }
    if (m_city && m_city->items() != cityItems) {
        m_city->setItems(cityItems);
        m_city->setValue(textOfId(m_cityId));
    }

    if (m_customSection) {
        QList<CustomFieldModel> definitions;
        // Without settings the definitions stay empty, which counts as a form without custom
        // fields. The form name is compared in lower case, so "Customer" and "customer" both
        // match.
        if (const SettingsProvider *garage = settings())
            for (const CustomFieldModel &field : garage->customFields)
                if (field.formName.toLower() == QLatin1String("customer"))
                    definitions.append(field);
        if (definitions.isEmpty()) {
            // No customer fields: no section at all.
            while (QLayoutItem *item = m_customSection->takeAt(0)) {
                // takeAt() hands over the layout item but not its widget, so the two are deleted
                // separately. The widget goes through deleteLater() and would stay visible until
                // the event loop runs, hence the hide().
                if (QWidget *widget = item->widget()) {
                    widget->hide();
                    widget->deleteLater();
                }
                delete item;
            }
        } else if (!m_customFields) {
            // The section's widgets get the same parent as the save button, and so sit among the
            // form's other content.
            QWidget *owner = m_save->parentWidget();
            QWidget *heading = RecordUi::sectionHeader(QStringLiteral("CUSTOM FIELDS"),
                                                       QStringLiteral("list-checks"), owner);
            m_customSection->addWidget(heading);
            heading->show();
            // m_customAnswers starts empty and collects only what this widget reports. After {"3":
            // "a"}, {"5": "b"} and {"3": "c"} it holds "c" for 3 and "b" for 5.
            m_customFields = new CustomFieldsForm(
                definitions, m_values.customAnswers,
                [this](const Json &answers) {
                    // Reported answers go over earlier ones of the same ids, in first-reported
                    // order.
                    for (const auto &[id, value] : answers.items())
                        m_customAnswers[id] = value;
                },
                owner);
            m_customSection->addWidget(m_customFields);
            m_form->addField(m_customFields);
        } else if (m_customFields->fields() != definitions) {
            // Reached only when the definitions differ, so a provider change about something else
            // leaves the custom fields as they are.
            m_customFields->setFields(definitions, m_values.customAnswers);
        }
    }
}

void PersonFormScreen::chooseCountry(std::optional<QString> value) {
    // Marking all three as touched keeps a loadAddress() still waiting from filling in the
    // record's old place by name over the user's choice.
    m_heldCountry.touched = m_heldState.touched = m_heldCity.touched = true;
    m_countryId = personIdOf(value);
    // The old state and city belong to the previous country, so they are dropped before the new
    // states are asked for. Going from country 1, state 4, city 9 to country 2 leaves 2 and two
    // empty ids, and a save made before the states arrive sends no mismatched place. A cleared
    // country starts no load.
    m_stateId.reset();
    m_cityId.reset();
    if (m_state)
        m_state->setValue(std::nullopt);
    if (m_city)
        m_city->setValue(std::nullopt);
    if (m_countryId)
        if (BranchProvider *cascade = branches())
            cascade->fetchStates(*m_countryId);
}

void PersonFormScreen::chooseState(std::optional<QString> value) {
    // The country is left unmarked, as it has not changed; from the state down the steps are those
    // of chooseCountry().
    m_heldState.touched = m_heldCity.touched = true;
    m_stateId = personIdOf(value);
    m_cityId.reset();
    if (m_city)
        m_city->setValue(std::nullopt);
    if (m_stateId)
        if (BranchProvider *cascade = branches())
            cascade->fetchCities(*m_stateId);
}

void PersonFormScreen::chooseCity(std::optional<QString> value) {
    m_heldCity.touched = true;
    m_cityId = personIdOf(value);
}

QCoro::Task<> PersonFormScreen::loadAddress() {
    try {
        // The form and the holders can be destroyed during any co_await below. These weak pointers
        // are checked after each wait, before a member is read.
        QPointer<PersonFormScreen> self(this);
        QPointer<UserProvider> people = users();
        // A record that holds its place by name alone waits for the countries to find its id.
        const bool byName = !m_countryId && !m_values.countryName.trimmed().isEmpty();
        if (people && byName)
            co_await people->fetchMetadata();
        else if (people)
            people->fetchMetadata();
        // Only the branch that awaits the metadata can have lost the form by now. In the other one
        // the metadata loads alongside the states, since the country id is already known.
        if (!self)
            co_return;
        // Matches a place the record names but holds no id for, unless the user chose meanwhile.
        const auto match = [](std::optional<qint64> &id, const HeldChoice &held,
                              const QList<DropdownItem> &items, SearchableDropdown *field) {
            // With no id and the held name "France", an item {"33", "France"} gives id 33 and
            // selects it. An id already there, or a place the user has touched, is left alone.
            if (id || held.touched)
                return;
            id = personIdOf(PlaceChoices::valueByName(items, held.name));
            if (id && field)
                field->setValue(textOfId(id));
        };
        if (people && people->metadata()) {
            // Built from the metadata and not taken from the dropdown, whose items may include the
            // held entry.
            QList<DropdownItem> countries;
            for (const MetadataOption &country : people->metadata()->countries)
                countries.append({QString::number(country.id), country.name});
            match(m_countryId, m_heldCountry, countries, m_country);
        }
        // An edited record's states, then (once they are in, since their arrival empties the
        // cities) its cities, so that its state and town/city can show.
        QPointer<BranchProvider> cascade = branches();
        // Each list needs the id above it, so a country that is still unknown ends the chain here,
        // as an unknown state does below.
        if (!cascade || !m_countryId)
            co_return;
        co_await cascade->fetchStates(*m_countryId);
        if (!self || !cascade)
            co_return;
        // If the user picked another country during the wait, chooseCountry() has cleared the
        // state and marked it touched. The match then does nothing, and unless a new state was
        // chosen too, the chain stops before asking for cities.
        match(m_stateId, m_heldState, placeItems(cascade->states), m_state);
        if (!m_stateId)
            co_return;
        co_await cascade->fetchCities(*m_stateId);
        if (!self || !cascade)
            co_return;
        match(m_cityId, m_heldCity, placeItems(cascade->cities), m_city);
    } catch (const std::exception &) {
        // The holders log their own failures.
    }
}

void PersonFormScreen::updateFileStatus() {
    if (!m_fileStatus)
        return;
    // A picked file comes before the stored picture, and the stored one before "No file chosen".
    // The style is set in each case, because the label is reused and would otherwise keep the
    // colour of its last state.
    if (m_pickedImage) {
        m_fileStatus->setText(RecordUi::fileNameOf(*m_pickedImage, m_kind.fileNameSplitsBackslash));
        m_fileStatus->setStyleSheet(QString());
    } else if (m_kind.existingImageStatus && isEditing() && m_values.hasStoredImage) {
        m_fileStatus->setText(QStringLiteral("Existing Image"));
        m_fileStatus->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::success.name()));
    } else {
        m_fileStatus->setText(QStringLiteral("No file chosen"));
        m_fileStatus->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
    }
}

QCoro::Task<> PersonFormScreen::pickImage() {
    try {
        QPointer<PersonFormScreen> self(this);
        FilePicker::Options options;
        options.kind = FilePicker::Kind::Image;
        const QStringList paths =
            co_await PluginRegistry::instance().filePicker().pickFiles(options);
        // Cancelling the picker gives no paths and keeps an earlier pick. The form may also have
        // been closed while the picker was open.
        if (!self || paths.isEmpty())
            co_return;
        // Only the path is remembered, replacing an earlier one; the file is handed over in
        // save().
        m_pickedImage = paths.first();
        updateFileStatus();
    } catch (const std::exception &) {
        // No picker, or it failed: nothing is picked.
    }
}

// The types differ by field: gender and branch go as text, the place ids as numbers, and a missing
// branch or id as an empty Json value.
Json PersonFormScreen::formValue(const PersonInput &input) const {
    if (input.name == fieldName(PersonField::Gender))
        return JsonReader::toUtf8(m_gender);
    if (input.name == fieldName(PersonField::Branch)) {
        const std::optional<QString> branch =
            m_heldBranch.sent(m_branch ? m_branch->value() : std::nullopt);
        return branch ? Json(JsonReader::toUtf8(*branch)) : Json();
    }
    if (input.name == fieldName(PersonField::Country))
        return jsonId(m_countryId);
    if (input.name == fieldName(PersonField::State))
        return jsonId(m_stateId);
    if (input.name == fieldName(PersonField::City))
        return jsonId(m_cityId);
    // A value no input shows goes as the form's values hold it.
    if (input.withoutInput && input.shown)
        return JsonReader::toUtf8(input.shown(m_values));
    return Json();
}

Json PersonFormScreen::fieldsMap() const {
    Json fields = Json::object();
    m_rows.writeInto(fields, [this](const PersonInput &input) { return formValue(input); });
    // The key is written for such a kind even when no answer was reported, then from an empty
    // object. It comes after the rows, so it is added last.
    if (m_kind.customFields)
        fields["customField"] = PersonJson::writeCustomFields(m_customAnswers);
    return fields;
}

QCoro::Task<> PersonFormScreen::save() {
    // The busy test comes first, so a second submit during a running save does nothing, not even
    // show validation messages.
    if (m_frame->isBusy() || !m_form->validate())
        co_return;
    // Compared as typed, blanks included.
    if (textOf(PersonField::Password) != textOf(PersonField::ConfirmPassword)) {
        RecordUi::showFailure(this, QStringLiteral("Passwords do not match"));
        co_return;
    }
    QPointer<UserProvider> people = users();
    if (!people)
        co_return;
    // The values are gathered now, so edits made while the write is running do not change what is
    // sent.
    Json fields = fieldsMap();
    FileEntries files;
    // Without a new pick no file entry is added. "/tmp/me.png" goes along as "image", while a path
    // starting with "http" is not treated as a local file.
    if (m_pickedImage && !m_pickedImage->startsWith(QLatin1String("http")))
        files.append({QStringLiteral("image"), *m_pickedImage});
    const bool editing = isEditing();
    // The id may be dereferenced because isEditing() is true exactly when it exists. The kind must
    // have the matching function set: calling an empty std::function throws.
    QCoro::Task<WriteOutcome> write =
        editing ? m_kind.update(*people, *m_values.id, std::move(fields), std::move(files))
                : m_kind.add(*people, std::move(fields), std::move(files));
    // Everything typed stays on failure; the user can correct it and submit again.
    co_await RecordFormSave::run(this, RecordFormSave::busyOf(m_frame), std::move(write),
                                 {editing ? m_kind.updatedText : m_kind.addedText,
                                  m_kind.failedText, !m_kind.serverMessageOnFailure},
                                 true);
}
