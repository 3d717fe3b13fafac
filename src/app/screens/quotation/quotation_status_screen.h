#pragma once

#include "core/utils/json.h"
#include "models/quotation_model.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

class BusyButton;
class QRadioButton;
class QStackedWidget;

// The page on which a quotation is accepted or rejected, pushed by the quotation list without a
// route name. It loads the quotation's status details, shows the business (its name and contact
// lines from the details), the customer, the vehicle, the service and its charge, and sends the
// chosen status. Only values the details hold are shown: a line without a value is left out. A
// failed load shows "Error: " and the failure. The status changes only once the server confirmed
// it: then a green message and the page closes with true; otherwise a red "Failed to update
// status" and the page stays with the choice.
//
// Object names for tests: "statusBack", "centredProgress", "statusError", "companyName",
// "companyEmail", "companyPhone", "companyAddress", "customerName", "customerAddress",
// "customerPhone", "customerEmail", "customerCompany", "customerTaxId", the facts' "fact<Label>",
// "total0".."total2", "statusAccepted", "statusRejected", "statusSubmit".
class QuotationStatusScreen : public QWidget {
    Q_OBJECT
public:
    explicit QuotationStatusScreen(QuotationModel quotation, QWidget *parent = nullptr);
    ~QuotationStatusScreen() override;

    // "Rejected" for a quotation whose status is "rejected" in any letter case, else "Approved".
    static QString initialStatus(const QString &status);
    QString selectedStatus() const;

    QCoro::Task<> submit();

private:
    QCoro::Task<> load();
    void showDetails(const Json &details);
    void showError(const QString &text);

    QuotationModel m_quotation;
    QStackedWidget *m_stack = nullptr;
    QRadioButton *m_accepted = nullptr;
    QRadioButton *m_rejected = nullptr;
    BusyButton *m_submit = nullptr;
};
