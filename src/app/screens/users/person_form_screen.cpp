#include "screens/users/person_form_screen.h"
#include "widgets/record_ui.h"

#include "core/app_theme.h"
#include "core/utils/date_input_formatter.h"
#include "core/utils/json_reader.h"
#include "models/person_json.h"
#include "platform/plugin_registry.h"
#include "providers/branch_provider.h"
#include "providers/settings_provider.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "ui/searchable_dropdown.h"
#include "widgets/custom_fields_form.h"
#include "widgets/record_form_frame.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {

// The object name of an input: "field_" and the key it is sent under.
QString fieldName(PersonField field) {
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
    return QString();
}

// One line of text cut with an ellipsis when narrow; text() stays whole.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override {
        return {fontMetrics().horizontalAdvance(QStringLiteral("M…")),
                QLabel::minimumSizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        const QRect box = contentsRect();
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
    }
};

QLabel *caption(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(
        QStringLiteral("color: %1; font-weight: 600;").arg(AppTheme::label.name()));
    return label;
}

std::optional<qint64> idOf(const std::optional<QString> &value) {
    if (!value)
        return std::nullopt;
    bool ok = false;
    const qint64 id = value->toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

std::optional<QString> textOfId(const std::optional<qint64> &id) {
    return id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
}

Json jsonId(const std::optional<qint64> &id) {
    return id ? Json(*id) : Json();
}

} // namespace

QString PersonFormValues::genderCode(const std::optional<QString> &gender) {
    if (gender && (gender->toLower() == QLatin1String("female") || *gender == QLatin1String("1")))
        return QStringLiteral("1");
    return QStringLiteral("0");
}

PersonFormScreen::PersonFormScreen(PersonFormKind kind, PersonFormValues values, QWidget *parent)
    : QWidget(parent)
    , m_kind(std::move(kind))
    , m_values(std::move(values)) {
    setObjectName(QStringLiteral("personFormScreen"));
    m_gender = m_values.gender;
    m_countryId = m_values.countryId;
    m_stateId = m_values.stateId;
    m_cityId = m_values.cityId;
    m_form = new AppForm(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString saveText = isEditing() ? m_kind.editButton : m_kind.addButton;
    m_frame = new RecordFormFrame(isEditing() ? m_kind.editTitle : m_kind.addTitle, saveText,
                                  m_kind.cancelButton, this);
    layout->addWidget(m_frame);
    QWidget *card = m_frame->card();
    for (const PersonFormRow &row : m_kind.rows) {
        if (!row.heading.isEmpty()) {
            m_frame->addSection(row.heading, row.headingIcon);
        } else if (row.left) {
            // Left before right: the inputs are checked and reported in the order they are made.
            QWidget *left = buildInput(*row.left, card);
            QWidget *right = row.right ? buildInput(*row.right, card) : nullptr;
            m_frame->addInputs(left, right);
        }
    }
    if (m_kind.customFields) {
        m_customSection = new QVBoxLayout;
        m_customSection->setSpacing(14);
        m_frame->addLayout(m_customSection);
    }
    m_frame->addButtons();
    m_save = m_frame->submitButton();
    m_cancel = m_frame->cancelButton();
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });
    connect(m_frame, &RecordFormFrame::closeRequested, this, [this] { Navigator::popFrom(this); });

    // Initial texts (a stored text shows as it is: formatters act on the user's edits only).
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        it.value()->setText(m_values.placeholders.value(it.key(), m_values.texts.value(it.key())));
    if (m_dobPicker)
        m_dobPicker->setText(m_values.texts.value(PersonField::Dob));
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

    refreshChoices();

    QTimer::singleShot(0, this, &PersonFormScreen::afterFirstFrame);
}

PersonFormScreen::~PersonFormScreen() = default;

// The holders are found once the form sits under the provider scope; from then on the form
// follows them.
template <class Holder> Holder *PersonFormScreen::lookUp(QPointer<Holder> &cache) const {
    if (cache)
        return cache;
    ProviderRoot *root = Providers::of(const_cast<PersonFormScreen *>(this));
    if (!root)
        return nullptr;
    cache = &root->read<Holder>();
    connect(cache, &ChangeNotifier::changed, this, &PersonFormScreen::refreshChoices,
            Qt::UniqueConnection);
    return cache;
}

UserProvider *PersonFormScreen::users() const {
    return lookUp(const_cast<PersonFormScreen *>(this)->m_users);
}

BranchProvider *PersonFormScreen::branches() const {
    return lookUp(const_cast<PersonFormScreen *>(this)->m_branches);
}

