#pragma once

#include "core/utils/json.h"
#include "models/supplier_model.h"
#include "records/forms/held_choice.h"
#include "records/forms/record_form_rows.h"
#include "widgets/place_choices.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class AppForm;
class BranchProvider;
class ElidedLabel;
class InventoryProvider;
class QRadioButton;
class RecordFormFrame;
class SearchableDropdown;
class UserProvider;

// Adds a supplier, or edits the one it is given: the supplier list's panel, the page of
// "/supplier-add" and the set-up wizard's supplier step. It closes with true after a save the
// server took and with no result from its close icon.
//
// The contact person is split at its first blank into first and last name. The address is a
// cascade: the countries of the people metadata, then the states and towns BranchProvider loads
// for the chosen country and state; an edited supplier's place is matched by id, else by name.
// While a list is missing or failed, the supplier's own place shows by its name and, untouched, is
// sent back as it was; a failed list says so under its field with "Retry".
// The gender is the supplier's own when the server sends one; editing a supplier without one sends
// none until the user chooses. "Notes" starts empty, so a note is sent only when one is typed. The
// stored picture is only named; only a file picked here is uploaded.
//
// Object names for tests: "panelTitle", "panelClose", "field_firstname", "field_lastname",
// "field_company_name", "field_email", "field_mobile", "field_landline_no", "field_address",
// "field_notes", "field_country_id", "field_state_id", "field_city_id", "genderMale",
// "genderFemale", "chooseFileButton", "fileStatus", "saveButton"; under a place whose list failed,
// "<input>LoadFailure" with "<input>Retry".
class SupplierFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit SupplierFormScreen(std::optional<SupplierModel> supplier = std::nullopt,
                                QWidget *parent = nullptr);
    ~SupplierFormScreen() override;

    bool isEditing() const { return m_supplier.has_value(); }

    // The field map a save would send now, and the files.
    Json fieldsMap() const;
    QList<QPair<QString, QString>> files() const; // (field name, local path)

    QCoro::Task<> save();
    QCoro::Task<> pickImage();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildInputs();
    QWidget *ownInput(const FormInput<SupplierModel> &input, const QString &label, QWidget *parent);
    void findHolders();
    void afterFirstFrame();
    QCoro::Task<> loadAddress();
    void refreshChoices();
    void chooseCountry(std::optional<QString> value);
    void chooseState(std::optional<QString> value);
    void updateFileStatus();
    QString text(const char *name) const;

    std::optional<SupplierModel> m_supplier;
    RecordFormRows<SupplierModel> m_rows;
    AppForm *m_form = nullptr;
    RecordFormFrame *m_frame = nullptr;
    QRadioButton *m_male = nullptr;
    QRadioButton *m_female = nullptr;
    SearchableDropdown *m_country = nullptr;
    SearchableDropdown *m_state = nullptr;
    SearchableDropdown *m_city = nullptr;
    ElidedLabel *m_fileStatus = nullptr;

    std::optional<QString> m_gender; // none: not chosen (an edited supplier the server sent none)
    std::optional<qint64> m_countryId;
    std::optional<qint64> m_stateId;
    std::optional<qint64> m_cityId;
    // The edited supplier's place as it was.
    HeldChoice m_heldCountry;
    HeldChoice m_heldState;
    HeldChoice m_heldCity;
    PlaceChoices::FailureLines m_placeFailures;
    QString m_storedImage; // shown by name, never uploaded
    std::optional<QString> m_pickedImage;
    bool m_loadsStarted = false;

    QPointer<InventoryProvider> m_inventory;
    QPointer<UserProvider> m_users;
    QPointer<BranchProvider> m_branches;
};
