#pragma once

#include "models/quotation_model.h"
#include "records/forms/record_form_rows.h"
#include "records/store/write_outcome.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class AppDropdown;
class AppForm;
class BranchProvider;
class QCheckBox;
class QLabel;
class QRadioButton;
class QVBoxLayout;
class QuotationProvider;
class RecordFormFrame;
class TypeAheadField;
class UserProvider;
class VehicleProvider;

// Adds a quotation ("/quotation-form" without argument) or edits the one it was given. Customer
// and vehicle are chosen from their suggestions (the quotation metadata's, else the people and
// vehicle holders'); the chosen id is kept apart from the text and forgotten only when the text
// is edited, and nothing is sent while either is missing. The vehicle suggestions follow the
// chosen customer. With branches loaded one is chosen (the first by default). An edit sends only
// the details, service type, repair category and charge, so customer, vehicle, date and branch
// show the quotation's own values read-only. Title, Wash Bay, MOT Test, Tax and Notes reach no
// request; a muted line above the button says so. The charge must read as a number and an edited
// charge shows exactly as held. A save closes the page with true and a green message; a refusal
// or failure shows the holder's message in red and keeps every entry.
//
// Object names for tests: "quotationNumber", "quotationCustomer", "quotationVehicle",
// "quotationBranch", "quotationDate", "quotationCategory", "quotationCharge", "quotationDetails",
// "quotationTitle", "quotationFree", "quotationPaid", "quotationWashBay", "quotationMot",
// "quotationTax<n>", "quotationNote<n>", "quotationAddNote", "quotationAddCustomer",
// "quotationAddVehicle", "quotationNotSaved", "saveButton",
// "panelTitle", "panelClose".
class QuotationFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit QuotationFormScreen(std::optional<QuotationModel> quotation,
                                 QWidget *parent = nullptr);
    ~QuotationFormScreen() override;

    bool isEditing() const { return m_quotation.has_value(); }
    // The text the date field starts with: the local date and time as "yyyy-MM-dd HH:mm:ss".
    static QString nowText();
    // A tax entry's label: its name ("taxname", "tax_name", "name", else "Tax"), and its rate
    // followed by "%" unless the name already holds it.
    static QString taxLabel(const Json &tax);
    // The repair categories offered: each entry's "name", else "repair_category_name"; repeats
    // dropped; "General Repair & Inspection" when none is left.
    static QStringList categoryNames(const QList<Json> &categories);

    // Validates, then adds or updates through the quotation holder.
    QCoro::Task<> save();

private:
    // The add of `record`, asking the user when a quotation alike may be saved already.
    static QCoro::Task<WriteOutcome>
    added(QPointer<QWidget> form, QPointer<QuotationProvider> holder, QuotationModel record);
    void buildPickers(QWidget *card);
    void placeRows();
    void placeOptions(QWidget *card);
    void addNoteRow(const QString &text);
    void refreshChoices();
    void refreshTaxes();
    QList<DropdownItem> customerOptions() const;
    QList<DropdownItem> vehicleOptions() const;
    QuotationModel recordToSave() const;

    std::optional<QuotationModel> m_quotation;
    AppForm *m_form = nullptr;
    RecordFormFrame *m_frame = nullptr;
    RecordFormRows<QuotationModel> m_rows;
    TypeAheadField *m_customer = nullptr;
    TypeAheadField *m_vehicle = nullptr;
    AppDropdown *m_branch = nullptr;
    AppDropdown *m_categoryPicker = nullptr;
    QRadioButton *m_free = nullptr;
    QRadioButton *m_paid = nullptr;
    QCheckBox *m_washBay = nullptr;
    QCheckBox *m_mot = nullptr;
    QWidget *m_taxBox = nullptr;
    QVBoxLayout *m_notes = nullptr;
    QList<QWidget *> m_noteFields;
    bool m_firstNoteInternal = false;

    // The choices, kept apart from the texts the fields show.
    QString m_customerId;
    QString m_customerName;
    QString m_vehicleId;
    QString m_vehicleName;
    std::optional<QString> m_branchId;
    QString m_categoryName;
    QString m_quotationNo;
    QStringList m_selectedTaxes; // in ticking order
    QStringList m_taxLabels;     // the boxes shown

    QPointer<QuotationProvider> m_quotations;
    QPointer<UserProvider> m_users;
    QPointer<VehicleProvider> m_vehicles;
    QPointer<BranchProvider> m_branches;
};