SettingsProvider *PersonFormScreen::settings() const {
    return lookUp(const_cast<PersonFormScreen *>(this)->m_settings);
}

QWidget *PersonFormScreen::buildInput(const PersonFieldInfo &info, QWidget *parent) {
    const QString label = isEditing() && !info.editLabel.isEmpty() ? info.editLabel : info.label;
    switch (info.field) {
    case PersonField::Gender: {
        auto *box = new QWidget(parent);
        box->setObjectName(fieldName(info.field));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(caption(label, box));
        auto *row = new QHBoxLayout;
        m_male = new QRadioButton(QStringLiteral("Male"), box);
        m_male->setObjectName(QStringLiteral("genderMale"));
        m_female = new QRadioButton(QStringLiteral("Female"), box);
        m_female->setObjectName(QStringLiteral("genderFemale"));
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
    case PersonField::Image: {
        auto *box = new QWidget(parent);
        box->setObjectName(fieldName(info.field));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(caption(label, box));
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        m_chooseFile = new QPushButton(QStringLiteral("Choose File"), box);
        m_chooseFile->setObjectName(QStringLiteral("chooseFileButton"));
        m_chooseFile->setIcon(AppIcon::icon(QStringLiteral("upload"), AppTheme::primary, 16));
        m_chooseFile->setCursor(Qt::PointingHandCursor);
        AppTheme::setButtonStyle(m_chooseFile, AppTheme::ButtonStyle::Outlined);
        connect(m_chooseFile, &QPushButton::clicked, this, [this] { pickImage(); });
        row->addWidget(m_chooseFile);
        m_fileStatus = new ElidingLabel(box);
        m_fileStatus->setObjectName(QStringLiteral("fileStatus"));
        m_fileStatus->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row->addWidget(m_fileStatus, 1);
        column->addLayout(row);
        return box;
    }
    case PersonField::Branch: {
        m_branch = new AppDropdown(label, parent);
        m_branch->setObjectName(fieldName(info.field));
        addValidator(m_branch, info);
        return m_branch;
    }
    case PersonField::Country:
    case PersonField::State:
    case PersonField::City: {
        auto *dropdown = new SearchableDropdown(label, parent);
        dropdown->setObjectName(fieldName(info.field));
        dropdown->setMaximumMenuHeight(350);
        addValidator(dropdown, info);
        if (info.field == PersonField::Country) {
            m_country = dropdown;
            connect(dropdown, &SearchableDropdown::valueChanged, this,
                    &PersonFormScreen::chooseCountry);
        } else if (info.field == PersonField::State) {
            m_state = dropdown;
            connect(dropdown, &SearchableDropdown::valueChanged, this,
                    &PersonFormScreen::chooseState);
        } else {
            m_city = dropdown;
            connect(dropdown, &SearchableDropdown::valueChanged, this,
                    &PersonFormScreen::chooseCity);
        }
        return dropdown;
    }
    case PersonField::Dob:
        if (m_kind.dob == PersonFormKind::DobInput::Picker) {
            m_dobPicker = new AppDatePicker(label, parent);
            m_dobPicker->setObjectName(fieldName(info.field));
            m_dobPicker->setHint(info.hint);
            m_dobPicker->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
            m_dobPicker->setDateRange(QDate(1900, 1, 1), QDate::currentDate());
            m_dobPicker->setOpenOnToday(true);
            addValidator(m_dobPicker, info);
            return m_dobPicker;
        }
        break;
    default:
        break;
    }

    auto *text = new AppTextField(label, parent);
    text->setObjectName(fieldName(info.field));
    text->setHint(info.hint);
    switch (info.field) {
    case PersonField::Email:
        text->setInputKind(AppTextField::InputKind::Email);
        break;
    case PersonField::Mobile:
        if (m_kind.mobileDigitsOnly) {
            text->setInputKind(AppTextField::InputKind::Digits);
            text->setMaxLength(10);
        } else {
            text->setInputKind(AppTextField::InputKind::Phone);
        }
        break;
    case PersonField::Landline:
        text->setInputKind(AppTextField::InputKind::Phone);
        break;
    case PersonField::Password:
    case PersonField::ConfirmPassword:
        text->setPasswordMode(true);
        break;
    case PersonField::Address:
        text->setMultiLine(2);
        break;
    case PersonField::JoinDate:
    case PersonField::LeftDate:
        text->addInputFormatter(std::make_shared<DateInputFormatter>());
        break;
    case PersonField::Dob:
        if (m_kind.dob == PersonFormKind::DobInput::Formatter)
            text->addInputFormatter(std::make_shared<DateInputFormatter>());
        break;
    default:
        break;
    }
    addValidator(text, info);
    m_texts.insert(info.field, text);
    return text;
}

void PersonFormScreen::addValidator(QWidget *input, const PersonFieldInfo &info) {
    auto *field = qobject_cast<FormField *>(input);
    if (!field)
        return;
    if (info.emptyText.isEmpty() && info.notTenText.isEmpty() && info.noAtText.isEmpty())
        return;
    const bool editing = isEditing();
    field->setValidator([info, editing](const QString &value) -> std::optional<QString> {
        const QString trimmed = value.trimmed();
        if (!info.emptyText.isEmpty() && !(info.onlyWhenAdding && editing) && trimmed.isEmpty())
            return info.emptyText;
        if (!info.notTenText.isEmpty() && trimmed.size() != 10)
            return info.notTenText;
        if (!info.noAtText.isEmpty() && !value.contains(QLatin1Char('@')))
            return info.noAtText;
        return std::nullopt;
    });
    m_form->addField(field);
}

QString PersonFormScreen::textOf(PersonField field) const {
    if (field == PersonField::Dob && m_dobPicker)
        return m_dobPicker->text();
    if (AppTextField *text = m_texts.value(field))
        return text->text();
    return QString();
}

void PersonFormScreen::refreshChoices() {
    const UserProvider *people = users();
    const BranchProvider *cascade = branches();
    QList<DropdownItem> branchItems, countryItems, stateItems, cityItems;
    if (people && people->metadata()) {
        for (const MetadataBranchItem &branch : people->metadata()->branches)
            branchItems.append({QString::number(branch.id), branch.branchName});
        for (const MetadataCountryItem &country : people->metadata()->countries)
            countryItems.append({QString::number(country.id), country.name});
    }
    if (cascade) {
        for (const Json &state : cascade->states) {
            const MetadataStateItem item = MetadataStateItem::fromJson(state);
            stateItems.append({QString::number(item.id), item.name});
        }
        for (const Json &city : cascade->cities) {
            const MetadataCityItem item = MetadataCityItem::fromJson(city);
            cityItems.append({QString::number(item.id), item.name});
        }
    }
    // Lists are replaced only when they changed, so that an open menu is not disturbed.
    if (m_branch && m_branch->items() != branchItems)
        m_branch->setItems(branchItems);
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
        if (const SettingsProvider *garage = settings())
            for (const CustomFieldModel &field : garage->customFields)
                if (field.formName.toLower() == QLatin1String("customer"))
                    definitions.append(field);
        if (definitions.isEmpty()) {
            // No customer fields: no section at all.
            while (QLayoutItem *item = m_customSection->takeAt(0)) {
                if (QWidget *widget = item->widget()) {
                    widget->hide();
                    widget->deleteLater();
                }
                delete item;
            }
        } else if (!m_customFields) {
            QWidget *owner = m_save->parentWidget();
            QWidget *heading = RecordUi::sectionHeader(QStringLiteral("CUSTOM FIELDS"),
                                                       QStringLiteral("list-checks"), owner);
            m_customSection->addWidget(heading);
            heading->show();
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
            m_customFields->setFields(definitions, m_values.customAnswers);
        }
    }
}

