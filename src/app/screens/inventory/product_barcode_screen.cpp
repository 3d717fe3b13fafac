/*
 * Previews a product's barcode sticker and prints it. The constructor lays the sticker out as
 * ordinary widgets, stickerPdf() paints that same widget into a PDF, and print() passes the
 * finished bytes to DocumentActions, so preview and print share one layout. Code39Bars works from
 * a list of narrow and wide elements computed once from the product number. If there is no such
 * list the print button starts disabled, and print() goes by the button's state both for that case
 * and to keep a second job from starting while one is running.
 */
#include "screens/inventory/product_barcode_screen.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"
#include "platform/plugin_registry.h"
#include "records/common/record_ui.h"
#include "records/documents/document_actions.h"
#include "records/lists/app_scaffold.h"
#include "screens/inventory/code39.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>
#include <optional>

const QString ProductBarcodeScreen::printFailedText =
    QStringLiteral("Failed to send to the printer");

Code39Bars::Code39Bars(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_elements(Code39::elementsOf(text)) {
    // Fixed in both directions, so a layout keeps to the size hint and does not squeeze the bars
    // into their quiet zones.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Adds up the element widths and both quiet zones. Narrow, wide, narrow gives 2 + 5 + 2 = 9, plus
// 40, so 49 by 60; without elements it is 40 by 60. The name height means the class constant here,
// which hides QWidget::height().
QSize Code39Bars::sizeHint() const {
    int width = 0;
    if (m_elements)
        for (bool isWide : *m_elements)
            width += isWide ? wide : narrow;
    // A quiet zone of ten narrow elements on each side.
    return {width + 20 * narrow, height};
}

void Code39Bars::paintEvent(QPaintEvent *) {
    if (!m_elements)
        return;
    QPainter painter(this);
    // Takes the quiet zones off again to centre the bars alone. In a widget 49 wide the total is 9
    // and x starts at 20, which is exactly one quiet zone.
    const int total = sizeHint().width() - 20 * narrow;
    int x = (width() - total) / 2;
    // The list holds widths only; whether an element is a bar or a gap follows from its position,
    // starting with a bar. Narrow, wide, narrow from x = 20 paints 2 pixels at 20, skips 5, and
    // paints 2 at 27. Gaps must therefore stay in the list, and x must advance for them too.
    bool bar = true;
    for (bool isWide : *m_elements) {
        const int w = isWide ? wide : narrow;
        if (bar)
            painter.fillRect(QRect(x, 0, w, height), AppTheme::black);
        x += w;
        bar = !bar;
    }
}

namespace {

QLabel *barcodeLine(const QString &text, const QString &name, int pixels, bool bold,
                    const QColor &colour, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // Product names are data: as plain text, a name holding angle brackets is shown as written and
    // not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // The font is set on the label and the style sheet carries only the colour. A font given in
    // the sheet would take precedence over the letter spacing and family the constructor sets on
    // some labels afterwards.
    label->setFont(AppTheme::pixelFont(label->font(), pixels, bold ? QFont::Bold : QFont::Normal));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(colour)));
    return label;
}

} // namespace

