#pragma once

#include "models/invoice_model.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

// One invoice laid out like a bill, in the invoice list's detail dialog or at "/invoice-detail":
// a white top bar with the garage's name and a close action, then the numbers and status, who
// pays whom, the service, notes, the customer's other details, the vehicle and the charges down
// to the grand total, with Print, PDF and Close under them. It reloads the invoice once when it
// opens (the given record shows if the reload brings none) and follows the general settings for
// the garage's name and address. Print makes the invoice document and hands it to the print
// dialog under the invoice number; PDF opens the invoice's PDF address through the URL launcher
// and shows only for an http or https address. Amounts have Indian digit grouping.
//
// Object names for tests: "invoiceDetailTitle", "invoiceDetailClose", "invoiceDetailProgress",
// "detailBillNumber", "detailInvoiceNumber", "detailDate", "detailStatus", "detailSaleAmount",
// "detailPaymentTo", "detailBillTo", "detailNotes", "detailCustomField", "detailVehicle",
// "detailChargeLabel" / "detailChargeValue" (one pair per charge row), "detailGrandTotal",
// "invoiceDetailPrint", "invoiceDetailPdf", "invoiceDetailCloseButton".
class InvoiceDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceDetailScreen(InvoiceModel invoice, QWidget *parent = nullptr);

    const InvoiceModel &invoice() const { return m_invoice; }
    bool isLoading() const { return m_loading; }
    // The charge rows as shown: label and amount.
    QList<QPair<QString, QString>> charges() const;

    // As tall as 560 pixels where the window has room; in a shorter one (a window at scale 2)
    // the dialog keeps within it and its body scrolls.
    QSize sizeHint() const override;

    // The label of the second custom field of the customer's other details.
    static QString secondCustomField();
    // The value under `label` in the customer's custom fields, else "Data not available".
    static QString customField(const InvoiceModel &invoice, const QString &label);

private:
    QCoro::Task<> loadLive();
    QCoro::Task<> openPdf();
    void rebuild();
    QWidget *buildBody(QWidget *parent);

    InvoiceModel m_invoice;
    bool m_loading = true;
    QLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
};