void PersonFormScreen::chooseCountry(std::optional<QString> value) {
    m_countryId = idOf(value);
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
    m_stateId = idOf(value);
    m_cityId.reset();
    if (m_city)
        m_city->setValue(std::nullopt);
    if (m_stateId)
        if (BranchProvider *cascade = branches())
            cascade->fetchCities(*m_stateId);
}

void PersonFormScreen::chooseCity(std::optional<QString> value) {
    m_cityId = idOf(value);
}

// A form made before it joined the window finds its holders now and shows what they already
// hold (a holder that already has its metadata does not notify again).
void PersonFormScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    refreshChoices();
    if (!m_loadStarted)
        QTimer::singleShot(0, this, &PersonFormScreen::afterFirstFrame);
}

// The loads start after the first frame, once the form sits under the provider scope.
void PersonFormScreen::afterFirstFrame() {
    refreshChoices();
    if (m_loadStarted || !users())
        return;
    m_loadStarted = true;
    loadAddress();
}

QCoro::Task<> PersonFormScreen::loadAddress() {
    try {
        QPointer<PersonFormScreen> self(this);
        if (UserProvider *people = users())
            people->fetchMetadata();
        // An edited record's states, then (once they are in, since their arrival empties the
        // cities) its cities, so that its state and town/city can show.
        QPointer<BranchProvider> cascade = branches();
        if (!cascade || !m_countryId)
            co_return;
        co_await cascade->fetchStates(*m_countryId);
        if (!self || !cascade || !m_stateId)
            co_return;
        co_await cascade->fetchCities(*m_stateId);
    } catch (const std::exception &) {
        // The holders log their own failures.
    }
}

