// The real file picker and printing plug-ins with Qt's own dialogs, answered from the event loop
// as a user answers them: a chosen file comes back, a cancel answers nothing, a save writes the
// bytes where the user chose, and a save that cannot be written fails with its reason.

#include "core/app_theme.h"
#include "plugins/lazy_printing.h"
#include "plugins/qt_file_picker.h"
#include "support/dialog_input.h"
#include "support/fake_plugins.h"
#include "support/test_registry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <exception>
#include <memory>
#include <optional>
#include <tuple>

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
// focus, the name typed is the one it answers. A file the dialog had selected (the one it offered)
// is let go, as typing in the focused field does.
void typePath(QFileDialog *dialog, const QString &path) {
    if (auto *files = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView")))
        files->clearSelection();
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(path);
}

// Accepts the dialog; a question it asks on the way (to replace a file) is answered No and
// recorded, instead of waiting for an answer for ever.
void acceptRecordingQuestions(QFileDialog *dialog, QStringList *asked) {
    QTimer::singleShot(0, dialog, [asked] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible()) {
                *asked << box->text();
                box->reject();
            }
    });
    static_cast<QDialog *>(dialog)->accept();
}

// The texts a dialog shows that do not fit their room, each as "text (needed > room)": one-line
// labels, buttons, the choices of its lists, its lines and the entries of its side bar.
QStringList cutTexts(QWidget *dialog) {
    QStringList cut;
    const auto check = [&cut](const QString &text, const QFontMetrics &metrics, int room) {
        const QString shown = QString(text).remove(QLatin1Char('&'));
        const int needed = metrics.horizontalAdvance(shown);
        if (!shown.isEmpty() && needed > room)
            cut << QStringLiteral("%1 (%2 > %3)").arg(shown).arg(needed).arg(room);
    };
    for (QWidget *widget : dialog->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        const QFontMetrics metrics = widget->fontMetrics();
        if (auto *label = qobject_cast<QLabel *>(widget); label && !label->wordWrap()) {
            check(label->text(), metrics, label->contentsRect().width());
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            check(button->text(), metrics, button->width());
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            const int room = combo->style()
                                 ->subControlRect(QStyle::CC_ComboBox, &option,
                                                  QStyle::SC_ComboBoxEditField, combo)
                                 .width();
            for (int i = 0; i < combo->count(); ++i)
                check(combo->itemText(i), metrics,
                      room - (combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4));
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            check(edit->text(), metrics, edit->contentsRect().width() - 6);
        } else if (auto *tree = qobject_cast<QTreeView *>(widget)) {
            // A detail list: its headings and entries after the names, in the part of each column
            // that shows.
            const QHeaderView *header = tree->header();
            const int width = tree->viewport()->width();
            const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin);
            const int cellMargin =
                2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
            for (int column = 1; column < header->count(); ++column) {
                if (header->isSectionHidden(column) || header->isHidden())
                    continue;
                const int left = qMax(0, header->sectionViewportPosition(column));
                const int right = qMin(width, header->sectionViewportPosition(column) +
                                                  header->sectionSize(column));
                const int room = right - left;
                check(header->model()->headerData(column, Qt::Horizontal).toString(),
                      header->fontMetrics(), room - 2 * headerMargin);
                for (int row = 0; row < tree->model()->rowCount(tree->rootIndex()); ++row)
                    check(tree->model()->index(row, column, tree->rootIndex()).data().toString(),
                          metrics, room - cellMargin);
            }
        } else if (auto *list = qobject_cast<QListView *>(widget);
                   list && list->objectName() == QLatin1String("sidebar")) {
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QModelIndex entry = list->model()->index(row, 0);
                const int icon = list->iconSize().width() + 8;
                check(entry.data().toString(), metrics, list->viewport()->width() - icon);
            }
        }
    }
    return cut;
}

