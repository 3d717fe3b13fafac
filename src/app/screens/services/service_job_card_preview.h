#pragma once

#include <QBoxLayout>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CustomerModel;
class GeneralSettingSummary;
class ServiceDetailDataModel;
class ServiceMetadataModel;
class VehicleModel;

// Step 2 of the service form: the job card as it will stand, laid out again from the form's
// values at each change. The letterhead (the garage information of the edited service, else of
// the metadata, then the general settings, then built-in texts), the job card box (number, in and
// expected out date), and the customer's and the vehicle's details (the holders' records first,
// the metadata's second; an edit reads the metadata first). The letterhead and the box, and the
// two details, stand side by side from a form 1000 pixels wide, else one under the other.
//
// Object names: "servicePreview", "serviceGarageName", "serviceGarageLogo",
// "serviceGarageAddress", "serviceGarageEmail", "serviceGaragePhone", "serviceJobCardBox",
// "preview_<label>" (each value, named after its label's letters).
class ServiceJobCardPreview : public QWidget {
public:
    // What the job card shows.
    struct Values {
        bool editing = false;
        const ServiceDetailDataModel *detail = nullptr; // the edited service's, once loaded
        const ServiceMetadataModel *metadata = nullptr;
        const GeneralSettingSummary *settings = nullptr;
        const QList<CustomerModel> *customers = nullptr;
        const QList<VehicleModel> *vehicles = nullptr;
        QString jobNo;
        QString inDate;
        QString outDate; // empty while none was picked
        QString customerId;
        QString vehicleId;
    };

    explicit ServiceJobCardPreview(QWidget *parent);

    // Lays the job card out anew for a form `formWidth` pixels wide.
    void fill(const Values &values, int formWidth);
    // Side by side where both halves have room in a form `formWidth` pixels wide.
    void layOut(int formWidth);

private:
    QList<QPointer<QBoxLayout>> m_rows; // the two-column rows
};
