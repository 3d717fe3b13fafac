#pragma once

#include "platform/printing.h"

#include <QString>
#include <memory>

// The printing plug-in as registered at start: it loads the Qt printing module (QtPrinting, with
// Qt PrintSupport) on the first print or share and hands every call to it. When the module cannot
// be loaded the call fails with the reason.
class LazyPrinting : public Printing {
public:
    explicit LazyPrinting(QString module = QStringLiteral("kestrove_printing"));
    ~LazyPrinting() override;
    QCoro::Task<bool> printPdf(QByteArray pdf, QString documentName) override;
    QCoro::Task<bool> shareFile(QByteArray bytes, QString fileName) override;

private:
    Printing &backend();

    QString m_module;
    std::unique_ptr<Printing> m_backend;
};
