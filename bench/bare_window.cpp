// The yardstick for the program's start-up: Qt Widgets with one window of the same size (on the
// screen it runs on) that draws a label and a line edit in the program's font, so that it pays for
// the fonts as the program does.
#include "launcher/first_frame_probe.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    installFirstFrameProbe();
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(14);
    QApplication::setFont(font);

    QWidget window;
    window.setObjectName(QStringLiteral("bareWindow"));
    auto *layout = new QVBoxLayout(&window);
    layout->addStretch(1);
    auto *label = new QLabel(QStringLiteral("Login please"), &window);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    auto *edit = new QLineEdit(&window);
    edit->setPlaceholderText(QStringLiteral("Input your user ID, Email or Mobile"));
    edit->setFixedWidth(360);
    layout->addWidget(edit, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // As large as the program's window opens on this screen: its full size, or the screen's
    // available area under a title bar.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    window.resize(QSize(1366, 768).boundedTo(
        available.size() -
        QSize(0, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight))));
    window.show();
    return QApplication::exec();
}
