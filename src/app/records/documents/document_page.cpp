/*
 * Lays out a page with a header on top, a scrolling column holding the document card, and a footer
 * with the actions that does not scroll. The card and the actions each hold a description of their
 * own, so both have to be given every new one, or the page would print something other than it
 * shows. The child widgets are made once in the constructor and owned through their Qt parents.
 */
#include "records/documents/document_page.h"

#include "core/app_theme.h"
#include "records/common/page_header.h"
#include "records/common/record_ui.h"
#include "records/documents/document_card.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

DocumentPage::DocumentPage(Fields fields, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("documentPage"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(palette);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    PageHeaderFields header;
    header.title = fields.title;
    header.subtitle = fields.subtitle;
    m_header = PageHeader::make(std::move(header), this);
    column->addWidget(m_header);

    RecordUi::ScrollingColumn body = RecordUi::scrollingColumn(15, 20, 15, 24, 16);
    body.scroll->setParent(this);
    // The viewport and its page leave their background unfilled, so that the page colour set above
    // shows through.
    body.scroll->viewport()->setAutoFillBackground(false);
    body.page->setAutoFillBackground(false);
    column->addWidget(body.scroll, 1);

    // The document keeps a paper-like width on wide windows, centred.
    auto *document = new QWidget(body.page);
    document->setMaximumWidth(maxDocumentWidth);
    auto *documentColumn = new QVBoxLayout(document);
    documentColumn->setContentsMargins(0, 0, 0, 0);
    documentColumn->setSpacing(16);
    // The card takes its copy before the actions move the same fields away further down; the order
    // matters.
    m_card = new DocumentCard(fields.actions.document, document);
    documentColumn->addWidget(m_card);

    auto *centred = new QHBoxLayout;
    centred->setContentsMargins(0, 0, 0, 0);
    centred->addStretch(1);
    // With stretches of 1, 100 and 1 the document takes nearly the whole width until it reaches
    // its maximum; the side stretches then share the rest evenly.
    centred->addWidget(document, 100);
    centred->addStretch(1);
    body.column->addLayout(centred);
    body.column->addStretch(1);

    // The actions stay in view under the document, however long it is and however low the
    // window: a page that scrolls without a scroll bar would hide them below its edge.
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("documentFooter"));
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(15, 12, 15, 12);
    m_actions = new DocumentActions(std::move(fields.actions), footer);
    m_actions->setMaximumWidth(maxDocumentWidth);
    footerRow->addStretch(1);
    footerRow->addWidget(m_actions, 100);
    footerRow->addStretch(1);
    column->addWidget(footer);
}

void DocumentPage::setDocument(DocumentDescription document) {
    // The actions get a copy first, as the card then takes the original by move.
    m_actions->setDocument(document);
    m_card->setDescription(std::move(document));
}