// Nothing of the application's theme: the buttons in the platform's colours and font.
QStringList themedParts(QWidget *dialog) {
    QStringList themed;
    for (auto *button : dialog->findChildren<QAbstractButton *>()) {
        if (!button->isVisible())
            continue;
        if (button->palette().color(QPalette::Button) == AppTheme::primary ||
            button->palette().color(QPalette::ButtonText) == QColor(AppTheme::white))
            themed << QStringLiteral("dark button ") + button->text();
        if (button->font().family() == AppTheme::fontFamily &&
            button->font().pixelSize() == AppTheme::fontBody)
            themed << QStringLiteral("theme font ") + button->text();
    }
    return themed;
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

    // No folder remembered by one test is offered in the next.
    void cleanup() { FakePlugins::install(); }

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

    // Under the application's theme (its palette and font are the whole application's), Qt's
    // dialogs keep the platform's look and open wide enough for every text: the print dialog's
    // printers ("Print to File (PDF)") and output path, the save dialog's places ("Computer"),
    // and so does the chooser the print dialog opens for its output file, in the folder last used.
    void theDialogsShowTheirTextsInThePlatformsLook_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("print") << "print";
        QTest::newRow("print to file") << "print to file";
        QTest::newRow("save") << "save";
        QTest::newRow("choose") << "choose";
    }
    void theDialogsShowTheirTextsInThePlatformsLook() {
        QFETCH(QString, dialog);
        const QPalette platformPalette = QApplication::palette();
        const QFont platformFont = QApplication::font();
        AppTheme::lightTheme().applyTo(nullptr);
        // A deep folder: the output path is long.
        const QString folder = m_home.filePath(QStringLiteral("Workshop/Billing/December"));
        QVERIFY(QDir().mkpath(folder));
        // A document already there: the file lists show its size, kind and date.
        writeFile(QDir(folder).filePath(QStringLiteral("INV-2026-0122.pdf")), "%PDF");
        FakePlugins fakes = FakePlugins::install();
        fakes.preferences->values.insert(QStringLiteral("lastDocumentFolder"), folder);
        auto seen = std::make_shared<QStringList>(QStringList{QStringLiteral("nothing shown")});
        const auto look = [seen](QDialog *shown) {
            *seen = cutTexts(shown) + themedParts(shown);
            shown->reject();
        };
        LazyPrinting printing;
        QtFilePicker picker;
        if (dialog == QLatin1String("print")) {
            DialogInput::answerWhenShown<QPrintDialog>(look);
            const auto outcome =
                start(printing.printPdf("%PDF", QStringLiteral("INV-2026-0123 Sahyadri Auto")));
            QTRY_VERIFY(outcome->done);
        } else if (dialog == QLatin1String("print to file")) {
            auto openedIn = std::make_shared<QString>();
            DialogInput::answerWhenShown<QPrintDialog>([look, openedIn](QPrintDialog *print) {
                QPointer<QPrintDialog> printDialog(print);
                DialogInput::answerWhenShown<QFileDialog>(
                    [look, openedIn, printDialog](QFileDialog *chooser) {
                        *openedIn = chooser->directory().absolutePath();
                        // Once the folder is read and its entries are listed, and fitted;
                        // whatever is still cut then is what `look` records.
                        auto *files = chooser->findChild<QTreeView *>(QStringLiteral("treeView"));
                        std::ignore = QTest::qWaitFor(
                            [files, chooser] {
                                return files && files->model()->rowCount(files->rootIndex()) > 0 &&
                                       cutTexts(chooser).isEmpty();
                            },
                            10000);
                        look(chooser);
                        if (printDialog)
                            printDialog->reject();
                    });
                // The "Print to File (PDF)" printer, and its button for the output file.
                if (auto *printers = print->findChild<QComboBox *>(QStringLiteral("printers")))
                    printers->setCurrentIndex(printers->count() - 1);
                auto *browse = print->findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
                if (browse)
                    QTimer::singleShot(0, browse, &QAbstractButton::click);
                else
                    print->reject();
            });
            const auto outcome =
                start(printing.printPdf("%PDF", QStringLiteral("INV-2026-0123 Sahyadri Auto")));
            QTRY_VERIFY(outcome->done);
            QCOMPARE(*openedIn, folder);
        } else if (dialog == QLatin1String("save")) {
            DialogInput::answerWhenShown<QFileDialog>(look);
            const auto outcome = start(printing.shareFile("%PDF", QStringLiteral("bill.pdf")));
            QTRY_VERIFY(outcome->done);
        } else {
            DialogInput::answerWhenShown<QFileDialog>(look);
            const auto outcome = start(picker.pickFiles({}));
            QTRY_VERIFY(outcome->done);
        }
        QApplication::setPalette(platformPalette);
        QApplication::setFont(platformFont);
        QVERIFY2(seen->isEmpty(), qPrintable(seen->join(QStringLiteral("; "))));
    }

    // A remembered folder is offered while it exists; without one, or once it is gone, the save
    // dialog opens in the documents folder.
    void theSaveDialogOpensInTheRememberedFolderWhileItExists_data() {
        QTest::addColumn<QString>("remembered"); // "none", "kept" or "removed"
        QTest::newRow("nothing remembered") << "none";
        QTest::newRow("folder kept") << "kept";
        QTest::newRow("folder since removed") << "removed";
    }
    void theSaveDialogOpensInTheRememberedFolderWhileItExists() {
        QFETCH(QString, remembered);
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents));
        const QString folder = m_home.filePath(QStringLiteral("Invoices/") + remembered);
        if (remembered == QLatin1String("kept"))
            QVERIFY(QDir().mkpath(folder));
        FakePlugins fakes = FakePlugins::install();
        if (remembered != QLatin1String("none"))
            fakes.preferences->values.insert(QStringLiteral("lastDocumentFolder"), folder);
        auto openedIn = std::make_shared<QString>();
        DialogInput::answerWhenShown<QFileDialog>([openedIn](QFileDialog *dialog) {
            *openedIn = dialog->directory().absolutePath();
            dialog->reject();
        });
        LazyPrinting printing;
        const auto outcome = start(printing.shareFile("%PDF", QStringLiteral("bill.pdf")));
        QTRY_VERIFY(outcome->done);
        QCOMPARE(*openedIn,
                 remembered == QLatin1String("kept") ? folder : QDir(documents).absolutePath());
    }

    // With no folder remembered, saving and printing to a file start in the same folder: the
    // documents folder, or the home folder while there is none (not the program's working folder).
    void saveAndPrintStartInTheSameFolder_data() {
        QTest::addColumn<bool>("documents");
        QTest::newRow("a documents folder") << true;
        QTest::newRow("no documents folder") << false;
    }
    void saveAndPrintStartInTheSameFolder() {
        QFETCH(bool, documents);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray ownHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        const auto restore = qScopeGuard([ownHome] { qputenv("HOME", ownHome); });
        const QString documentsFolder =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(documentsFolder.startsWith(home.path()));
        if (documents)
            QVERIFY(QDir().mkpath(documentsFolder));
        const QString expected = QDir(documents ? documentsFolder : home.path()).absolutePath();
        FakePlugins::install();
        LazyPrinting printing;

        auto savedIn = std::make_shared<QString>();
        DialogInput::answerWhenShown<QFileDialog>([savedIn](QFileDialog *dialog) {
            *savedIn = dialog->directory().absolutePath();
            dialog->reject();
        });
        auto outcome = start(printing.shareFile("%PDF", QStringLiteral("bill.pdf")));
        QTRY_VERIFY(outcome->done);
        QCOMPARE(*savedIn, expected);

        auto printedTo = std::make_shared<QString>();
        DialogInput::answerWhenShown<QPrintDialog>([printedTo](QPrintDialog *dialog) {
            if (auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
                *printedTo = file->text();
            dialog->reject();
        });
        outcome = start(printing.printPdf("%PDF", QStringLiteral("INV-7")));
        QTRY_VERIFY(outcome->done);
        QCOMPARE(QFileInfo(*printedTo).absolutePath(), expected);
    }

    // The save dialog opens in the folder of the last document saved, printed to a file or
    // shared; the print dialog's file is offered there too.
    void theLastFolderIsOfferedAgain() {
        FakePlugins fakes = FakePlugins::install();
        const QString first = m_home.filePath(QStringLiteral("first"));
        const QString second = m_home.filePath(QStringLiteral("second"));
        QVERIFY(QDir().mkpath(first));
        QVERIFY(QDir().mkpath(second));
        LazyPrinting printing;
        auto offered = std::make_shared<QStringList>();
        auto asked = std::make_shared<QStringList>();
        const auto saveIn = [offered, asked](const QString &folder) {
            DialogInput::answerWhenShown<QFileDialog>(
                [offered, asked, folder](QFileDialog *dialog) {
                    *offered << dialog->directory().absolutePath();
                    typePath(dialog, QDir(folder).filePath(QStringLiteral("bill.pdf")));
                    acceptRecordingQuestions(dialog, asked.get());
                });
        };
        saveIn(first);
        auto outcome = start(printing.shareFile("%PDF one", QStringLiteral("bill.pdf")));
        QTRY_VERIFY(outcome->done);
        saveIn(second);
        outcome = start(printing.shareFile("%PDF two", QStringLiteral("bill.pdf")));
        QTRY_VERIFY(outcome->done);
        QCOMPARE(readFile(QDir(second).filePath(QStringLiteral("bill.pdf"))),
                 QByteArray("%PDF two"));
        QCOMPARE(offered->size(), 2);
        QCOMPARE(offered->at(1), first);
        // Each file went to a folder of its own: nothing asked to be replaced.
        QCOMPARE(*asked, QStringList());
        // Kept in the preferences, where the next start finds it.
        QCOMPARE(fakes.preferences->values.value(QStringLiteral("lastDocumentFolder")).toString(),
                 second);
        auto printedTo = std::make_shared<QString>();
        DialogInput::answerWhenShown<QPrintDialog>([printedTo](QPrintDialog *dialog) {
            if (auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
                *printedTo = file->text();
            dialog->reject();
        });
        outcome = start(printing.printPdf("%PDF", QStringLiteral("INV/7")));
        QTRY_VERIFY(outcome->done);
        // A separator in the document's name does not lead into another folder.
        QCOMPARE(*printedTo, QDir(second).filePath(QStringLiteral("INV-7.pdf")));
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
