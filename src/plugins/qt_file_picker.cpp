#include "plugins/qt_file_picker.h"

#include <QApplication>
#include <QCoroSignal>
#include <QFileDialog>
#include <QPointer>

QCoro::Task<QStringList> QtFilePicker::pickFiles(Options options) {
    // Opened without a nested event loop; the caller waits for the dialog's answer.
    QPointer<QFileDialog> dialog =
        new QFileDialog(QApplication::activeWindow(), options.dialogTitle);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(options.allowMultiple ? QFileDialog::ExistingFiles
                                              : QFileDialog::ExistingFile);
    if (options.kind == Kind::Image)
        dialog->setNameFilter(QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"));
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    if (!dialog || result != QDialog::Accepted)
        co_return QStringList();
    co_return dialog->selectedFiles();
}
