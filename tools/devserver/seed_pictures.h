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

// A `width` x `height` PNG of an invoice page in miniature, drawn in plain shapes: a heading in
// `accent` (0xRRGGBB), address blocks, a table of lines and the totals. `variant` varies the
// heading, so that neighbouring layouts differ. Made at the size it is shown at, so that it
// stays sharp on a screen of pixel ratio 2.
QByteArray invoicePage(int width, int height, quint32 accent, int variant);

// A `width` x `height` PNG of a car seen from the side in dark outline on white, the picture
// on which a job card's damage is marked.
QByteArray carOutline(int width, int height);

// What a seeded record's picture is: its PNG, given the record's place in the list and a colour.
using Drawing = std::function<QByteArray(int index, quint32 colour)>;

// Gives every record of `collection` without an `image` a picture of its own, `draw`n (a tile
// by default) and stored through `keep` (a file name and the PNG's bytes; it answers the
// picture's address).
void attach(RecordStore &store, const QString &collection,
            const std::function<QString(const QString &name, const QByteArray &png)> &keep,
            const Drawing &draw = {});

} // namespace SeedPictures