ProductBarcodeScreen::ProductBarcodeScreen(ProductModel product, QWidget *parent)
    : QWidget(parent)
    , m_product(std::move(product)) {
    setObjectName(QStringLiteral("productBarcodeScreen"));
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget(scroll);
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(16, 24, 16, 24);
    scroll->setWidget(page);

    QWidget *card = RecordUi::flatCard(page);
    card->setMaximumWidth(460);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(20, 20, 20, 20);
    cardColumn->setSpacing(16);

    // The sticker itself: what is printed.
    m_sticker = new QWidget(card);
    m_sticker->setObjectName(QStringLiteral("barcodeSticker"));
    m_sticker->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one object, so the background rule does not spread to the labels
    // inside.
    m_sticker->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QWidget#barcodeSticker { background: @white; }")));
    auto *column = new QVBoxLayout(m_sticker);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    QLabel *business =
        barcodeLine(QStringLiteral("BRINDLECOTT AUTOMOTIVE"), QStringLiteral("barcodeBusiness"),
                    AppTheme::chipTextPx, true, AppTheme::mutedText, m_sticker);
    // font() gives a read-only reference, so the spacing goes on a copy that is then set back.
    QFont spaced = business->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    business->setFont(spaced);
    column->addWidget(business);
    column->addWidget(barcodeLine(m_product.name, QStringLiteral("barcodeName"),
                                  AppTheme::fontTitle, true, AppTheme::appBarForeground,
                                  m_sticker));
    column->addWidget(
        barcodeLine(m_product.manufacturer + QStringLiteral(" • ") + m_product.category,
                    QStringLiteral("barcodeMaker"), AppTheme::fontSmall, false, AppTheme::mutedText,
                    m_sticker));
    auto *box = new QWidget(m_sticker);
    box->setObjectName(QStringLiteral("barcodeBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QWidget#barcodeBox { background: @white; border: 1px solid @cardBorder; }")));
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(12, 12, 12, 10);
    boxColumn->setSpacing(6);
    auto *bars = new Code39Bars(m_product.productNo, box);
    bars->setObjectName(QStringLiteral("barcodeBars"));
    boxColumn->addWidget(bars, 0, Qt::AlignHCenter);
    // The asterisk is the start and stop character of Code 39. A number AB12 is captioned *AB12*,
    // while Code39Bars is given the bare AB12.
    QLabel *number = barcodeLine(QLatin1Char('*') + m_product.productNo + QLatin1Char('*'),
                                 QStringLiteral("barcodeNumber"), AppTheme::fontSmall + 1, true,
                                 AppTheme::black, box);
    QFont mono = number->font();
    // The families are tried in order, and the style hint steers the fallback to a fixed-width
    // font when neither is installed.
    mono.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    mono.setStyleHint(QFont::Monospace);
    mono.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    number->setFont(mono);
    boxColumn->addWidget(number);
    column->addWidget(box);
    auto *priceLine = new QHBoxLayout;
    priceLine->addStretch(1);
    priceLine->addWidget(
        barcodeLine(QStringLiteral("MRP: ₹") + MoneyText::figures(m_product.salePrice),
                    QStringLiteral("barcodePrice"), AppTheme::cardTitlePx, true,
                    AppTheme::appBarForeground, m_sticker));
    priceLine->addWidget(barcodeLine(QStringLiteral("(Incl. of all taxes)"),
                                     QStringLiteral("barcodeTaxNote"), AppTheme::chipTextPx, false,
                                     AppTheme::mutedText, m_sticker));
    priceLine->addStretch(1);
    column->addLayout(priceLine);
    cardColumn->addWidget(m_sticker);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto *back = new QPushButton(QStringLiteral("Back"), card);
    back->setObjectName(QStringLiteral("barcodeBack"));
    back->setIcon(AppIcon::icon(QStringLiteral("arrow-left"), AppTheme::primary, 16));
    back->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(back, AppTheme::ButtonStyle::Outlined);
    connect(back, &QPushButton::clicked, this, [this] { Navigator::popFrom(this); });
    buttons->addWidget(back, 1);
    m_print = new QPushButton(QStringLiteral("Print Barcode Sticker"), card);
    m_print->setObjectName(QStringLiteral("barcodePrint"));
    m_print->setIcon(AppIcon::icon(QStringLiteral("printer"), AppTheme::white, 16));
    m_print->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(m_print, AppTheme::ButtonStyle::Primary);
    // Disabling the button also stops direct calls of print(), which returns at once on a disabled
    // button and so never gets to the line that enables it again.
    if (!bars->isEncodable()) {
        m_print->setEnabled(false);
        m_print->setToolTip(QStringLiteral(
            "This product number cannot be printed as a barcode: use capital letters, digits, "
            "blanks and - . $ / + %"));
    }
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    buttons->addWidget(m_print, 1);
    cardColumn->addLayout(buttons);
    pageColumn->addWidget(card, 0, Qt::AlignHCenter | Qt::AlignTop);
    pageColumn->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AppScaffold::Fields fields;
    fields.title = QStringLiteral("Barcode Label: ") + m_product.name;
    fields.subtitle = QStringLiteral("Barcode sticker print preview & SKU details");
    fields.body = scroll;
    layout->addWidget(new AppScaffold(std::move(fields), this));
}

// Const for the screen's own members, though it may resize the sticker widget they point to. Being
// widget painting, it must run on the UI thread.
QByteArray ProductBarcodeScreen::stickerPdf() const {
    // Applies style sheet and fonts before any size is read, which matters if the sticker has not
    // been shown yet.
    m_sticker->ensurePolished();
    const QSize size = m_sticker->size().isEmpty() ? m_sticker->sizeHint() : m_sticker->size();
    if (m_sticker->size().isEmpty())
        m_sticker->resize(size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the PDF before the bytes are returned. The painter is declared last
        // and so destroyed first, finishing the document while writer and buffer still exist.
        QPdfWriter writer(&buffer);
        // At 96 dots per inch one widget pixel is one unit of the page, so render() needs no
        // scaling. A sticker of 384 by 192 pixels gets a page of 288 by 144 points, again 384 by
        // 192 units. Changing this number means changing the 96.0 below as well.
        writer.setResolution(96);
        // The page is the sticker: its pixels at 96 per inch, as points (72 per inch).
        writer.setPageSize(
            QPageSize(QSizeF(size.width() * 72.0 / 96.0, size.height() * 72.0 / 96.0),
                      QPageSize::Point, QString(), QPageSize::ExactMatch));
        // Without margins the painter's origin is the page corner, and the sticker fills the page.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(m_product.productNo);
        QPainter painter(&writer);
        // Asks for the child widgets only, leaving out the window background that render() adds by
        // default.
        m_sticker->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return bytes;
}

QCoro::Task<> ProductBarcodeScreen::print() {
    if (!m_print->isEnabled())
        co_return;
    // The screen may be closed while the job is being handed over, so members are touched after
    // the wait only if this pointer still holds.
    QPointer<ProductBarcodeScreen> self(this);
    m_print->setEnabled(false);
    // The sticker is a widget: drawn here, on the UI thread.
    const QByteArray sticker = stickerPdf();
    // The builder owns a copy of the finished bytes and touches no widget, so it does not depend
    // on when it is called or on the screen still being there.
    DocumentActions::Build pdf = [sticker] { return sticker; };
    DocumentActions::HandoutTexts texts{printFailedText,
                                        QStringLiteral("Sending barcode for ") + m_product.name +
                                            QStringLiteral(" to label printer..."),
                                        QStringLiteral("ProductBarcodeScreen.print error:")};
    QPointer<QWidget> context(this);
    co_await DocumentActions::handOut(context, DocumentActions::Handout::Print, std::move(pdf),
                                      m_product.productNo, std::move(texts));
    if (self)
        m_print->setEnabled(true);
}
