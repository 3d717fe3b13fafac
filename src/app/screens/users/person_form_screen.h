#pragma once

#include "core/utils/json.h"
#include "providers/user_provider.h"
#include "records/forms/held_choice.h"
#include "records/forms/record_form_rows.h"
#include "widgets/place_choices.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AppDropdown;
class AppForm;
class AppTextField;
class BranchProvider;
class BusyButton;
class ChoiceLoadFailure;
class CustomFieldsForm;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class RecordFormFrame;
class SearchableDropdown;
class SettingsProvider;

// The inputs a person form can hold.
enum class PersonField {
    FirstName,
    LastName,
    Gender,
    Mobile,
    Email,
    Password,
    ConfirmPassword,
    Dob,
    DisplayName,
    CompanyName,
    Landline,
    TaxId,
    JoinDate,
    Designation,
    LeftDate,
    Image,
    Branch,
    Country,
    State,
    City,
    Address,
};

// The values a form starts with (from the edited record, or those of a new one).
struct PersonFormValues {
    std::optional<QString> id; // none: the form adds
    QHash<PersonField, QString> texts;
    // Texts shown in place of a value the record lacks (an employee's "Recent" join date): the
    // input shows them, and its key is left out while the input still holds exactly that text.
    QHash<PersonField, QString> placeholders;
    QString gender = QStringLiteral("0");
    std::optional<QString> branch;
    QString branchName; // shown while the branches are missing; "Branch #" and the id when empty
    std::optional<qint64> countryId;
    std::optional<qint64> stateId;
    std::optional<qint64> cityId;
    // The place by name, matched against the lists when the record holds no id for it.
    QString countryName;
    QString stateName;
    QString cityName;
    bool hasStoredImage = false;
    QString role; // a support-staff member's role
    std::optional<Json> customAnswers;

    // "1" when the stored gender is "female" in any case or exactly "1", else "0".
    static QString genderCode(const std::optional<QString> &gender);
};

// The rows of a person form: a table over the values it starts with. Each input fills from the
// text the values hold for its field (or the placeholder shown in its place).
using PersonFormRow = FormRow<PersonFormValues>;
using PersonInput = FormInput<PersonFormValues>;

// The input of `field` under `label`: named "field_" and its sent key, of the field's kind
// (gender and image are the form's own; the mobile number and date of birth take the form's
// settings when it is built). Texts are sent trimmed (passwords as typed, join and left dates
// with "-" for "/"); gender, branch and place as the form keeps them, the city id also as "city";
// the image goes as a file.
PersonInput personInput(PersonField field, QString label);
// The same input sent with every "/" made "-".
PersonInput dashedInput(PersonInput input);

// Everything in which the five person forms differ.
struct PersonFormKind {
    enum class DobInput {
        Picker,    // read-only, a calendar; "MM/dd/yyyy"
        Formatter, // typed digits shown as yyyy/mm/dd (DateInputFormatter)
        Plain,     // typed as the user likes
    };

    QString addTitle;
    QString editTitle;
    // The rows, each input sent under its key in row order (personInput); an edit whose
    // password is left blank keeps the stored one, and a placeholder is never sent back.
    QList<PersonFormRow> rows;

    bool mobileDigitsOnly = true; // digits only, at most 10
    DobInput dob = DobInput::Formatter;
    bool fileNameSplitsBackslash = true;
    bool existingImageStatus = false; // "Existing Image" when editing a record with a picture
    bool customFields = false;        // the customer's custom-field section, sent last
    bool cancelButton = false;
    // A form always shown as a page: its card fills the page up to this width (0: the card keeps
    // the width of its rows, as in a side panel).
    int pageCardWidth = 0;
    QString addButton = QStringLiteral("SUBMIT");
    QString editButton = QStringLiteral("SUBMIT");

    QString addedText;
    QString updatedText;
    QString failedText;
    bool serverMessageOnFailure = true; // else `failedText` always

    std::function<QCoro::Task<WriteOutcome>(UserProvider &, Json, FileEntries)> add;
    std::function<QCoro::Task<WriteOutcome>(UserProvider &, QString, Json, FileEntries)> update;
};

// A person form: adds a record, or edits the one it was given. It closes with true after a
// successful save (Navigator::popFrom: the panel, or the page it is shown as); the close icon and
// "Cancel" close it with no result.
//
// Object names for tests: "panelTitle", "panelClose", each input "field_<key>" where key is the
// sent key of the input (firstname, lastname, mobile, email, password, password_confirmation,
// dob, displayname, company_name, landlineno, tax_id, join_date, designation, left_date, branch,
// country_id, state_id, city_id, address), the radio buttons "genderMale" and "genderFemale",
// "chooseFileButton", "fileStatus", "cancelButton", "saveButton"; under the branch, country, state
// and town, "<input>LoadFailure" with "<input>Retry" while its list failed.
class PersonFormScreen : public QWidget {
    Q_OBJECT
public:
    PersonFormScreen(PersonFormKind kind, PersonFormValues values, QWidget *parent = nullptr);
    ~PersonFormScreen() override;

    bool isEditing() const { return m_values.id.has_value(); }
    // The map the save would send now.
    Json fieldsMap() const;

    AppTextField *textField(PersonField field) const;
    BusyButton *saveButton() const { return m_save; }

    // Validates and saves.
    QCoro::Task<> save();
    QCoro::Task<> pickImage();

private:
    QList<PersonFormRow> rowsForKind() const;
    Json formValue(const PersonInput &input) const;
    QWidget *buildOwnInput(const PersonInput &input, const QString &label, QWidget *parent);
    QString textOf(PersonField field) const;
    void refreshChoices();
    void updateFileStatus();
    void chooseCountry(std::optional<QString> value);
    void chooseState(std::optional<QString> value);
    void chooseCity(std::optional<QString> value);
    QCoro::Task<> loadAddress();
    UserProvider *users() const;
    BranchProvider *branches() const;
    SettingsProvider *settings() const;

    PersonFormKind m_kind;
    PersonFormValues m_values;
    AppForm *m_form = nullptr;
    RecordFormFrame *m_frame = nullptr;
    RecordFormRows<PersonFormValues> m_rows;
    QRadioButton *m_male = nullptr;
    QRadioButton *m_female = nullptr;
    AppDropdown *m_branch = nullptr;
    SearchableDropdown *m_country = nullptr;
    SearchableDropdown *m_state = nullptr;
    SearchableDropdown *m_city = nullptr;
    QLabel *m_fileStatus = nullptr;
    QPushButton *m_chooseFile = nullptr;
    QPushButton *m_cancel = nullptr;
    BusyButton *m_save = nullptr;
    QVBoxLayout *m_customSection = nullptr;
    QPointer<CustomFieldsForm> m_customFields;

    QString m_gender;
    std::optional<qint64> m_countryId;
    std::optional<qint64> m_stateId;
    std::optional<qint64> m_cityId;
    // The edited record's branch and place as they were.
    HeldChoice m_heldBranch;
    HeldChoice m_heldCountry;
    HeldChoice m_heldState;
    HeldChoice m_heldCity;
    PlaceChoices::FailureLines m_placeFailures;
    ChoiceLoadFailure *m_branchFailure = nullptr; // the people metadata's, as the countries'
    std::optional<QString> m_pickedImage;
    Json m_customAnswers = Json::object();

    QPointer<UserProvider> m_users;
    QPointer<BranchProvider> m_branches;
    QPointer<SettingsProvider> m_settings;
};
