#pragma once

#include "records/documents/document_actions.h"
#include "records/documents/document_description.h"

#include <QString>
#include <QWidget>

class PageHeader;
class DocumentCard;

// A read-only page showing one document: the shell's header (`PageHeader`) with only a title and a
// subtitle (so its menu button, no back, refresh or add button), and under it, scrolling on the
// page background, the document card with its download and print buttons at the right.
//
// Object names for tests: "documentPage", "documentCard", "documentDownload", "documentPrint".
class DocumentPage : public QWidget {
    Q_OBJECT
public:
    // The widest the document gets on a wide window.
    static constexpr int maxDocumentWidth = 880;

    struct Fields {
        QString title;
        QString subtitle;
        DocumentActions::Fields actions; // its document is the one shown
    };

    explicit DocumentPage(Fields fields, QWidget *parent = nullptr);

    PageHeader *header() const { return m_header; }
    DocumentCard *card() const { return m_card; }
    DocumentActions *actions() const { return m_actions; }

    // Shows and hands out `document` from now on, as when a detail it prints arrives late.
    void setDocument(DocumentDescription document);

private:
    PageHeader *m_header;
    DocumentCard *m_card;
    DocumentActions *m_actions;
};
