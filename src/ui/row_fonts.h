#pragma once

#include "ui/row_text_cache.h"

#include <QFont>

// The fonts a painted list row writes in, each held by the cache of the lines laid out in it (the
// font is the cache's own): the row's plain text, its bold title and, where the row has one, the
// font of its chip, badge or initial. Painting is const; laying out a line fills a cache.
struct RowFonts {
    RowFonts(const QFont &textFont, const QFont &boldFont, const QFont &accentFont = {})
        : text(textFont)
        , bold(boldFont)
        , accent(accentFont) {}

    mutable RowTextCache text;
    mutable RowTextCache bold;
    mutable RowTextCache accent;
};
