/*
 * Builds a read-only page for one purchase, and does all of it in the constructor: a header band
 * first, then a scrolling column with the address, the item table, the notes, the total and a
 * button. The helpers above the class turn a text and a style into a label, so the constructor
 * mostly decides what goes where and what stands in for a missing value. The purchase and the
 * widgets are kept in no member, so later changes to the data do not reach an open panel; showing
 * them takes a new one. Both ways of closing go through the same Navigator call.
 */
#include "screens/inventory/purchase_detail_panel.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "core/utils/money_sums.h"
#include "core/utils/money_text.h"
#include "records/common/record_ui.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"
#include "ui/network_image_view.h"
#include "ui/side_panel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The style is raw sheet text with @ names still in it; it passes through AppTheme::sheet here, so
// callers must not resolve it first. Word wrap is turned on for each label, and a caller that
// needs a single line has to turn it off again, as the grand total does. Without a name the label
// keeps an empty object name.
QLabel *detailLabel(const QString &text, const QString &style, QWidget *parent,
                    const QString &name = QString()) {
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(AppTheme::sheet(style));
    label->setWordWrap(true);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// An icon and a white text of the header band.
QWidget *detailFact(const QString &icon, const QString &text, const QString &name,
                    QWidget *parent) {
    auto *fact = new QWidget(parent);
    auto *row = new QHBoxLayout(fact);
    // The 16 pixels on the right are the gap between two facts, because the row that holds them
    // has its own spacing set to 0.
    row->setContentsMargins(0, 0, 16, 0);
    row->setSpacing(6);
    auto *glyph = new QLabel(fact);
    glyph->setPixmap(AppIcon::pixmap(icon, AppTheme::white, 14));
    row->addWidget(glyph);
    auto *label = new QLabel(text, fact);
    label->setObjectName(name);
    label->setStyleSheet(AppTheme::sheet(
        QStringLiteral("color: @white/220; font-size: %1px;").arg(AppTheme::fontSmall)));
    row->addWidget(label);
    return fact;
}

// The item table and the grand total both format through this one function, so their amounts look
// alike and a change of format belongs here.
QString detailMoney(double amount) {
    return MoneyText::figures(amount);
}

} // namespace

int PurchaseDetailPanel::widthFor(int windowWidth) {
    return sidePanelWidth(windowWidth, 800, 0.9, 900);
}

