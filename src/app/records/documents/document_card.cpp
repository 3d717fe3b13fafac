/*
 * Shows a document description as a widget by handing the drawing to a DocumentPainter made afresh
 * for each measure and each paint. Height, recorded texts and painting all use the card's width
 * less the padding on both sides, so the three must keep the same arithmetic or the text would
 * overflow the card. The description is the only state kept here; replacing it also renews the
 * accessible text, the layout's idea of the height and the picture.
 */
#include "records/documents/document_card.h"

#include "core/app_theme.h"

#include <QPainter>
#include <cmath>

DocumentCard::DocumentCard(DocumentDescription description, QWidget *parent)
    : QWidget(parent)
    , m_description(std::move(description)) {
    setObjectName(QStringLiteral("documentCard"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    describeForReaders();
}

void DocumentCard::setDescription(DocumentDescription description) {
    m_description = std::move(description);
    describeForReaders();
    // The height follows the content, so the layout has to ask for it again; a repaint alone would
    // keep the old height.
    updateGeometry();
    update();
}

void DocumentCard::describeForReaders() {
    setAccessibleName(m_description.title);
    // The texts are painted: screen readers get them here.
    setAccessibleDescription(m_description.texts().join(QLatin1Char('\n')));
}

int DocumentCard::heightForWidth(int width) const {
    const DocumentPainter painter(m_description, font(), const_cast<DocumentCard *>(this));
    // Rounded up so that the last row is not clipped: a content height of 400.2 gives 401 + 56 =
    // 457.
    return int(std::ceil(painter.height(qMax(1, width - 2 * padding)))) + 2 * padding;
}

QSize DocumentCard::sizeHint() const {
    return {720, heightForWidth(720)};
}

QSize DocumentCard::minimumSizeHint() const {
    return {320, heightForWidth(320)};
}

QList<DocumentPainter::Painted> DocumentCard::paintedTexts() const {
    const DocumentPainter painter(m_description, font(), const_cast<DocumentCard *>(this));
    QList<DocumentPainter::Painted> texts = painter.painted(qMax(1, width() - 2 * padding));
    for (DocumentPainter::Painted &text : texts)
        text.rect.translate(padding, padding);
    return texts;
}

void DocumentCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::cardBorder, 1));
    painter.setBrush(AppTheme::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), AppTheme::radiusLarge,
                            AppTheme::radiusLarge);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(padding, padding);
    const DocumentPainter document(m_description, font(), this);
    document.paint(&painter, qMax(1, width() - 2 * padding));
}
