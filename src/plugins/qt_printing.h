#pragma once

#include "platform/printing.h"

// Prints through the system's print service (CUPS) after the print dialog, and shares by saving
// the bytes where the user chooses.
class QtPrinting : public Printing {
public:
    QCoro::Task<bool> printPdf(QByteArray pdf, QString documentName) override;
    QCoro::Task<bool> shareFile(QByteArray bytes, QString fileName) override;
};
