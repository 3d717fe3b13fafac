#pragma once

#include <QWidget>

class GatePassModel;

// The slip of one gate pass on screen: "Gate Pass: " and its number, the job card, vehicle,
// customer, issue date and out time, and the green "VEHICLE CLEARED FOR EXIT"; "Close", and
// "Print Slip", which closes it and prints the pass's one-page slip under its number.
//
// Object names: "gatePassPreview", "previewTitle", "previewValue" (each value, top to bottom),
// "closeButton", "printSlipButton".
class GatePassPreviewDialog : public QWidget {
    Q_OBJECT
public:
    explicit GatePassPreviewDialog(const GatePassModel &pass, QWidget *parent = nullptr);

    // Shows it over `context`'s window; a click beside it closes it.
    static void open(QWidget *context, const GatePassModel &pass);
};
