// Build step: stretches a picture to a page size the way the login page does at run time and
// writes its pixels as they lie in memory (32-bit 0xffRRGGBB, rows top to bottom, no header), so
// that the page opens at that size without decoding, converting or even copying anything.
//   kestrove-picture-sizer <picture> <width> <height> <output>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <picture> <width> <height> <output>\n", argv[0]);
        return 2;
    }
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    const QSize size(QString::fromLatin1(argv[2]).toInt(), QString::fromLatin1(argv[3]).toInt());
    if (picture.isNull() || size.isEmpty()) {
        std::fprintf(stderr, "%s: cannot read %s or the size is empty\n", argv[0], argv[1]);
        return 1;
    }
    const QImage stretched = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
    QFile output(QString::fromLocal8Bit(argv[4]));
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[4]);
        return 1;
    }
    for (int y = 0; y < stretched.height(); ++y) {
        const auto *row = reinterpret_cast<const char *>(stretched.constScanLine(y));
        output.write(row, qint64(stretched.width()) * 4);
    }
    return output.error() == QFile::NoError ? 0 : 1;
}
