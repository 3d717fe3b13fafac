// The real file picker and printing plug-ins with Qt's own dialogs, answered from the event loop
// as a user answers them: a chosen file comes back, a cancel answers nothing, a save writes the
// bytes where the user chose, and a save that cannot be written fails with its reason.

#include "plugins/lazy_printing.h"
#include "plugins/qt_file_picker.h"
#include "support/dialog_input.h"
#include "support/test_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <exception>
#include <memory>
#include <optional>

namespace {

// A plug-in call run without waiting on it, so that a call that never completes fails the test
// instead of hanging it.
template <typename T> struct Outcome {
    bool done = false;
    std::optional<T> value;
    QString failure;
};

template <typename T> std::shared_ptr<Outcome<T>> start(QCoro::Task<T> task) {
    auto outcome = std::make_shared<Outcome<T>>();
    auto run = [](QCoro::Task<T> inner, std::shared_ptr<Outcome<T>> out) -> QCoro::Task<> {
        try {
            out->value.emplace(co_await std::move(inner));
        } catch (const std::exception &error) {
            out->failure = QString::fromStdString(error.what());
        }
        out->done = true;
    };
    run(std::move(task), outcome);
    return outcome;
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Types the path into the file dialog's name field, as a user does: whatever the dialog's
// focus, the name typed is the one it answers.
void typePath(QFileDialog *dialog, const QString &path) {
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(path);
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class QtDialogPluginsTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // Whatever goes wrong, nothing is written into the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
    }

    void aChosenFileComesBackAndACancelChoosesNothing_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("opened") << true;
        QTest::newRow("cancelled") << false;
    }
    void aChosenFileComesBackAndACancelChoosesNothing() {
        QFETCH(bool, accept);
        const QString picture = m_home.filePath(QStringLiteral("front.png"));
        writeFile(picture, "\x89PNG picture");
        QtFilePicker picker;
        DialogInput::answerWhenShown<QFileDialog>([picture, accept](QFileDialog *dialog) {
            typePath(dialog, picture);
            if (accept)
                static_cast<QDialog *>(dialog)->accept();
            else
                dialog->reject();
        });
        FilePicker::Options options;
        options.kind = FilePicker::Kind::Image;
        const auto outcome = start(picker.pickFiles(options));
        QTRY_VERIFY(outcome->done);
        QVERIFY2(outcome->failure.isEmpty(), qPrintable(outcome->failure));
        QCOMPARE(*outcome->value, accept ? QStringList{picture} : QStringList());
        // The dialog is gone once its answer was read.
        QTRY_VERIFY(!DialogInput::shown<QFileDialog>());
    }

    void savingWritesTheBytesWhereTheUserChose_data() {
        QTest::addColumn<QString>("answer"); // "save", "cancel" or "unwritable"
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("failure");
        QTest::newRow("saved") << "save" << true << QString();
        QTest::newRow("cancelled") << "cancel" << false << QString();
        QTest::newRow("folder missing")
            << "unwritable" << false << QStringLiteral("Could not write %1/missing/bill.pdf: ");
    }
    void savingWritesTheBytesWhereTheUserChose() {
        QFETCH(QString, answer);
        QFETCH(bool, result);
        QFETCH(QString, failure);
        const QString target = answer == QLatin1String("unwritable")
                                   ? m_home.filePath(QStringLiteral("missing/bill.pdf"))
                                   : m_home.filePath(QStringLiteral("bill-%1.pdf").arg(answer));
        LazyPrinting printing;
        auto offered = std::make_shared<QString>();
        DialogInput::answerWhenShown<QFileDialog>([target, answer, offered](QFileDialog *dialog) {
            if (dialog->acceptMode() == QFileDialog::AcceptSave)
                *offered = dialog->selectedFiles().value(0);
            typePath(dialog, target);
            if (answer == QLatin1String("cancel"))
                dialog->reject();
            else
                static_cast<QDialog *>(dialog)->accept();
        });
        const auto outcome = start(printing.shareFile("%PDF-1.4 bill", QStringLiteral("bill.pdf")));
        QTRY_VERIFY(outcome->done);
        // Offered under its own name, in the documents folder.
        QVERIFY2(offered->endsWith(QStringLiteral("/bill.pdf")), qPrintable(*offered));
        if (failure.isEmpty()) {
            QVERIFY2(outcome->failure.isEmpty(), qPrintable(outcome->failure));
            QCOMPARE(*outcome->value, result);
        } else {
            QVERIFY2(outcome->failure.startsWith(failure.arg(m_home.path())),
                     qPrintable(outcome->failure));
            QVERIFY(outcome->failure.size() > failure.arg(m_home.path()).size());
        }
        QCOMPARE(readFile(target), result ? QByteArray("%PDF-1.4 bill") : QByteArray());
        QTRY_VERIFY(!DialogInput::shown<QFileDialog>());
    }

