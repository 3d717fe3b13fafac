/*
 * Draws small PNG pictures in memory and gives them to seed records that have none. Each drawing
 * fills a buffer of pixel rows, which is compressed and wrapped in PNG chunks by the helpers at
 * the top; the tile stores RGB, while the invoice page and the car store palette indexes. attach
 * ties this to the store: it draws a picture, hands the bytes to the caller's `keep`, and writes
 * the address it gets back into the record.
 */
#include "seed_pictures.h"

#include "record_store.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// The CRC-32 that PNG asks for at the end of each chunk, worked out a byte at a time. The table is
// built on the first call and shared by later ones; each entry is what eight single-bit steps
// would make of that byte value.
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
    // Starting from all ones and inverting at the end are both part of the PNG checksum; without
    // either, readers would reject the chunks.
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Appends one chunk to `png`, so the calls must come in file order: IHDR first, the palette before
// the pixel data, IEND last. `type` has to be a four-letter name.
void seedPictureChunk(QByteArray &png, const char *type, const QByteArray &data) {
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), length.data());
    // The checksum covers the type and the data, whereas the length written before them counts the
    // data alone. An IEND chunk thus has length 0 but still a checksum over its name.
    const QByteArray typed = QByteArray(type) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(seedPictureCrc(typed), crc.data());
    png += length + typed + crc;
}

