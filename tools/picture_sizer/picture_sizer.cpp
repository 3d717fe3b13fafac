// Build step: makes the login page's background for a page size the way the page makes it at run
// time (the picture stretched to the page, and the frosted panel at its usual place, blurred and
// finished) and writes both as they lie in memory (32-bit pixels, rows top to bottom, no header),
// so that the page opens at that size without decoding, stretching, blurring or copying anything.
//   kestrove-picture-sizer <picture> <width> <height> <page output> <panel output>
#include "screens/auth/login_background.h"

#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdio>

namespace {

bool writePixels(const QImage &image, const char *path) {
    QFile output(QString::fromLocal8Bit(path));
    if (!output.open(QIODevice::WriteOnly))
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const char *>(image.constScanLine(y));
        output.write(row, qint64(image.width()) * 4);
    }
    return output.error() == QFile::NoError;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <picture> <width> <height> <page output> <panel output>\n",
                     argv[0]);
        return 2;
    }
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    const QSize size(QString::fromLatin1(argv[2]).toInt(), QString::fromLatin1(argv[3]).toInt());
    if (picture.isNull() || size.isEmpty()) {
        std::fprintf(stderr, "%s: cannot read %s or the size is empty\n", argv[0], argv[1]);
        return 1;
    }
    const LoginBackground::Frame frame = LoginBackground::makeFrame(
        picture, size, LoginBackground::panelFor(size), LoginBackground::panelLook());
    if (frame.page.format() != QImage::Format_RGB32 || frame.frosted.isNull() ||
        frame.frosted.format() != QImage::Format_ARGB32_Premultiplied) {
        std::fprintf(stderr, "%s: no panel on a page of %sx%s\n", argv[0], argv[2], argv[3]);
        return 1;
    }
    for (const auto &[image, path] : {std::pair{&frame.page, argv[4]}, {&frame.frosted, argv[5]}}) {
        if (!writePixels(*image, path)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path);
            return 1;
        }
    }
    return 0;
}
