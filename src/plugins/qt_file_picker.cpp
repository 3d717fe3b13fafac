/*
 * Lets the user choose files in a dialog that is awaited, and opens folders on the desktop; a
 * cancelled choice gives an empty list.
 */
#include "plugins/qt_file_picker.h"

#include "plugins/awaited_dialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

QCoro::Task<QStringList> QtFilePicker::pickFiles(Options options) {
    // Opened without a nested event loop; the caller waits for the dialog's answer.
    AwaitedDialog dialog(AwaitedDialog::ownLook(new QFileDialog(nullptr, options.dialogTitle)));
    auto *files = dialog.get<QFileDialog>();
    files->setFileMode(options.allowMultiple ? QFileDialog::ExistingFiles
                                             : QFileDialog::ExistingFile);
    if (options.kind == Kind::Image)
        files->setNameFilter(QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"));
    const int result = co_await dialog.answer();
    // The dialog may be gone after the wait, so alive() is asked before it is touched again.
    if (!dialog.alive() || result != QDialog::Accepted)
        co_return QStringList();
    co_return dialog.get<QFileDialog>()->selectedFiles();
}

QCoro::Task<bool> QtFilePicker::revealFolder(QString folder) {
    const QFileInfo info(folder);
    // openUrl() would open a plain file in its own application, so only an existing directory gets
    // past here.
    if (!info.isDir())
        co_return false;
    co_return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}
