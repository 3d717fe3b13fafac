#include "plugins/qt_printing.h"

#include "plugins/awaited_dialog.h"

#include <QApplication>
#include <QCoroProcess>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <stdexcept>

namespace {
[[noreturn]] void fail(const QString &reason) {
    throw std::runtime_error(reason.toStdString());
}

// Writes the whole file or nothing; a failure says why (the path and the system's reason).
void writeAll(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
}
} // namespace

QCoro::Task<bool> QtPrinting::printPdf(QByteArray pdf, QString documentName) {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(documentName);
    AwaitedDialog dialog(AwaitedDialog::ownLook(new QPrintDialog(printer.get(), nullptr)));
    const int result = co_await dialog.answer();
    if (result != QDialog::Accepted)
        co_return false;

    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        writeAll(printer->outputFileName(), pdf);
        co_return true;
    }

    // The finished document is handed to the print service as it is; arguments go as a list, so
    // no name can change what runs.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/kestrove-print-XXXXXX.pdf"));
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        fail(QStringLiteral("Could not write the print file: %1").arg(file.errorString()));
    QProcess process;
    process.setProgram(QStringLiteral("lp"));
    process.setArguments({QStringLiteral("-d"), printer->printerName(), QStringLiteral("-n"),
                          QString::number(printer->copyCount()), QStringLiteral("-t"), documentName,
                          QStringLiteral("--"), file.fileName()});
    process.start();
    const bool finished = co_await qCoro(process).waitForFinished();
    if (!finished || process.exitStatus() != QProcess::NormalExit)
        fail(QStringLiteral("The print service did not run: %1").arg(process.errorString()));
    if (process.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        fail(QStringLiteral("The print service refused the job: %1")
                 .arg(said.isEmpty() ? QString::number(process.exitCode()) : said.left(300)));
    }
    co_return true;
}

QCoro::Task<bool> QtPrinting::shareFile(QByteArray bytes, QString fileName) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    AwaitedDialog dialog(AwaitedDialog::ownLook(new QFileDialog(
        nullptr, QStringLiteral("Save %1").arg(fileName), QDir(folder).filePath(fileName))));
    dialog.get<QFileDialog>()->setAcceptMode(QFileDialog::AcceptSave);
    const int result = co_await dialog.answer();
    if (!dialog.alive() || result != QDialog::Accepted)
        co_return false;
    const QStringList chosen = dialog.get<QFileDialog>()->selectedFiles();
    if (chosen.isEmpty())
        co_return false;
    writeAll(chosen.constFirst(), bytes);
    co_return true;
}

// Loaded on first use (LazyPrinting), so that Qt PrintSupport is not loaded at start.
extern "C" Q_DECL_EXPORT Printing *kestroveCreatePrinting() {
    return new QtPrinting;
}