// A PNG of one byte a pixel, each an index into `palette` (0xRRGGBB); `pixels` holds the rows,
// each led by its filter byte.
template <std::size_t Size>
QByteArray seedPicturePalette(int width, int height, const quint32 (&palette)[Size],
                              const QByteArray &pixels) {
    // The 13 bytes are the width, the height and five single-byte settings. The last three stay 0,
    // which in PNG means the standard compression, the standard filtering and no interlacing.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8; // bits per index
    header[9] = 3; // palette
    QByteArray colours;
    for (quint32 colour : palette) {
        colours.append(char((colour >> 16) & 0xFF));
        colours.append(char((colour >> 8) & 0xFF));
        colours.append(char(colour & 0xFF));
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    seedPictureChunk(png, "IHDR", header);
    seedPictureChunk(png, "PLTE", colours);
    seedPictureChunk(png, "IDAT", qCompress(pixels).mid(4));
    seedPictureChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace

QByteArray SeedPictures::tile(int size, quint32 background, quint32 box) {
    QByteArray pixels;
    pixels.reserve(size * (1 + 3 * size));
    // Taking the quarter off the far side, and not using three quarters of the size, keeps the
    // margins equal when the size doesn't divide by four: for 10 the box runs from 2 up to 8, with
    // two pixels left on each side. For 96 it runs from 24 up to 72.
    const int from = size / 4;
    const int to = size - size / 4;
    for (int y = 0; y < size; ++y) {
        pixels.append('\0'); // no filter
        for (int x = 0; x < size; ++x) {
            const bool inBox = x >= from && x < to && y >= from && y < to;
            // The box's edge in the background colour, so the tile reads as a parcel.
            const bool edge = inBox && (x == size / 2 || y == size / 2);
            // The column and the row at size / 2 take the background colour, so the box shows as
            // four parts divided by a cross one pixel wide.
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

QByteArray SeedPictures::invoicePage(int width, int height, quint32 accent, int variant) {
    // One byte a pixel, an index into this palette: a fifth of the bytes of RGB to compress.
    enum Ink : char { Paper, Accent, Tint, Rule, Bar, Dark };
    // The order must match that of Ink, whose values are the bytes written to the pixels. A new
    // colour goes at the same place in both.
    const quint32 palette[] = {0xFFFFFF, accent, 0xEEF2F7, 0xD5DBE3, 0xA9B3C1, 0x334155};
    QByteArray pixels(height * (1 + width), char(Paper));
    for (int y = 0; y < height; ++y)
        pixels[y * (1 + width)] = '\0'; // no filter
    // Takes fractions of the page and covers the pixels from the left and top edge up to, but not
    // including, the right and bottom one. Clamping keeps the writes inside the row, but `right`
    // must not be less than `left`, as the difference becomes an unsigned byte count. Thin shapes
    // can vanish on a small page: at height 150 the footer rule runs from 142.5 to 142.8, both cut
    // to 142, and no row is drawn. Later calls paint over earlier ones.
    const auto fill = [&](double left, double top, double right, double bottom, Ink ink) {
        const int x0 = qBound(0, int(left * width), width);
        const int x1 = qBound(0, int(right * width), width);
        const int y0 = qBound(0, int(top * height), height);
        const int y1 = qBound(0, int(bottom * height), height);
        for (int y = y0; y < y1; ++y)
            std::memset(pixels.data() + y * (1 + width) + 1 + x0, ink, std::size_t(x1 - x0));
    };
    // The heading: a full band, a band at the left edge, or a rule under the title.
    switch (variant % 3) {
    case 0:
        fill(0, 0, 1, 0.12, Accent);
        fill(0.07, 0.035, 0.15, 0.085, Paper);
        fill(0.19, 0.045, 0.46, 0.06, Paper);
        fill(0.19, 0.07, 0.36, 0.08, Paper);
        fill(0.70, 0.05, 0.93, 0.07, Paper);
        break;
    case 1:
        fill(0, 0, 0.035, 1, Accent);
        fill(0.09, 0.04, 0.17, 0.09, Accent);
        fill(0.21, 0.05, 0.48, 0.065, Dark);
        fill(0.21, 0.075, 0.38, 0.085, Bar);
        fill(0.70, 0.05, 0.93, 0.07, Accent);
        break;
    // Also takes the negative remainders, such as -1 for a variant of -1.
    default:
        fill(0.07, 0.04, 0.15, 0.09, Accent);
        fill(0.19, 0.05, 0.46, 0.065, Dark);
        fill(0.19, 0.075, 0.36, 0.085, Bar);
        fill(0.70, 0.05, 0.93, 0.07, Dark);
        fill(0.07, 0.115, 0.93, 0.12, Accent);
        break;
    }
    // Who pays whom: two blocks of three lines.
    for (int line = 0; line < 3; ++line) {
        const double top = 0.16 + line * 0.03;
        // The dark first line is 0.22 wide, the two below it 0.26 and 0.22. The block at the right
        // is set out from the right margin instead, so its lines end together at 0.93.
        fill(0.07, top, 0.07 + (line == 0 ? 0.22 : 0.30 - line * 0.04), top + 0.013,
             line == 0 ? Dark : Bar);
        fill(0.93 - (line == 0 ? 0.20 : 0.28 - line * 0.04), top, 0.93, top + 0.013,
             line == 0 ? Dark : Bar);
    }
    // The table: a tinted heading, then lines of a description and two amounts.
    fill(0.07, 0.28, 0.93, 0.32, Tint);
    fill(0.10, 0.295, 0.34, 0.307, Dark);
    fill(0.62, 0.295, 0.72, 0.307, Dark);
    fill(0.80, 0.295, 0.90, 0.307, Dark);
    for (int line = 0; line < 7; ++line) {
        const double top = 0.335 + line * 0.045;
        // The description's width goes through 0.26, 0.32 and 0.38, so it ends at 0.48 at most,
        // clear of the amount at 0.64. The seventh line starts at 0.605 and its rule ends at 0.65,
        // above the totals at 0.68; an eighth would run into them.
        fill(0.10, top + 0.014, 0.10 + 0.26 + (line % 3) * 0.06, top + 0.026, Bar);
        fill(0.64, top + 0.014, 0.72, top + 0.026, Bar);
        fill(0.82, top + 0.014, 0.90, top + 0.026, Bar);
        fill(0.07, top + 0.043, 0.93, top + 0.045, Rule);
    }
    // The totals at the right, the grand total on the accent.
    for (int line = 0; line < 3; ++line) {
        const double top = 0.68 + line * 0.03;
        fill(0.56, top, 0.74, top + 0.012, Bar);
        fill(0.80, top, 0.90, top + 0.012, Dark);
    }
    fill(0.52, 0.775, 0.93, 0.82, Accent);
    fill(0.56, 0.792, 0.72, 0.803, Paper);
    fill(0.79, 0.79, 0.90, 0.805, Paper);
    // A signature line and the footer.
    fill(0.07, 0.88, 0.32, 0.882, Dark);
    fill(0.07, 0.89, 0.22, 0.9, Bar);
    fill(0.07, 0.95, 0.93, 0.952, Rule);
    fill(0.35, 0.962, 0.65, 0.972, Bar);

    return seedPicturePalette(width, height, palette, pixels);
}

QByteArray SeedPictures::carOutline(int width, int height) {
    enum Ink : char { Paper, Line, Glass };
    const quint32 palette[] = {0xFFFFFF, 0x334155, 0xE2E8F0};
    QByteArray pixels(height * (1 + width), char(Paper));
    for (int y = 0; y < height; ++y)
        pixels[y * (1 + width)] = '\0'; // no filter
    // A dot reaches pen / 2 pixels to each side of its centre, so pens of 2 and 3 both draw 3
    // pixels and a pen of 4, reached at width 640, draws 5.
    const int pen = std::max(2, width / 160);
    const auto dot = [&](int cx, int cy, Ink ink) {
        for (int y = cy - pen / 2; y <= cy + pen / 2; ++y)
            for (int x = cx - pen / 2; x <= cx + pen / 2; ++x)
                if (x >= 0 && x < width && y >= 0 && y < height)
                    pixels[y * (1 + width) + 1 + x] = ink;
    };
    // A straight stroke between two points given as fractions of the picture.
    const auto line = [&](double x0, double y0, double x1, double y1) {
        // One step per pixel along the longer direction leaves no gaps in the stroke, and the
        // added 1 keeps the division below from being by zero.
        const int steps = int(std::max(std::abs(x1 - x0) * width, std::abs(y1 - y0) * height)) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            dot(int((x0 + (x1 - x0) * t) * width), int((y0 + (y1 - y0) * t) * height), Line);
        }
    };
    // The radius is a fraction of the width in both directions, so the wheel stays round when the
    // picture isn't square. A circle is about 6.3 radii long, so eight steps per pixel of radius
    // leave no gaps. Each angle draws two rings, the tyre and a smaller one at 0.45 of it.
    const auto wheel = [&](double cx, double cy, double r) {
        const int steps = int(r * width * 8);
        for (int i = 0; i < steps; ++i) {
            const double a = 2 * M_PI * i / steps;
            for (double k : {1.0, 0.45})
                dot(int((cx + k * r * std::cos(a)) * width),
                    int(cy * height + k * r * width * std::sin(a)), Line);
        }
    };
    // The windows first, tinted, so that the outline is drawn over their edges.
    const auto glass = [&](double x0, double x1, double top, double bottom, double slantLeft,
                           double slantRight) {
        for (int y = int(top * height); y < int(bottom * height); ++y) {
            // Runs from 0 at the top of the pane to 1 at the bottom, so the slants pull the sides
            // in at the top alone: the first pane's left side goes from 0.37 down to 0.30.
            const double t = (double(y) / height - top) / (bottom - top);
            const int from = int((x0 + slantLeft * (1 - t)) * width);
            const int to = int((x1 - slantRight * (1 - t)) * width);
            for (int x = std::max(0, from); x < std::min(width, to); ++x)
                pixels[y * (1 + width) + 1 + x] = Glass;
        }
    };
    glass(0.30, 0.49, 0.27, 0.46, 0.07, 0.0);
    glass(0.51, 0.69, 0.27, 0.46, 0.0, 0.06);
    // The body: bonnet, windscreen, roof, rear screen, boot, bumpers and sills.
    line(0.05, 0.50, 0.05, 0.70);
    line(0.05, 0.50, 0.24, 0.46);
    line(0.24, 0.46, 0.34, 0.24);
    line(0.34, 0.24, 0.66, 0.24);
    line(0.66, 0.24, 0.77, 0.46);
    line(0.77, 0.46, 0.95, 0.50);
    line(0.95, 0.50, 0.95, 0.70);
    // The lower edge is drawn in three pieces to leave room for the wheels: the front one spans
    // 0.155 to 0.345, inside the gap from 0.14 to 0.36.
    line(0.05, 0.70, 0.14, 0.70);
    line(0.36, 0.70, 0.64, 0.70);
    line(0.86, 0.70, 0.95, 0.70);
    line(0.50, 0.24, 0.50, 0.70);
    line(0.24, 0.46, 0.77, 0.46);
    wheel(0.25, 0.70, 0.095);
    wheel(0.75, 0.70, 0.095);

    return seedPicturePalette(width, height, palette, pixels);
}

void SeedPictures::attach(
    RecordStore &store, const QString &collection,
    const std::function<QString(const QString &name, const QByteArray &png)> &keep,
    const Drawing &draw) {
    static const std::array<quint32, 6> colours{0x1E3A8A, 0x0F766E, 0xB45309,
                                                0x7C3AED, 0xBE123C, 0x334155};
    // Counts the pictures given out, not the records seen, so records that already have an image
    // don't use up a colour. The seventh picture starts the six colours again.
    int index = 0;
    for (const Json &record : store.list(collection)) {
        const auto image = record.find("image");
        if (image != record.end() && image->is_string() && !image->get<std::string>().empty())
            continue;
        // A text id is taken as it is, because dump() would put quotation marks round it and into
        // the file name; a number is written as its digits.
        const QString id = QString::fromStdString(
            record.contains("id")
                ? (record["id"].is_string() ? record["id"].get<std::string>() : record["id"].dump())
                : std::to_string(index));
        // The name is made from the last part of the collection's path: customer 3 of
        // "/users/customers" gives "seed-customers-3.png". Without a `draw` function the record
        // gets a plain tile.
        const QString address =
            keep(QStringLiteral("seed-%1-%2.png").arg(collection.section(QLatin1Char('/'), -1), id),
                 draw ? draw(index, colours[std::size_t(index) % colours.size()])
                      : tile(96, colours[std::size_t(index) % colours.size()], 0xF1F5F9));
        Json fields = Json::object();
        fields["image"] = address.toStdString();
        store.update(collection, id, fields);
        ++index;
    }
}
