#include "support/test_registry.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <memory>

std::vector<std::pair<const char *, TestRegistry::Factory>> &TestRegistry::tests() {
    static std::vector<std::pair<const char *, Factory>> registered;
    return registered;
}

int TestRegistry::add(const char *name, Factory factory) {
    tests().emplace_back(name, std::move(factory));
    return int(tests().size());
}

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
    int failures = 0;
    for (const auto &[name, factory] : TestRegistry::tests()) {
        std::unique_ptr<QObject> test(factory());
        if (!wanted.isEmpty() &&
            test->metaObject()->indexOfMethod(QByteArray(wanted + "()").constData()) < 0)
            continue;
        failures += QTest::qExec(test.get(), argc, argv);
    }
    // Whoever still waited on a page or a panel of the last test resumes from the event loop:
    // it ends now, before the application goes, instead of staying queued and lost.
    QCoreApplication::sendPostedEvents();
    return failures == 0 ? 0 : 1;
}