void PersonFormScreen::updateFileStatus() {
    if (!m_fileStatus)
        return;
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
        if (!self || paths.isEmpty())
            co_return;
        m_pickedImage = paths.first();
        updateFileStatus();
    } catch (const std::exception &) {
        // No picker, or it failed: nothing is picked.
    }
}

void PersonFormScreen::updateSaving() {
    m_frame->setBusy(m_saving);
}

Json PersonFormScreen::fieldsMap() const {
    Json fields = Json::object();
    const bool withPassword = !textOf(PersonField::Password).trimmed().isEmpty();
    for (const PersonSentKey &entry : m_kind.sent) {
        if (entry.onlyWithPassword && !withPassword)
            continue;
        const bool textValue = entry.value == PersonSentKey::Value::Text ||
                               entry.value == PersonSentKey::Value::DashedText;
        if (textValue && m_values.placeholders.contains(entry.field) &&
            textOf(entry.field) == m_values.placeholders.value(entry.field))
            continue;
        Json value;
        switch (entry.value) {
        case PersonSentKey::Value::Text: {
            // Blanks may belong to a password; every other text goes trimmed.
            const bool secret =
                entry.field == PersonField::Password || entry.field == PersonField::ConfirmPassword;
            const QString text = textOf(entry.field);
            value = JsonReader::toUtf8(secret ? text : text.trimmed());
            break;
        }
        case PersonSentKey::Value::DashedText:
            value = JsonReader::toUtf8(
                textOf(entry.field).trimmed().replace(QLatin1Char('/'), QLatin1Char('-')));
            break;
        case PersonSentKey::Value::Gender:
            value = JsonReader::toUtf8(m_gender);
            break;
        case PersonSentKey::Value::Branch: {
            const std::optional<QString> branch = m_branch ? m_branch->value() : std::nullopt;
            value = branch ? Json(JsonReader::toUtf8(*branch)) : Json();
            break;
        }
        case PersonSentKey::Value::CountryId:
            value = jsonId(m_countryId);
            break;
        case PersonSentKey::Value::StateId:
            value = jsonId(m_stateId);
            break;
        case PersonSentKey::Value::CityId:
            value = jsonId(m_cityId);
            break;
        case PersonSentKey::Value::CustomFields:
            value = PersonJson::writeCustomFields(m_customAnswers);
            break;
        case PersonSentKey::Value::StaffType:
            value =
                JsonReader::toUtf8(isEditing() ? m_values.role : QStringLiteral("Support Staff"));
            break;
        }
        fields[entry.key] = std::move(value);
    }
    return fields;
}

QCoro::Task<> PersonFormScreen::save() {
    try {
        if (m_saving)
            co_return;
        if (!m_form->validate())
            co_return;
        // Compared as typed, blanks included.
        if (textOf(PersonField::Password) != textOf(PersonField::ConfirmPassword)) {
            RecordUi::showFailure(this, QStringLiteral("Passwords do not match"));
            co_return;
        }
        m_saving = true;
        updateSaving();

        Json fields = fieldsMap();
        FileEntries files;
        if (m_pickedImage && !m_pickedImage->startsWith(QLatin1String("http")))
            files.append({QStringLiteral("image"), *m_pickedImage});

        QPointer<PersonFormScreen> self(this);
        QPointer<UserProvider> people = users();
        const bool editing = isEditing();
        WriteOutcome result;
        if (people) {
            if (editing)
                result = co_await m_kind.update(*people, *m_values.id, std::move(fields),
                                                std::move(files));
            else
                result = co_await m_kind.add(*people, std::move(fields), std::move(files));
        }
        // Closed meanwhile: nothing to show.
        if (!self)
            co_return;
        m_saving = false;
        updateSaving();

        if (result.ok) {
            QPointer<QWidget> window = this->window();
            const QString text = editing ? m_kind.updatedText : m_kind.addedText;
            Navigator::popFrom(this, true);
            if (window)
                RecordUi::showSuccess(window, text);
            co_return;
        }
        // Everything typed stays; the user can correct it and submit again.
        RecordUi::showFailure(this, m_kind.serverMessageOnFailure && !result.message.isEmpty()
                                        ? result.message
                                        : m_kind.failedText);
    } catch (const std::exception &) {
        // The holder answers every failure with a result; nothing else throws here.
    }
}
