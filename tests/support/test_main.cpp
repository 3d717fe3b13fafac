#include "support/test_registry.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <memory>

std::vector<TestRegistry::Entry> &TestRegistry::tests() {
    static std::vector<Entry> registered;
    return registered;
}

int TestRegistry::add(const char *name, const char *file, Factory factory) {
    tests().push_back({name, file, std::move(factory)});
    return int(tests().size());
}

namespace {

// Whether a class registered from this file belongs to the area (every class when none is named).
bool inArea(const char *file, const QByteArray &area) {
    if (area.isEmpty())
        return true;
    return QByteArray(file).replace('\\', '/').contains("/tests/" + area + "/");
}

} // namespace

// Runs every registered test class; arguments go to each (for example -o or a function name).
int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KestroveTests"));
    // A function named on the command line (name or name:row) selects the classes that have it.
    static const QByteArrayList optionsWithValue{"-o",        "-maxwarnings", "-eventdelay",
                                                 "-keydelay", "-mousedelay",  "-platform"};
    QByteArray wanted;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-' && !optionsWithValue.contains(QByteArray(argv[i - 1])))
            wanted = QByteArray(argv[i]).split(':').constFirst();
    }
    const QByteArray area = qgetenv("KESTROVE_TEST_AREA");
    int failures = 0;
    int ran = 0;
    for (const auto &[name, file, factory] : TestRegistry::tests()) {
        if (!inArea(file, area))
            continue;
        std::unique_ptr<QObject> test(factory());
        if (!wanted.isEmpty() &&
            test->metaObject()->indexOfMethod(QByteArray(wanted + "()").constData()) < 0)
            continue;
        failures += QTest::qExec(test.get(), argc, argv);
        ++ran;
    }
    // An area whose classes all went missing (a folder renamed, a file outside its area) must not
    // pass by running nothing.
    if (ran == 0 && wanted.isEmpty()) {
        std::fprintf(stderr, "No test class of area \"%s\" is in this executable.\n",
                     area.constData());
        return 1;
    }
    // Whoever still waited on a page or a panel of the last test resumes from the event loop:
    // it ends now, before the application goes, instead of staying queued and lost.
    QCoreApplication::sendPostedEvents();
    return failures == 0 ? 0 : 1;
}
