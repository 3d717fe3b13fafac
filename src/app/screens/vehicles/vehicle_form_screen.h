#pragma once

#include "models/vehicle_model.h"
#include "records/forms/held_choice.h"
#include "records/forms/record_form_rows.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AppDropdown;
class AppForm;
class BranchProvider;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ChoiceLoadFailure;
class RecordFormFrame;
class UserProvider;
class VehicleProvider;

// Adds a customer's vehicle, or edits the one it is given: the list's add and edit panel, the
// page of "/vehicle-add" and the set-up wizard's vehicle step. It works with catalogue names (sent
// as the ids the holder matches them to), the colour by its id, and closes saved (a
// RecordFormSave::Saved) after a save the server took (Navigator::popFrom: the panel or the page);
// its close icon closes it with no result.
//
// The dropdowns are drawn from the holders each time one of them notifies: type, brand, fuel and
// model offer distinct names, and a choice no item of a non-empty list carries is dropped (kept
// while the list is still empty); customer, branch and colour show their choice only when an item
// carries it. Fields are checked only on "SUBMIT".
//
// Object names for tests: "panelTitle", "panelClose", "field_vehicle_type", "field_brand",
// "field_fuel_type", "field_model", "field_branch", "field_customer", "field_color" (dropdowns),
// "addTypeButton", "addBrandButton", "addFuelButton", "addModelButton", "vehicleForService",
// "field_number_plate", "field_gearno", "field_modelyear", "field_dom" (date picker),
// "field_gearbox", "field_gearboxno", "field_engineno", "field_enginesize", "field_engine",
// "field_keyno", "field_odometer", "field_chassisno", "field_notes", "descriptionField" (one per
// row), "chooseFileButton", "fileStatus", "saveButton".
class VehicleFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit VehicleFormScreen(std::optional<VehicleModel> vehicle = std::nullopt,
                               QWidget *parent = nullptr);
    ~VehicleFormScreen() override;

    bool isEditing() const { return m_vehicle.has_value(); }
    // The record a save would hand to the holder now.
    VehicleModel builtVehicle() const;
    // The body a save would send now, built from the form's row table; none, with `refusal` set,
    // while a choice cannot be matched to its catalogue's id (or the holders are not found yet).
    std::optional<Json> body(QString *refusal) const;

    // An odometer text as kilometres: digits, optionally grouped by commas or blanks ("45,000",
    // "1,20,500", "45 000"); empty text is 0; anything else is none.
    static std::optional<qint64> odometerOf(const QString &text);

    // Validates and saves through the holder.
    QCoro::Task<> save();
    // One picture from the file picker; it replaces an earlier pick.
    QCoro::Task<> pickImage();
    // The fuel dialog, then the holder's add.
    QCoro::Task<> addFuelType();
    // A catalogue form in its own side panel, until it closes.
    QCoro::Task<> showCatalogueForm(std::function<QWidget *(QWidget *parent)> builder);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildInputs();
    QWidget *dropdownWithButton(AppDropdown *dropdown, const QString &buttonName,
                                std::function<void()> onButton, QWidget *parent);
    void requireChoice(AppDropdown *dropdown, std::function<bool()> chosen);
    // The "Add/Remove" buttons on the labels' lines at their labels' height.
    void levelCatalogueButtons();
    void refreshChoices();
    void updateFileStatus();
    void startLoads();
    VehicleProvider *vehicles() const;
    UserProvider *users() const;
    BranchProvider *branches() const;

    std::optional<VehicleModel> m_vehicle;
    RecordFormRows<VehicleModel> m_rows;

    // The working state: names for the catalogue choices, the colour by its id.
    std::optional<QString> m_customerId;
    std::optional<QString> m_type;
    std::optional<QString> m_brand;
    std::optional<QString> m_model;
    std::optional<QString> m_fuel;
    std::optional<qint64> m_branchId;
    QString m_color;
    QStringList m_descriptions;
    QStringList m_pickedImages;

    AppForm *m_form = nullptr;
    RecordFormFrame *m_frame = nullptr;
    AppDropdown *m_typeInput = nullptr;
    AppDropdown *m_brandInput = nullptr;
    AppDropdown *m_fuelInput = nullptr;
    AppDropdown *m_modelInput = nullptr;
    AppDropdown *m_branchInput = nullptr;
    AppDropdown *m_customerInput = nullptr;
    AppDropdown *m_colorInput = nullptr;
    // The edited vehicle's owner and branch, kept while their lists are missing or failed.
    HeldChoice m_heldCustomer;
    HeldChoice m_heldBranch;
    ChoiceLoadFailure *m_customerFailure = nullptr;
    ChoiceLoadFailure *m_branchFailure = nullptr;
    ChoiceLoadFailure *m_catalogueFailure = nullptr;
    QLabel *m_fileStatus = nullptr;

    QPointer<VehicleProvider> m_vehicles;
    QPointer<UserProvider> m_users;
    QPointer<BranchProvider> m_branches;
};
