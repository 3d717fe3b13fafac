#include "support/pdf_text.h"

#include <QHash>
#include <QRegularExpression>
#include <QtEndian>

namespace PdfText {

namespace {

struct Object {
    QByteArray dictionary; // everything before "stream", or the whole body
    QByteArray stream;     // raw stream bytes, empty when none
};

using Objects = QHash<int, Object>;
using UnicodeMap = QHash<uint, QString>;

Objects objectsOf(const QByteArray &pdf) {
    Objects objects;
    static const QRegularExpression start(QStringLiteral("(?:^|\\n)(\\d+) 0 obj\\b"));
    const QString text = QString::fromLatin1(pdf);
    QRegularExpressionMatchIterator it = start.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype bodyStart = match.capturedEnd();
        const qsizetype end = pdf.indexOf("endobj", bodyStart);
        if (end < 0)
            break;
        const QByteArray body = pdf.mid(bodyStart, end - bodyStart);
        Object object;
        const qsizetype streamAt = body.indexOf("stream");
        if (streamAt >= 0 && body.indexOf("endstream") > streamAt) {
            object.dictionary = body.left(streamAt);
            qsizetype dataStart = streamAt + 6;
            if (body.mid(dataStart, 2) == "\r\n")
                dataStart += 2;
            else if (body.at(dataStart) == '\n')
                dataStart += 1;
            object.stream = body.mid(dataStart, body.lastIndexOf("endstream") - dataStart);
        } else {
            object.dictionary = body;
        }
        objects.insert(match.captured(1).toInt(), object);
    }
    return objects;
}

// The number after `key`, following one indirect reference ("/Length 10 0 R").
std::optional<qsizetype> numberAfter(const Objects &objects, const QByteArray &dictionary,
                                     const char *key) {
    const QRegularExpression pattern(QString::fromLatin1(key) +
                                     QStringLiteral("\\s+(\\d+)(\\s+0\\s+R)?"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(dictionary));
    if (!match.hasMatch())
        return std::nullopt;
    const int value = match.captured(1).toInt();
    if (match.captured(2).isEmpty())
        return value;
    const auto it = objects.constFind(value);
    if (it == objects.cend())
        return std::nullopt;
    return it->dictionary.trimmed().toLongLong();
}

int referenceAfter(const QByteArray &dictionary, const char *key) {
    const QRegularExpression pattern(QString::fromLatin1(key) +
                                     QStringLiteral("\\s+(\\d+)\\s+0\\s+R"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(dictionary));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QByteArray streamData(const Objects &objects, const Object &object) {
    QByteArray data = object.stream;
    if (const auto length = numberAfter(objects, object.dictionary, "/Length"))
        data = data.left(*length);
    if (!object.dictionary.contains("/FlateDecode"))
        return data;
    // qUncompress wants the expected size in front; it grows its buffer when that is too small.
    QByteArray framed(4, '\0');
    qToBigEndian<quint32>(quint32(data.size() * 8 + 1024), framed.data());
    return qUncompress(framed + data);
}

UnicodeMap unicodeMapOf(const QByteArray &cmap) {
    UnicodeMap map;
    const QString text = QString::fromLatin1(cmap);
    auto utf16 = [](const QString &hex) {
        QString out;
        for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
            out.append(QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16))));
        return out;
    };
    // Ranges, between "beginbfrange" and "endbfrange", one a line: "<from> <to> <first>" maps
    // the codes to consecutive characters, "<from> <to> [<a> <b> ...]" to the listed ones.
    static const QRegularExpression rangeSection(QStringLiteral("beginbfrange(.*?)endbfrange"),
                                                 QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression hexItem(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (const QRegularExpressionMatch &block : rangeSection.globalMatch(text)) {
        for (const QString &line : block.captured(1).split(QLatin1Char('\n'))) {
            QStringList items;
            for (const QRegularExpressionMatch &item : hexItem.globalMatch(line))
                items.append(item.captured(1));
            if (items.size() < 3)
                continue;
            const uint from = items.at(0).toUInt(nullptr, 16);
            const uint to = items.at(1).toUInt(nullptr, 16);
            if (line.contains(QLatin1Char('['))) {
                for (qsizetype i = 2; i < items.size() && from + uint(i - 2) <= to; ++i)
                    map.insert(from + uint(i - 2), utf16(items.at(i)));
            } else {
                const uint first = items.at(2).toUInt(nullptr, 16);
                for (uint code = from; code <= to && code - from < 0x10000; ++code)
                    map.insert(code, QString(QChar(char16_t(first + (code - from)))));
            }
        }
    }
    // Single codes, between "beginbfchar" and "endbfchar".
    static const QRegularExpression section(QStringLiteral("beginbfchar(.*?)endbfchar"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    for (const QRegularExpressionMatch &block : section.globalMatch(text))
        for (const QRegularExpressionMatch &m : pair.globalMatch(block.captured(1)))
            map.insert(m.captured(1).toUInt(nullptr, 16), utf16(m.captured(2)));
    return map;
}

QStringList runsOf(const QByteArray &content, const QHash<QString, UnicodeMap> &fonts) {
    QStringList runs;
    static const QRegularExpression token(
        QStringLiteral("/(\\S+)\\s+[\\d.]+\\s+Tf|<([0-9A-Fa-f]*)>\\s*Tj|\\bBT\\b|\\bET\\b"));
    const UnicodeMap *font = nullptr;
    QString run;
    bool inText = false;
    for (const QRegularExpressionMatch &m : token.globalMatch(QString::fromLatin1(content))) {
        const QString whole = m.captured(0);
        if (whole == QLatin1String("BT")) {
            inText = true;
            run.clear();
        } else if (whole == QLatin1String("ET")) {
            if (inText && !run.isEmpty())
                runs.append(run);
            inText = false;
        } else if (!m.captured(1).isEmpty()) {
            const auto it = fonts.constFind(m.captured(1));
            font = it == fonts.cend() ? nullptr : &*it;
        } else {
            const QString hex = m.captured(2);
            for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
                const uint code = hex.mid(i, 4).toUInt(nullptr, 16);
                run += font ? font->value(code, QStringLiteral("?")) : QStringLiteral("?");
            }
        }
    }
    return runs;
}

} // namespace

QList<Page> read(const QByteArray &pdf) {
    QList<Page> pages;
    if (!pdf.startsWith("%PDF"))
        return pages;
    const Objects objects = objectsOf(pdf);
    QList<int> pageNumbers;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        if (it->dictionary.contains("/Type /Pages")) {
            static const QRegularExpression kids(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
            static const QRegularExpression ref(QStringLiteral("(\\d+)\\s+0\\s+R"));
            const QRegularExpressionMatch list = kids.match(QString::fromLatin1(it->dictionary));
            for (const QRegularExpressionMatch &kid : ref.globalMatch(list.captured(1)))
                pageNumbers.append(kid.captured(1).toInt());
        }
    }
    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox\\s*\\[\\s*([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)"));
    static const QRegularExpression fontEntry(QStringLiteral("/(\\w+)\\s+(\\d+)\\s+0\\s+R"));
    for (int number : pageNumbers) {
        const Object page = objects.value(number);
        Page read;
        const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(page.dictionary));
        if (box.hasMatch())
            read.size = QSizeF(box.captured(3).toDouble() - box.captured(1).toDouble(),
                               box.captured(4).toDouble() - box.captured(2).toDouble());
        QHash<QString, UnicodeMap> fonts;
        const Object resources = objects.value(referenceAfter(page.dictionary, "/Resources"));
        const qsizetype fontAt = resources.dictionary.indexOf("/Font");
        if (fontAt >= 0) {
            const qsizetype open = resources.dictionary.indexOf("<<", fontAt);
            const qsizetype close = resources.dictionary.indexOf(">>", open);
            const QString entries =
                QString::fromLatin1(resources.dictionary.mid(open + 2, close - open - 2));
            for (const QRegularExpressionMatch &entry : fontEntry.globalMatch(entries)) {
                const Object font = objects.value(entry.captured(2).toInt());
                const int cmap = referenceAfter(font.dictionary, "/ToUnicode");
                if (cmap >= 0)
                    fonts.insert(entry.captured(1),
                                 unicodeMapOf(streamData(objects, objects.value(cmap))));
            }
        }
        const int contents = referenceAfter(page.dictionary, "/Contents");
        if (contents >= 0)
            read.runs = runsOf(streamData(objects, objects.value(contents)), fonts);
        pages.append(read);
    }
    return pages;
}

QStringList allRuns(const QByteArray &pdf) {
    QStringList runs;
    for (const Page &page : read(pdf))
        runs += page.runs;
    return runs;
}

} // namespace PdfText
