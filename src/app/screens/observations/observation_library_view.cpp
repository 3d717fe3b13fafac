/*
 * Paints each model row with one delegate and turns mouse releases into signals that carry a row
 * number. Painting and hit testing take their button boxes from the same libraryButtonAt, so a
 * control is clicked where it is drawn, as long as both use the same slot numbers. A group's card
 * has no widget of its own: consecutive rows each draw their slice of it, the first rounded at the
 * top and the last at the bottom. The view does not change the model; its owner does, and must
 * then call fitHeight.
 */
#include "screens/observations/observation_library_view.h"

#include "core/app_theme.h"
#include "screens/observations/observation_library_model.h"
#include "ui/app_icon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace {

constexpr int kLibraryInset = 16;
constexpr int kLibraryButton = 28;
constexpr int kLibraryRadius = 12;

using LibraryKind = ObservationLibraryModel::Kind;

const ObservationLibraryModel::Row *libraryRow(const QModelIndex &index) {
    const auto *model = qobject_cast<const ObservationLibraryModel *>(index.model());
    return model ? model->rowAt(index.row()) : nullptr;
}

QRect libraryInner(const QRect &rect) {
    return rect.adjusted(kLibraryInset, 0, -kLibraryInset, 0);
}

// Slots count from the right, 0 being the outermost, each 28 wide with a gap of 4. For a row 800
// wide and 44 high at the origin, right() is 799, so slot 0 starts at 799 - 16 - 8 - 28 = 747 and
// slot 1 at 715; the centre is y 21, so both start at y 7.
QRect libraryButtonAt(const QRect &rect, int fromRight) {
    return QRect(rect.right() - kLibraryInset - 8 - fromRight * (kLibraryButton + 4) -
                     kLibraryButton,
                 rect.center().y() - kLibraryButton / 2, kLibraryButton, kLibraryButton);
}

class ObservationLibraryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
        return QSize(0, ObservationLibraryModel::rowHeight);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        const auto *row = libraryRow(index);
        if (!row)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect rect = option.rect;
        QRect card = rect.adjusted(0, 0, -1, 0);
        const QFont base = option.font;
        // The row keeps its full 44 pixels but only the top 12 belong to the card; the other 32
        // are the gap before the next group.
        if (row->kind == LibraryKind::GroupEnd)
            card.setHeight(12);
        // The card's white body and side borders, rounded at its top and bottom rows.
        QPainterPath path;
        // The outline is made 12 pixels longer than the row on the side where the card goes on,
        // and the clip below cuts that part off with its corners. A 44 pixel heading thus draws a
        // 56 pixel shape and keeps only the rounded top.
        if (row->kind == LibraryKind::Group) {
            path.addRoundedRect(card.adjusted(0, 0, 0, kLibraryRadius), kLibraryRadius,
                                kLibraryRadius);
        } else if (row->kind == LibraryKind::GroupEnd) {
            path.addRoundedRect(card.adjusted(0, -kLibraryRadius, 0, 0), kLibraryRadius,
                                kLibraryRadius);
        } else {
            path.addRect(card);
        }
        painter->setClipRect(card);
        painter->fillPath(path, AppTheme::white);
        painter->setPen(QPen(AppTheme::cardBorder, 1));
        painter->drawPath(path);
        painter->setClipping(false);
        const QRect inner = libraryInner(rect);
        switch (row->kind) {
        case LibraryKind::Group: {
            painter->setPen(AppTheme::appBarForeground);
            painter->setFont(AppTheme::pixelFont(base, AppTheme::fontTitle, QFont::Bold));
            painter->drawText(
                inner.adjusted(4, 0, -48, 0), Qt::AlignLeft | Qt::AlignVCenter,
                painter->fontMetrics().elidedText(row->text, Qt::ElideRight, inner.width() - 52));
            paintIcon(painter, libraryButtonAt(rect, 0),
                      row->folded ? QStringLiteral("chevron-down") : QStringLiteral("chevron-up"),
                      AppTheme::mutedText);
            break;
        }
        case LibraryKind::Category: {
            const QRect band = inner.adjusted(0, 4, 0, -2);
            painter->setPen(Qt::NoPen);
            painter->setBrush(AppTheme::neutralTint);
            painter->drawRoundedRect(band, 6, 6);
            painter->setPen(AppTheme::appBarForeground);
            painter->setFont(AppTheme::pixelFont(base, 15, QFont::DemiBold));
            // Two buttons take the last 8 + 28 + 4 + 28 = 68 pixels of the band, so 80 are kept
            // free on the right; with 12 on the left that gives the 92.
            painter->drawText(
                band.adjusted(12, 0, -80, 0), Qt::AlignLeft | Qt::AlignVCenter,
                painter->fontMetrics().elidedText(row->text, Qt::ElideRight, band.width() - 92));
            paintIcon(painter, libraryButtonAt(rect, 1), QStringLiteral("trash-2"),
                      AppTheme::mutedIcon);
            paintIcon(painter, libraryButtonAt(rect, 0),
                      row->folded ? QStringLiteral("chevron-down") : QStringLiteral("chevron-up"),
                      AppTheme::mutedText);
            break;
        }
        case LibraryKind::Columns: {
            painter->fillRect(inner, AppTheme::historyHeading);
            painter->setPen(AppTheme::appBarForeground);
            painter->setFont(AppTheme::pixelFont(base, AppTheme::fontSmall, QFont::DemiBold));
            painter->drawText(inner.adjusted(12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              QStringLiteral("#"));
            painter->drawText(inner.adjusted(60, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              QStringLiteral("Checkpoints"));
            painter->drawText(inner.adjusted(0, 0, -12, 0), Qt::AlignRight | Qt::AlignVCenter,
                              QStringLiteral("Action"));
            break;
        }
        case LibraryKind::Point: {
            painter->setPen(AppTheme::divider);
            painter->drawLine(inner.bottomLeft(), inner.bottomRight());
            painter->setPen(AppTheme::appBarForeground);
            painter->setFont(AppTheme::pixelFont(base, AppTheme::fontBody));
            painter->drawText(inner.adjusted(12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              QString::number(row->number));
            // Starts at 60 like the column title above it, and leaves 60 at the right for the menu
            // button.
            const QRect name = inner.adjusted(60, 0, -60, 0);
            painter->drawText(
                name, Qt::AlignLeft | Qt::AlignVCenter,
                painter->fontMetrics().elidedText(row->name(), Qt::ElideRight, name.width()));
            paintIcon(painter, libraryButtonAt(rect, 0), QStringLiteral("more-vertical"),
                      AppTheme::mutedText);
            break;
        }
        case LibraryKind::GroupEnd:
            break;
        }
        painter->restore();
    }

private:
    static void paintIcon(QPainter *painter, const QRect &box, const QString &name,
                          const QColor &colour) {
        const QPixmap icon =
            AppIcon::pixmap(name, colour, 18, painter->device()->devicePixelRatioF());
        // The centre of an even-sized QRect is rounded down: in a 28 pixel box it is offset 13,
        // and 13 - 9 + 1 = 5 leaves 5 pixels on both sides of the 18 pixel icon.
        painter->drawPixmap(box.center().x() - 9 + 1, box.center().y() - 9 + 1, icon);
    }
};

} // namespace

