#pragma once

#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

// What one row of a vehicle catalogue list shows: the entry's name in bold, an optional line
// under it, and for paint colours a leading swatch.
struct VehicleCatalogueRowView {
    QString id;
    QString title;
    std::optional<QString> subtitle; // none: a one-line row
    std::optional<QColor> swatch;    // the swatch's colour; none: no swatch
    bool canDelete = true;

    QString displayText() const { return title; }

    // The colour a paint code stands for: every "#" dropped and the rest trimmed, six hex digits
    // as opaque red, green and blue, eight as alpha, red, green and blue; anything else is grey.
    static QColor swatchColour(const QString &hexCode);
};

// Paints a catalogue row: the swatch (a circle with a thin grey ring) when the row has one, then
// the title in bold over the grey subtitle, both cut with an ellipsis. Sizes are pixels.
class VehicleCatalogueRowDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit VehicleCatalogueRowDelegate(QObject *parent = nullptr);

    // Where the swatch stands inside a row's content rectangle.
    static QRect swatchRect(const QRect &content);

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;

private:
    QFont m_text;
    QFont m_bold;
};