// The purchase is taken by value and read only while the constructor runs; the widgets get their
// texts from it, and the click handlers capture nothing but the panel. Optional fields go through
// value_or, so an absent value and an empty one are shown the same way.
PurchaseDetailPanel::PurchaseDetailPanel(PurchaseModel purchase, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("purchaseDetailPanel"));
    // A plain child QWidget does not paint its own background. Auto-fill makes it paint with the
    // palette's Window colour, which is why both are set; with either one missing, the panel would
    // not get its white ground.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppTheme::white);
    setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The header band.
    auto *band = new QFrame(this);
    band->setObjectName(QStringLiteral("purchaseDetailBand"));
    // The selector ties the background to this frame by its object name. A bare declaration would
    // also apply to the labels and the button inside the band.
    band->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QFrame#purchaseDetailBand { background: @headerBand; }")));
    auto *bandColumn = new QVBoxLayout(band);
    bandColumn->setContentsMargins(24, 16, 16, 20);
    bandColumn->setSpacing(14);
    auto *top = new QHBoxLayout;
    // The stretch of 1 lets the title take the spare width, which pushes the close button to the
    // right edge.
    top->addWidget(detailLabel(QStringLiteral("Purchase Details"),
                               QStringLiteral("color: @white; font-size: %1px; font-weight: 600;")
                                   .arg(AppTheme::fontSubtitle),
                               band),
                   1);
    auto *close = new QToolButton(band);
    close->setObjectName(QStringLiteral("panelClose"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::white, 20));
    close->setAutoRaise(true);
    close->setIconSize(QSize(20, 20));
    close->setCursor(Qt::PointingHandCursor);
    // The panel is the context object of the connection, so the handler cannot run once the panel
    // is destroyed.
    connect(close, &QToolButton::clicked, this, [this] { Navigator::popFrom(this); });
    top->addWidget(close);
    bandColumn->addLayout(top);
    auto *who = new QHBoxLayout;
    who->setSpacing(14);
    auto *tile = new QLabel(band);
    tile->setFixedSize(56, 56);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(AppIcon::pixmap(QStringLiteral("shopping-cart"), AppTheme::white, 26));
    tile->setStyleSheet(AppTheme::sheet(
        QStringLiteral("background: @white/40; border-radius: %1px;").arg(AppTheme::radius)));
    who->addWidget(tile, 0, Qt::AlignTop);
    auto *whoColumn = new QVBoxLayout;
    whoColumn->setSpacing(8);
    whoColumn->addWidget(detailLabel(purchase.supplierName,
                                     QStringLiteral("color: @white; font-size: %1px;"
                                                    " font-weight: 700;")
                                         .arg(AppTheme::fontDisplay),
                                     band, QStringLiteral("purchaseDetailSupplier")));
    auto *facts = new QHBoxLayout;
    facts->setSpacing(0);
    facts->addWidget(detailFact(QStringLiteral("receipt"), purchase.purchaseNo,
                                QStringLiteral("purchaseDetailNumber"), band));
    facts->addWidget(detailFact(QStringLiteral("calendar"), purchase.date,
                                QStringLiteral("purchaseDetailDate"), band));
    // The e-mail is the one fact that is left out when absent or empty, so no icon stands beside a
    // blank text. The number and the date are placed in either case.
    if (const QString email = purchase.email.value_or(QString()); !email.isEmpty())
        facts->addWidget(
            detailFact(QStringLiteral("mail"), email, QStringLiteral("purchaseDetailEmail"), band));
    // The stretch takes up the rest of the row and keeps the facts together at the left.
    facts->addStretch(1);
    whoColumn->addLayout(facts);
    who->addLayout(whoColumn, 1);
    bandColumn->addLayout(who);
    layout->addWidget(band);

    // The body.
    const RecordUi::ScrollingColumn body = RecordUi::scrollingColumn(AppTheme::sidePanelMargin, 14);
    // The stretch of 1 gives the body the height the band leaves, so the band stays in place while
    // the body scrolls.
    layout->addWidget(body.scroll, 1);
    QWidget *page = body.page;
    // This style and the next one stay unresolved on purpose: detailLabel passes them through
    // AppTheme::sheet.
    const QString heading =
        QStringLiteral("color: @appBarForeground; font-size: %1px; font-weight: 700;")
            .arg(AppTheme::fontSubtitle);
    const QString muted =
        QStringLiteral("color: @mutedText; font-size: %1px;").arg(AppTheme::fontBody);
    body.column->addWidget(detailLabel(QStringLiteral("Other information"), heading, page));
    body.column->addWidget(
        detailLabel(QStringLiteral("Billing Address:"),
                    QStringLiteral("color: @appBarForeground; font-weight: 600; font-size: %1px;")
                        .arg(AppTheme::fontBody),
                    page));
    const QString address = purchase.address.value_or(QString());
    body.column->addWidget(detailLabel(address.isEmpty() ? QStringLiteral("N/A") : address, muted,
                                       page, QStringLiteral("purchaseDetailAddress")));

    // The item table: one purchase holds a handful of lines.
    auto *table = new QFrame(page);
    table->setObjectName(QStringLiteral("purchaseItemTable"));
    // One sheet on the frame styles the whole table. The header labels share one object name and
    // the cells another, and the selectors match on those, so renaming either in the loops below
    // drops its colours and padding. The lines between rows are the top borders of the cells.
    table->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QFrame#purchaseItemTable { border: 1px solid @cardBorder;"
                       " border-radius: %1px; background: @white; }"
                       "QLabel#purchaseItemHeader { background: @neutralTint; color:"
                       " @appBarForeground; font-weight: 700; padding: 10px 4px; }"
                       "QLabel#purchaseItemCell { color: @mutedText; padding: 8px 4px;"
                       " border-top: 1px solid @cardBorder; }")
            .arg(AppTheme::radius)));
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(1, 1, 1, 1);
    // With no gap between the cells, their top borders join into one unbroken line across the
    // table.
    grid->setSpacing(0);
    // Each entry is a heading and its stretch factor. The factors add up to 11, so the quantity
    // column asks for one eleventh of the spare width and the others for two each. The order must
    // match the cells list below.
    const QList<std::pair<QString, int>> columns{
        {QStringLiteral("Product Number"), 2}, {QStringLiteral("Manufacturer Name"), 2},
        {QStringLiteral("Product Name"), 2},   {QStringLiteral("Qty"), 1},
        {QStringLiteral("Price(₹)"), 2},       {QStringLiteral("Total Amount(₹)"), 2},
    };
    for (int column = 0; column < columns.size(); ++column) {
        auto *header = new QLabel(columns.at(column).first, table);
        header->setObjectName(QStringLiteral("purchaseItemHeader"));
        header->setAlignment(Qt::AlignCenter);
        header->setWordWrap(true);
        grid->addWidget(header, 0, column);
        grid->setColumnStretch(column, columns.at(column).second);
    }
    // Grid row 0 holds the headings, so item 0 goes to grid row 1. A purchase without items shows
    // just the headings.
    for (int row = 0; row < purchase.items.size(); ++row) {
        const PurchaseItem &item = purchase.items.at(row);
        // The order follows the columns list, since a cell is placed by its position alone. The
        // last value is worked out from quantity and price, with the same lineAmount call the
        // purchase form uses for its total.
        const QStringList cells{
            item.productNo.value_or(QString()),
            item.manufacturerName.value_or(QString()),
            item.name,
            QString::number(item.qty),
            detailMoney(item.price),
            detailMoney(MoneySums::rupees(MoneySums::lineAmount(double(item.qty), item.price)))};
        for (int column = 0; column < cells.size(); ++column) {
            auto *cell = new QLabel(cells.at(column), table);
            cell->setObjectName(QStringLiteral("purchaseItemCell"));
            cell->setAlignment(Qt::AlignCenter);
            cell->setWordWrap(true);
            grid->addWidget(cell, row + 1, column);
        }
    }
    body.column->addWidget(table);

    // The notes.
    body.column->addWidget(detailLabel(QStringLiteral("Notes"), heading, page));
    // This local copy must outlive the loop, because the note references and the pointers found in
    // them point into it. An absent value becomes an empty array, and anything that is not an
    // array counts as no notes.
    const Json notes = purchase.notes.value_or(Json::array());
    if (!notes.is_array() || notes.empty()) {
        body.column->addWidget(detailLabel(QStringLiteral("No notes available"), muted, page,
                                           QStringLiteral("purchaseNoNotes")));
    } else {
        for (const Json &note : notes) {
            auto *box = new QFrame(page);
            box->setObjectName(QStringLiteral("purchaseNoteBox"));
            box->setStyleSheet(AppTheme::sheet(
                QStringLiteral("QFrame#purchaseNoteBox { background: @neutralTint; border-left: "
                               "4px solid @appBarForeground; border-radius: %1px; }")
                    .arg(AppTheme::radiusSmall)));
            auto *row = new QHBoxLayout(box);
            row->setContentsMargins(14, 10, 10, 10);
            // An entry that is not an object, or has no "notes" key, still gets its box, with an
            // empty text. The object test comes first, so the key is looked up in objects alone.
            const Json *text = note.is_object() ? JsonReader::find(note, {"notes"}) : nullptr;
            row->addWidget(detailLabel(text ? JsonReader::text(*text) : QString(),
                                       QStringLiteral("color: @appBarForeground;"), box,
                                       QStringLiteral("purchaseNoteText")),
                           1, Qt::AlignTop);
            const Json *attachments =
                note.is_object() ? JsonReader::find(note, {"attachments"}) : nullptr;
            // The heading and the picture column are made only for a non-empty array, so a note
            // without attachments gives its full width to the text.
            if (attachments && attachments->is_array() && !attachments->empty()) {
                auto *pictures = new QVBoxLayout;
                pictures->addWidget(detailLabel(QStringLiteral("Attachments :"),
                                                QStringLiteral("color: @mutedText;"), box));
                auto *flow = new QHBoxLayout;
                flow->setSpacing(8);
                for (const Json &attachment : *attachments) {
                    const Json *url = attachment.is_object()
                                          ? JsonReader::find(attachment, {"file_url"})
                                          : nullptr;
                    // An entry that is not an object, one without "file_url" and one with an empty
                    // address all end up as an empty string here and are skipped.
                    const QString address = url ? JsonReader::text(*url) : QString();
                    if (address.isEmpty())
                        continue;
                    auto *image = new NetworkImageView(box);
                    image->setObjectName(QStringLiteral("purchaseNoteImage"));
                    // The fixed square holds the row's layout steady whatever the size of the
                    // picture.
                    image->setFixedSize(80, 80);
                    image->setFit(NetworkImageView::Fit::Cover);
                    image->setPlaceholderIcon(QStringLiteral("image-off"));
                    image->setSource(address);
                    flow->addWidget(image);
                }
                pictures->addLayout(flow);
                row->addLayout(pictures);
            }
            body.column->addWidget(box);
        }
    }

    // The grand total and Close.
    auto *total =
        detailLabel(QStringLiteral("Grand Total( ₹ ) :     ") + detailMoney(purchase.totalAmount),
                    QStringLiteral("background: @warning; color: @white; font-weight:"
                                   " 700; padding: 10px 16px; border-radius: %1px;")
                        .arg(AppTheme::radius),
                    page, QStringLiteral("purchaseGrandTotal"));
    // This undoes the wrap detailLabel turned on. The label is right-aligned and so gets its own
    // preferred width, where wrapping could break the amount onto a second line. The amount is the
    // purchase's own totalAmount, not a sum of the table's lines.
    total->setWordWrap(false);
    body.column->addWidget(total, 0, Qt::AlignRight);
    auto *closeButton = new QPushButton(QStringLiteral("Close"), page);
    closeButton->setObjectName(QStringLiteral("detailCloseButton"));
    closeButton->setMinimumHeight(42);
    closeButton->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QPushButton { background: @warning; color: @white; font-weight: 600;"
                       " border: none; border-radius: %1px; }")
            .arg(AppTheme::radius)));
    connect(closeButton, &QPushButton::clicked, this, [this] { Navigator::popFrom(this); });
    body.column->addWidget(closeButton);
    // When the content is shorter than the view, this stretch takes the extra height, so the
    // sections stay at the top instead of spreading out.
    body.column->addStretch(1);
}
