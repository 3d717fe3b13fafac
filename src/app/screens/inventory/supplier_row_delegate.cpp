#include "screens/inventory/supplier_row_delegate.h"

#include "core/app_theme.h"
#include "models/supplier_model.h"
#include "records/common/record_ui.h"
#include "records/lists/record_list_parts.h"
#include "records/lists/row_picture.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int supplierAvatar = 40;

} // namespace

SupplierRowView SupplierRowView::of(const SupplierModel &supplier) {
    SupplierRowView row;
    row.id = supplier.id;
    row.company = supplier.companyName;
    row.initial = RecordUi::initialOf(supplier.companyName, QStringLiteral("S"), true);
    const QString image = supplier.image.value_or(QString()).trimmed();
    if (image.startsWith(QLatin1String("http")))
        row.image = image;
    row.contact = QStringLiteral("Contact: ") + supplier.contactPerson + QStringLiteral(" | ") +
                  supplier.mobile;
    row.reach = supplier.email + QStringLiteral(" • ") + supplier.address;
    return row;
}

void SupplierRowView::search(const SupplierModel &supplier, SearchKey &key) {
    key.addAnyCase(supplier.companyName);
    key.addAnyCase(supplier.contactPerson);
    key.addAnyCase(supplier.email);
}

SupplierRowDelegate::SupplierRowDelegate(QObject *parent)
    : RecordRowDelegate(parent)
    , m_fonts(RecordListParts::rowFont(AppTheme::cardTextPx + 1, false),
              RecordListParts::rowFont(AppTheme::listTextPx, true),
              RecordListParts::rowFont(16, true)) {
    const int lines =
        QFontMetrics(m_fonts.bold.font()).height() +
        2 * (RecordListParts::rowLineGap + QFontMetrics(m_fonts.text.font()).height());
    setLook(RecordListParts::rowLook(qMax(supplierAvatar, lines)));
}

void SupplierRowDelegate::paintContent(QPainter *painter, const QRect &rect,
                                       const QModelIndex &index,
                                       const QStyleOptionViewItem &option) const {
    const std::optional<SupplierRowView> row = RowListModel<SupplierRowView>::rowOf(index);
    if (!row)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect circle(rect.left(), rect.center().y() - supplierAvatar / 2, supplierAvatar,
                       supplierAvatar);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::avatarTint);
    painter->drawEllipse(circle);
    auto *view = qobject_cast<QAbstractItemView *>(parent());
    QWidget *viewport = view ? view->viewport() : const_cast<QWidget *>(option.widget);
    if (!RowPicture::paint(painter, QRectF(circle), row->image, viewport, true)) {
        painter->setPen(AppTheme::primary);
        m_fonts.accent.draw(painter, circle, Qt::AlignCenter, m_fonts.accent.line(row->initial));
    }

    const int left = circle.right() + 1 + 12;
    const int width = rect.right() - left;
    if (width > 0) {
        const QPaintDevice *device = painter->device();
        const QFontMetrics bold(m_fonts.bold.font(), device);
        const QFontMetrics text(m_fonts.text.font(), device);
        const int gap = RecordListParts::rowLineGap;
        const int total = bold.height() + 2 * (gap + text.height());
        int top = rect.center().y() - total / 2;
        painter->setPen(AppTheme::appBarForeground);
        m_fonts.bold.draw(painter, QRect(left, top, width, bold.height()), Qt::AlignLeft,
                          m_fonts.bold.line(row->company, width, device));
        top += bold.height() + gap;
        painter->setPen(AppTheme::mutedText);
        for (const QString *line : {&row->contact, &row->reach}) {
            m_fonts.text.draw(painter, QRect(left, top, width, text.height()), Qt::AlignLeft,
                              m_fonts.text.line(*line, width, device));
            top += text.height() + gap;
        }
    }
    painter->restore();
}
