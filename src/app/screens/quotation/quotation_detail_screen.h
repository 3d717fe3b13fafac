#pragma once

#include "models/quotation_model.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The read-only view of one quotation, in the quotation list's dialog and at "/quotation-detail":
// the garage's contact lines, the quotation's facts, its charges with the taxes and the grand
// total (two decimals, Indian digit grouping), and buttons that share or print its document. It
// opens on the quotation it was given and shows the server's latest copy once the holder brought
// it; a reload that brings nothing keeps the given one. A value the server sent as another kind
// shows in its text form; a tax amount sent as text reads as the number.
//
// Object names for tests: "quotationDetailTitle", "quotationDetailClose", "centredProgress",
// "garageEmail", "garagePhone", "garageAddress", the facts' "fact<Label>" ("factQuotationNumber"),
// "total0".. (the amounts, grand total last), "quotationShare", "quotationPrint".
class QuotationDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit QuotationDetailScreen(QuotationModel quotation, QWidget *parent = nullptr);
    ~QuotationDetailScreen() override;

    // As tall as it may be: in the list's dialog the quotation takes the window's height.
    QSize sizeHint() const override;

    const QuotationModel &quotation() const { return m_quote; }
    bool isLoading() const { return m_loading; }

    // A tax entry's label: its name ("Tax" when absent), its percentage as received ("0" when
    // absent) and " (%) :".
    static QString taxLabel(const Json &tax);
    static double taxAmount(const Json &tax);

private:
    QCoro::Task<> reload();
    void showQuotation();

    QuotationModel m_quote;
    bool m_loading = true;
    QLabel *m_title = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_shown = nullptr; // the scrolling content
};
