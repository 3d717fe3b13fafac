// kestrove-dialog-pictures: pictures of Qt's own print and file dialogs as the program opens them
// over its themed window, offscreen on a screen of one size. Usage:
//   kestrove-dialog-pictures WIDTHxHEIGHT OUT-DIR
// writes OUT-DIR/WIDTHxHEIGHT-print.png, -print-to-file.png, -save.png and -choose.png. The screen
// is the size given (the dialogs fit their texts within it), so scripts/screens runs this once
// per size.

#include "core/app_theme.h"
#include "memory_plugins.h"
#include "platform/plugin_registry.h"
#include "plugins/lazy_printing.h"
#include "plugins/qt_file_picker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

[[noreturn]] void fail(const QString &message) {
    std::fprintf(stderr, "kestrove-dialog-pictures: %s\n", message.toUtf8().constData());
    std::exit(2);
}

// The offscreen platform with one screen of `size`, described in a file the platform reads.
void useScreenOf(QSize size, const QString &configPath) {
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write ") + configPath);
    config.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1,)"
                                R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,)"
                                R"( "dpr": 1}]})")
                     .arg(size.width())
                     .arg(size.height())
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configPath));
}

// The visible top-level dialog of type T, or null.
template <typename T> T *shown() {
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<T *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// The screen as seen: the window, and each dialog drawn over it where it stands.
void picture(QWidget *window, const QList<QWidget *> &dialogs, const QString &path) {
    QPixmap screen(window->screen()->geometry().size());
    screen.fill(window->palette().color(QPalette::Dark));
    QPainter painter(&screen);
    painter.drawPixmap(window->geometry().topLeft(), window->grab());
    for (QWidget *dialog : dialogs)
        painter.drawPixmap(dialog->geometry().topLeft(), dialog->grab());
    painter.end();
    if (!screen.save(path))
        fail(QStringLiteral("cannot write ") + path);
    std::printf("%s\n", path.toUtf8().constData());
}

// Calls `then` with the dialog of type T once it is shown and laid out.
template <typename T> void whenShown(std::function<void(T *)> then, int triesLeft = 300) {
    QTimer::singleShot(20, qApp, [then = std::move(then), triesLeft] {
        if (T *dialog = shown<T>())
            QTimer::singleShot(200, dialog, [then, dialog] { then(dialog); });
        else if (triesLeft > 0)
            whenShown<T>(then, triesLeft - 1);
        else
            fail(QStringLiteral("a dialog did not open"));
    });
}

// The print dialog, then the chooser its "..." button opens for the output file.
void pictureThePrintDialogs(QWidget *window, const QString &prefix, std::function<void()> next) {
    whenShown<QPrintDialog>([=](QPrintDialog *print) {
        picture(window, {print}, prefix + QStringLiteral("print.png"));
        whenShown<QFileDialog>([=](QFileDialog *chooser) {
            picture(window, {print, chooser}, prefix + QStringLiteral("print-to-file.png"));
            chooser->reject();
            print->reject();
            QTimer::singleShot(100, qApp, next);
        });
        // Printing to a file shows the output path and lets its button open the chooser.
        if (auto *printers = print->findChild<QComboBox *>(QStringLiteral("printers")))
            printers->setCurrentIndex(printers->count() - 1);
        if (auto *browse = print->findChild<QAbstractButton *>(QStringLiteral("fileBrowser")))
            QTimer::singleShot(0, browse, &QAbstractButton::click);
        else
            fail(QStringLiteral("the print dialog has no button for the output file"));
    });
}

template <typename T>
void pictureOne(QWidget *window, const QString &path, std::function<void()> next) {
    whenShown<T>([=](T *dialog) {
        picture(window, {dialog}, path);
        dialog->reject();
        QTimer::singleShot(100, qApp, next);
    });
}

} // namespace

int main(int argc, char *argv[]) {
    static const QRegularExpression sizeForm(QStringLiteral(R"(^(\d{3,4})x(\d{3,4})$)"));
    const QRegularExpressionMatch size =
        argc == 3 ? sizeForm.match(QString::fromLocal8Bit(argv[1])) : QRegularExpressionMatch();
    if (!size.hasMatch())
        fail(QStringLiteral("usage: kestrove-dialog-pictures WIDTHxHEIGHT OUT-DIR"));
    const QSize screenSize(size.captured(1).toInt(), size.captured(2).toInt());
    QTemporaryDir scratch;
    if (!scratch.isValid())
        fail(QStringLiteral("no temporary folder"));
    useScreenOf(screenSize, scratch.filePath(QStringLiteral("screen.json")));

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestrove-dialog-pictures"));
    // Under a plain window manager there is no platform file dialog: Qt's own is what users see.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    const QString outDir = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    if (!QDir().mkpath(outDir))
        fail(QStringLiteral("cannot make ") + outDir);
    const QString prefix =
        QStringLiteral("%1/%2x%3-").arg(outDir).arg(screenSize.width()).arg(screenSize.height());

    // A document saved before, in a folder a few levels down: the paths are as long as a user's.
    PluginRegistry::instance().registerPreferences(std::make_unique<MemoryPreferences>());
    const QString folder = scratch.filePath(QStringLiteral("Workshop/Billing/December"));
    QDir().mkpath(folder);
    PluginRegistry::instance().preferences().setValue(QStringLiteral("lastDocumentFolder"), folder);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Invoices")), 0, Qt::AlignTop);
    AppTheme::lightTheme().applyTo(&window);
    window.setGeometry(QRect(QPoint(0, 0), screenSize));
    window.show();
    window.activateWindow();

    LazyPrinting printing;
    QtFilePicker picker;
    const auto done = [] { QCoreApplication::exit(0); };
    // Each dialog is opened from the window, active again once the one before has closed.
    const auto fromWindow = [&window](std::function<void()> open) {
        window.activateWindow();
        QTimer::singleShot(200, &window, open);
    };
    const auto choose = [&window, &picker, prefix, done, fromWindow] {
        fromWindow([&window, &picker, prefix, done] {
            pictureOne<QFileDialog>(&window, prefix + QStringLiteral("choose.png"), done);
            picker.pickFiles({});
        });
    };
    const auto save = [&window, &printing, prefix, choose, fromWindow] {
        fromWindow([&window, &printing, prefix, choose] {
            pictureOne<QFileDialog>(&window, prefix + QStringLiteral("save.png"), choose);
            printing.shareFile("%PDF", QStringLiteral("INV-2026-0123.pdf"));
        });
    };
    fromWindow([&window, &printing, prefix, save] {
        pictureThePrintDialogs(&window, prefix, save);
        printing.printPdf("%PDF", QStringLiteral("INV-2026-0123 Sahyadri Auto"));
    });
    QTimer::singleShot(60 * 1000, &application, [] { fail(QStringLiteral("gave up")); });
    return QApplication::exec();
}