ObservationLibraryView::ObservationLibraryView(QWidget *parent)
    : QListView(parent) {
    setObjectName(QStringLiteral("observationLibraryView"));
    setItemDelegate(new ObservationLibraryDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // Lets the list measure one row and use it for the rest, which holds only while sizeHint
    // returns one height for every kind.
    setUniformItemSizes(true);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
}

// Has to be called after every change of the row count, since nothing here listens to the model.
// Ten rows give 440 pixels plus the frame; with no model the height is the frame alone.
void ObservationLibraryView::fitHeight() {
    const int rows = model() ? model()->rowCount() : 0;
    setFixedHeight(rows * ObservationLibraryModel::rowHeight + 2 * frameWidth());
}

namespace {

// An unknown row counts as GroupEnd, a kind without controls, so the rect methods below answer
// with an empty rect.
LibraryKind libraryKindAt(const QAbstractItemModel *model, int row) {
    const auto *rows = qobject_cast<const ObservationLibraryModel *>(model);
    const auto *shown = rows ? rows->rowAt(row) : nullptr;
    return shown ? shown->kind : LibraryKind::GroupEnd;
}

} // namespace

QRect ObservationLibraryView::foldRect(int row) const {
    const LibraryKind kind = libraryKindAt(model(), row);
    if (kind != LibraryKind::Group && kind != LibraryKind::Category)
        return {};
    return libraryButtonAt(visualRect(model()->index(row, 0)), 0);
}

QRect ObservationLibraryView::deleteRect(int row) const {
    if (libraryKindAt(model(), row) != LibraryKind::Category)
        return {};
    return libraryButtonAt(visualRect(model()->index(row, 0)), 1);
}

QRect ObservationLibraryView::menuRect(int row) const {
    if (libraryKindAt(model(), row) != LibraryKind::Point)
        return {};
    return libraryButtonAt(visualRect(model()->index(row, 0)), 0);
}

void ObservationLibraryView::mouseReleaseEvent(QMouseEvent *event) {
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    if (event->button() == Qt::LeftButton && index.isValid()) {
        const int row = index.row();
        // The delete button is tested first because the last branch takes the whole heading;
        // tested later, a click on it would fold the category instead. Column titles and closing
        // rows have none of the three rects, so a click there emits nothing.
        if (deleteRect(row).contains(point))
            emit deleteCategoryRequested(row);
        else if (menuRect(row).contains(point))
            emit menuRequested(row, menuRect(row));
        else if (!foldRect(row).isEmpty())
            emit foldRequested(row); // the whole heading opens and closes its section
    }
    QListView::mouseReleaseEvent(event);
}

void ObservationLibraryView::wheelEvent(QWheelEvent *event) {
    event->ignore();
}
