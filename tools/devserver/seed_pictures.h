#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class RecordStore;

// Pictures for the seeded records, made here (no files to ship, no Qt Gui): small PNG tiles, one
// colour per record, with a light box drawn on them.
namespace SeedPictures {

// A `size` x `size` PNG: `background` with a lighter box in its middle. Colours are 0xRRGGBB.
QByteArray tile(int size, quint32 background, quint32 box);

// Gives every record of `collection` without an `image` a tile of its own, stored through `keep`
// (a file name and the PNG's bytes; it answers the picture's address).
void attach(RecordStore &store, const QString &collection,
            const std::function<QString(const QString &name, const QByteArray &png)> &keep);

} // namespace SeedPictures
