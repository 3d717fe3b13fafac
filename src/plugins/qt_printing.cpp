#include "plugins/qt_printing.h"

#include "plugins/awaited_dialog.h"
#include "plugins/document_folder.h"

#include <QApplication>
#include <QCoroProcess>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSaveFile>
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
// A document's name as a file's name: no separator may move the file to another folder.
QString safeFileName(QString name) {
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    return name.trimmed().isEmpty() ? QStringLiteral("document") : name.trimmed();
}
} // namespace

QCoro::Task<bool> QtPrinting::printPdf(QByteArray pdf, QString documentName) {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(documentName);
    AwaitedDialog dialog(AwaitedDialog::ownLook(new QPrintDialog(printer.get(), nullptr)));
    // Printed to a file, the document goes where the last one was saved, else where the save
    // dialog starts too. Only the field is filled: the printer chosen stays the system's default.
    const QString folder = DocumentFolder::start();
    auto *fileField =
        dialog.get<QPrintDialog>()->findChild<QLineEdit *>(QStringLiteral("filename"));
    if (fileField)
        fileField->setText(
            QDir(folder).filePath(safeFileName(documentName) + QStringLiteral(".pdf")));
    const int result = co_await dialog.answer();
    if (result != QDialog::Accepted)
        co_return false;

    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        writeAll(printer->outputFileName(), pdf);
        DocumentFolder::rememberFileIn(printer->outputFileName());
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
    // Offered where the last document was saved, else where printing to a file starts too.
    const QString folder = DocumentFolder::start();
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
    DocumentFolder::rememberFileIn(chosen.constFirst());
    co_return true;
}

// Loaded on first use (LazyPrinting), so that Qt PrintSupport is not loaded at start.
extern "C" Q_DECL_EXPORT Printing *kestroveCreatePrinting() {
    return new QtPrinting;
}
