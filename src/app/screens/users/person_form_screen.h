#pragma once

#include "core/utils/json.h"
#include "providers/user_provider.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AppDatePicker;
class AppDropdown;
class AppForm;
class AppTextField;
class BranchProvider;
class BusyButton;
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

// One input of a form: its labels, hint and checks. A check reports its text when it fails;
// empty texts are checks the input does not make. Texts are checked trimmed. Written as
// PersonFieldInfo::of(field, label).ifEmpty("...")...
struct PersonFieldInfo {
    PersonField field = PersonField::FirstName;
    QString label;
    QString editLabel; // the label when editing; empty: the same as `label`
    QString hint;
    QString emptyText;           // when the text is empty (or nothing is chosen)
    bool onlyWhenAdding = false; // the empty check runs only when adding
    QString notTenText;          // when the text is not exactly 10 characters long
    QString noAtText;            // when the text lacks "@"

    static PersonFieldInfo of(PersonField field, QString label) {
        PersonFieldInfo info;
        info.field = field;
        info.label = std::move(label);
        return info;
    }
    PersonFieldInfo whenEditing(QString text) const {
        return with(&PersonFieldInfo::editLabel, text);
    }
    PersonFieldInfo withHint(QString text) const { return with(&PersonFieldInfo::hint, text); }
    PersonFieldInfo ifEmpty(QString text) const { return with(&PersonFieldInfo::emptyText, text); }
    PersonFieldInfo ifEmptyWhenAdding(QString text) const {
        PersonFieldInfo info = with(&PersonFieldInfo::emptyText, text);
        info.onlyWhenAdding = true;
        return info;
    }
    PersonFieldInfo ifNotTen(QString text) const {
        return with(&PersonFieldInfo::notTenText, text);
    }
    PersonFieldInfo ifNoAt(QString text) const { return with(&PersonFieldInfo::noAtText, text); }

private:
    PersonFieldInfo with(QString PersonFieldInfo::*member, QString text) const {
        PersonFieldInfo info = *this;
        info.*member = std::move(text);
        return info;
    }
};

// A line of the form: a section heading, or one or two inputs side by side.
struct PersonFormRow {
    QString heading; // with `headingIcon`: a section heading; empty: the inputs below
    QString headingIcon;
    std::optional<PersonFieldInfo> left;
    std::optional<PersonFieldInfo> right;

    static PersonFormRow section(QString title, QString icon) {
        return {std::move(title), std::move(icon), std::nullopt, std::nullopt};
    }
    static PersonFormRow pair(PersonFieldInfo left, std::optional<PersonFieldInfo> right = {}) {
        return {{}, {}, std::move(left), std::move(right)};
    }
};

// One entry of the map the form sends.
struct PersonSentKey {
    enum class Value {
        Text,       // the input's text, trimmed (a password exactly as typed)
        DashedText, // the same with every "/" made "-"
        Gender,     // "0" or "1"
        Branch,     // the branch id as text, or null
        CountryId,  // whole numbers, or null
        StateId,
        CityId,
        CustomFields, // the custom-field answers as a list of {id, answer}
        StaffType,    // the edited record's role, else "Support Staff"
    };
    const char *key;
    Value value;
    PersonField field = PersonField::FirstName; // for Text and DashedText
    // Sent only when the Password input holds more than blanks: an edit whose password is left
    // empty (or blank) keeps the stored one.
    bool onlyWithPassword = false;
};

// Everything in which the five person forms differ.
struct PersonFormKind {
    enum class DobInput {
        Picker,    // read-only, a calendar; "MM/dd/yyyy"
        Formatter, // typed digits shown as yyyy/mm/dd (DateInputFormatter)
        Plain,     // typed as the user likes
    };

    QString addTitle;
    QString editTitle;
    QList<PersonFormRow> rows;
    QList<PersonSentKey> sent;

    bool mobileDigitsOnly = true; // digits only, at most 10
    DobInput dob = DobInput::Formatter;
    bool fileNameSplitsBackslash = true;
    bool existingImageStatus = false; // "Existing Image" when editing a record with a picture
    bool customFields = false;        // the customer's custom-field section
    bool cancelButton = false;
    QString addButton = QStringLiteral("SUBMIT");
    QString editButton = QStringLiteral("SUBMIT");

    QString addedText;
    QString updatedText;
    QString failedText;
    bool serverMessageOnFailure = true; // else `failedText` always

    std::function<QCoro::Task<WriteOutcome>(UserProvider &, Json, FileEntries)> add;
    std::function<QCoro::Task<WriteOutcome>(UserProvider &, QString, Json, FileEntries)> update;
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
    std::optional<qint64> countryId;
    std::optional<qint64> stateId;
    std::optional<qint64> cityId;
    bool hasStoredImage = false;
    QString role; // the support-staff role sent back as `staff_type`
    std::optional<Json> customAnswers;

    // "1" when the stored gender is "female" in any case or exactly "1", else "0".
    static QString genderCode(const std::optional<QString> &gender);
};

// A person form: adds a record, or edits the one it was given. It closes with true after a
// successful save (Navigator::popFrom: the panel, or the page it is shown as); the close icon and
// "Cancel" close it with no result.
//
// Object names for tests: "panelTitle", "panelClose", each input "field_<key>" where key is the
// sent key of the input (firstname, lastname, mobile, email, password, password_confirmation,
// dob, displayname, company_name, landlineno, tax_id, join_date, designation, left_date, branch,
// country_id, state_id, city_id, address), the radio buttons "genderMale" and "genderFemale",
// "chooseFileButton", "fileStatus", "cancelButton", "saveButton".
class PersonFormScreen : public QWidget {
    Q_OBJECT
public:
    PersonFormScreen(PersonFormKind kind, PersonFormValues values, QWidget *parent = nullptr);
    ~PersonFormScreen() override;

    bool isEditing() const { return m_values.id.has_value(); }
    // The map the save would send now.
    Json fieldsMap() const;

    AppTextField *textField(PersonField field) const { return m_texts.value(field); }
    BusyButton *saveButton() const { return m_save; }

    // Validates and saves.
    QCoro::Task<> save();
    QCoro::Task<> pickImage();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildInput(const PersonFieldInfo &info, QWidget *parent);
    void addValidator(QWidget *input, const PersonFieldInfo &info);
    QString textOf(PersonField field) const;
    void refreshChoices();
    void updateFileStatus();
    void updateSaving();
    void chooseCountry(std::optional<QString> value);
    void chooseState(std::optional<QString> value);
    void chooseCity(std::optional<QString> value);
    QCoro::Task<> loadAddress();
    void afterFirstFrame();
    template <class Holder> Holder *lookUp(QPointer<Holder> &cache) const;
    UserProvider *users() const;
    BranchProvider *branches() const;
    SettingsProvider *settings() const;

    PersonFormKind m_kind;
    PersonFormValues m_values;
    AppForm *m_form = nullptr;
    RecordFormFrame *m_frame = nullptr;
    QHash<PersonField, AppTextField *> m_texts;
    AppDatePicker *m_dobPicker = nullptr;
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
    std::optional<QString> m_pickedImage;
    Json m_customAnswers = Json::object();
    bool m_saving = false;
    bool m_loadStarted = false; // the metadata and address loads (once the holders are found)

    QPointer<UserProvider> m_users;
    QPointer<BranchProvider> m_branches;
    QPointer<SettingsProvider> m_settings;
};
