// The yardstick for the program's start-up: Qt Widgets with one empty window of the same size.
#include "launcher/first_frame_probe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    installFirstFrameProbe();
    QWidget window;
    window.setObjectName(QStringLiteral("bareWindow"));
    window.resize(1366, 768);
    window.show();
    return QApplication::exec();
}
