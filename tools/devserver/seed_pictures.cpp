#include "seed_pictures.h"

#include "record_store.h"

#include <QtEndian>

#include <array>

namespace {

quint32 seedPictureCrc(const QByteArray &bytes) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void seedPictureChunk(QByteArray &png, const char *type, const QByteArray &data) {
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), length.data());
    const QByteArray typed = QByteArray(type) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(seedPictureCrc(typed), crc.data());
    png += length + typed + crc;
}

} // namespace

QByteArray SeedPictures::tile(int size, quint32 background, quint32 box) {
    QByteArray pixels;
    pixels.reserve(size * (1 + 3 * size));
    const int from = size / 4;
    const int to = size - size / 4;
    for (int y = 0; y < size; ++y) {
        pixels.append('\0'); // no filter
        for (int x = 0; x < size; ++x) {
            const bool inBox = x >= from && x < to && y >= from && y < to;
            // The box's edge in the background colour, so the tile reads as a parcel.
            const bool edge = inBox && (x == size / 2 || y == size / 2);
            const quint32 colour = inBox && !edge ? box : background;
            pixels.append(char((colour >> 16) & 0xFF));
            pixels.append(char((colour >> 8) & 0xFF));
            pixels.append(char(colour & 0xFF));
        }
    }
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(size), header.data());
    qToBigEndian<quint32>(quint32(size), header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 2; // RGB
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    seedPictureChunk(png, "IHDR", header);
    // qCompress writes the length first, then a zlib stream: PNG wants the stream alone.
    seedPictureChunk(png, "IDAT", qCompress(pixels).mid(4));
    seedPictureChunk(png, "IEND", QByteArray());
    return png;
}

void SeedPictures::attach(
    RecordStore &store, const QString &collection,
    const std::function<QString(const QString &name, const QByteArray &png)> &keep) {
    static const std::array<quint32, 6> colours{0x1E3A8A, 0x0F766E, 0xB45309,
                                                0x7C3AED, 0xBE123C, 0x334155};
    int index = 0;
    for (const Json &record : store.list(collection)) {
        const auto image = record.find("image");
        if (image != record.end() && image->is_string() && !image->get<std::string>().empty())
            continue;
        const QString id = QString::fromStdString(
            record.contains("id")
                ? (record["id"].is_string() ? record["id"].get<std::string>() : record["id"].dump())
                : std::to_string(index));
        const QString address =
            keep(QStringLiteral("seed-%1-%2.png").arg(collection.section(QLatin1Char('/'), -1), id),
                 tile(96, colours[std::size_t(index) % colours.size()], 0xF1F5F9));
        Json fields = Json::object();
        fields["image"] = address.toStdString();
        store.update(collection, id, fields);
        ++index;
    }
}
