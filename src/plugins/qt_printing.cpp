#include "plugins/qt_printing.h"

#include <QApplication>
#include <QCoroProcess>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
bool writeAll(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}
} // namespace

QCoro::Task<bool> QtPrinting::printPdf(QByteArray pdf, QString documentName) {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(documentName);
    QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get(), QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QPrintDialog::finished);
    if (result != QDialog::Accepted)
        co_return false;

    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        co_return writeAll(printer->outputFileName(), pdf);

    // The finished document is handed to the print service as it is; arguments go as a list, so
    // no name can change what runs.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/kestrove-print-XXXXXX.pdf"));
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        co_return false;
    QProcess process;
    process.setProgram(QStringLiteral("lp"));
    process.setArguments({QStringLiteral("-d"), printer->printerName(), QStringLiteral("-n"),
                          QString::number(printer->copyCount()), QStringLiteral("-t"), documentName,
                          QStringLiteral("--"), file.fileName()});
    process.start();
    const bool finished = co_await qCoro(process).waitForFinished();
    co_return finished &&process.exitStatus() == QProcess::NormalExit &&process.exitCode() == 0;
}

QCoro::Task<bool> QtPrinting::shareFile(QByteArray bytes, QString fileName) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QPointer<QFileDialog> dialog =
        new QFileDialog(QApplication::activeWindow(), QStringLiteral("Save %1").arg(fileName),
                        QDir(folder).filePath(fileName));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return false;
    co_return writeAll(dialog->selectedFiles().constFirst(), bytes);
}

// Loaded on first use (LazyPrinting), so that Qt PrintSupport is not loaded at start.
extern "C" Q_DECL_EXPORT Printing *kestroveCreatePrinting() {
    return new QtPrinting;
}