    // The application's window carries the theme's style sheet; Qt's dialogs keep their own look
    // (a dialog under the sheet cut its own texts), and still come up over that window.
    void theFileDialogsKeepQtsOwnLookOverAStyledWindow_data() {
        QTest::addColumn<bool>("saving");
        QTest::newRow("choosing a picture") << false;
        QTest::newRow("saving a document") << true;
    }
    void theFileDialogsKeepQtsOwnLookOverAStyledWindow() {
        QFETCH(bool, saving);
        QWidget window;
        window.setStyleSheet(QStringLiteral("QPushButton, QLabel { padding: 40px; }"));
        window.resize(800, 600);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto unstyled = std::make_shared<std::optional<bool>>();
        auto modal = std::make_shared<bool>(false);
        DialogInput::answerWhenShown<QFileDialog>([unstyled, modal](QFileDialog *dialog) {
            bool plain = dialog->style() == QApplication::style();
            for (QWidget *child : dialog->findChildren<QWidget *>())
                plain = plain && child->style() == QApplication::style();
            *unstyled = plain;
            *modal = dialog->isModal();
            dialog->reject();
        });
        LazyPrinting printing;
        QtFilePicker picker;
        if (saving) {
            const auto outcome = start(printing.shareFile("%PDF", QStringLiteral("bill.pdf")));
            QTRY_VERIFY(outcome->done);
        } else {
            const auto outcome = start(picker.pickFiles({}));
            QTRY_VERIFY(outcome->done);
        }
        QVERIFY(unstyled->has_value());
        QVERIFY(**unstyled);
        QVERIFY(*modal);
        QTRY_VERIFY(!DialogInput::shown<QFileDialog>());
    }

    void printingToAFileWritesThePdf_data() {
        QTest::addColumn<QString>("answer"); // "print", "cancel" or "unwritable"
        QTest::newRow("printed to a file") << "print";
        QTest::newRow("cancelled") << "cancel";
        // A file that cannot be written fails with the reason instead of claiming the print.
        QTest::newRow("folder missing") << "unwritable";
    }
    void printingToAFileWritesThePdf() {
        QFETCH(QString, answer);
        const bool accept = answer != QLatin1String("cancel");
        const bool unwritable = answer == QLatin1String("unwritable");
        const QString target = m_home.filePath(unwritable ? QStringLiteral("missing/printed.pdf")
                                               : accept   ? QStringLiteral("printed.pdf")
                                                          : QStringLiteral("not-printed.pdf"));
        LazyPrinting printing;
        DialogInput::answerWhenShown<QPrintDialog>([accept, target](QPrintDialog *dialog) {
            if (!accept) {
                dialog->reject();
                return;
            }
            // Qt's own print dialog: the "Print to File (PDF)" printer and a file name.
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            if (!printers || !fileName) {
                dialog->reject();
                return;
            }
            printers->setCurrentIndex(printers->count() - 1);
            fileName->setText(target);
            static_cast<QDialog *>(dialog)->accept();
        });
        const auto outcome =
            start(printing.printPdf("%PDF-1.4 certificate", QStringLiteral("Certificate")));
        QTRY_VERIFY(outcome->done);
        if (unwritable) {
            const QString expected = QStringLiteral("Could not write %1: ").arg(target);
            QVERIFY2(outcome->failure.startsWith(expected), qPrintable(outcome->failure));
            QVERIFY(!outcome->value);
        } else {
            QVERIFY2(outcome->failure.isEmpty(), qPrintable(outcome->failure));
            QCOMPARE(*outcome->value, accept);
        }
        QCOMPARE(readFile(target),
                 accept && !unwritable ? QByteArray("%PDF-1.4 certificate") : QByteArray());
        QTRY_VERIFY(!DialogInput::shown<QPrintDialog>());
    }
};

KESTROVE_TEST(QtDialogPluginsTest)
#include "qt_dialog_plugins_test.moc"
