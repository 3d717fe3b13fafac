#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

// Print and share service for finished documents (PDF bytes or comma-separated text).
class Printing {
public:
    virtual ~Printing() = default;
    // Opens the system print dialog for a PDF under a document name; false when cancelled, a
    // std::exception with the reason when it fails.
    virtual QCoro::Task<bool> printPdf(QByteArray pdf, QString documentName) = 0;
    // Hands the bytes to the user as a file with the given name; false when cancelled, a
    // std::exception with the reason when it fails.
    virtual QCoro::Task<bool> shareFile(QByteArray bytes, QString fileName) = 0;
};
