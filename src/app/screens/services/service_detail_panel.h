#pragma once

#include "models/service_model.h"
#include "records/detail/record_detail_panel.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

// The read-only view of one service booking, loaded once by id through ServiceProvider when it
// is placed: the customer in a band over the tabs GENERAL (the job's facts, a picture, "More
// Info.", the damage markers on the diagram, the charges) and NOTES (notes with their
// attachments). A failed load shows "Error" and "Failed to load service details.".
//
// Object names for tests: "serviceDetailPanel", "centredProgress", "panelTitle", "centredText",
// "serviceDetailTabs", "serviceCustomerName", "serviceCustomerPhone", "serviceCustomerEmail",
// "serviceCustomerAddress", "info_<label>" (label-over-value and "More Info." values),
// "servicePicture", "damageSection", "damageBadge", "damageDiagram", "observationTable",
// "otherChargesTable", "noOtherCharges", "notesEmpty", "noteCard", "noteAttachment".
class ServiceDetailViewPanel : public RecordDetailPanel {
    Q_OBJECT
public:
    explicit ServiceDetailViewPanel(QString serviceId, QWidget *parent = nullptr);
    ~ServiceDetailViewPanel() override;

    static RecordDetailKind<ServiceDetailDataModel> detailKind();

    // Opens an attachment's address through the URL launcher; "Could not open file." when the
    // platform cannot (and `context` is still shown).
    static QCoro::Task<> openAttachment(QWidget *context, QString address);
};
