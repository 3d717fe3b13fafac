#pragma once

#include "models/report_model.h"
#include "records/forms/record_form_rows.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class AppDropdown;
class AppForm;
class AppTextField;
class BusyButton;
class QBoxLayout;
class QVBoxLayout;
class ComplianceProvider;
struct DropdownItem;

// The registration-tax form: the vehicle, the branch and the three taxes. Without a record it
// adds ("/rto-add"); with one it edits it (the overview pushes the page itself). The vehicle and
// branch choices come from the tax metadata the holder keeps, asked for again after the first
// frame of every opening. Each amount must read as a number: otherwise the field says so and
// nothing is sent. A failed save keeps the page and every entry and shows the holder's message;
// a successful one shows the green text and closes the page.
//
// Object names for tests: "vehicleChoice", "branchChoice", "plateChargeField" (left column),
// "rtoTaxField", "plateChargeFieldRight", "municipalTaxField", "saveButton".
class RtoFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit RtoFormScreen(std::optional<ComplianceModel> compliance = std::nullopt,
                           QWidget *parent = nullptr);
    ~RtoFormScreen() override;

    bool isEditing() const { return m_compliance.has_value(); }

    // What an amount box shows for a held amount: at least one decimal (1500 gives "1500.0").
    static QString amountText(double amount);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ComplianceProvider *holder() const;
    void rebuildChoices();
    QList<DropdownItem> vehicleChoices();
    QList<DropdownItem> branchChoices();
    void mirrorPlateCharge(AppTextField *from, AppTextField *to);
    QCoro::Task<> save();

    std::optional<ComplianceModel> m_compliance;
    RecordFormRows<ComplianceModel> m_rows;
    QString m_selectedVehicleId;
    std::optional<QString> m_selectedBranchId;
    QPointer<ComplianceProvider> m_holder;
    AppForm *m_form = nullptr;
    AppDropdown *m_vehicle = nullptr;
    AppDropdown *m_branch = nullptr;
    AppTextField *m_rtoTax = nullptr;
    AppTextField *m_plateCharge = nullptr;
    AppTextField *m_plateChargeRight = nullptr;
    AppTextField *m_municipalTax = nullptr;
    BusyButton *m_submit = nullptr;
    QWidget *m_card = nullptr;
    QBoxLayout *m_columns = nullptr;
    QVBoxLayout *m_cardLayout = nullptr;
    QVBoxLayout *m_left = nullptr;
    QWidget *m_submitBlock = nullptr;
};
