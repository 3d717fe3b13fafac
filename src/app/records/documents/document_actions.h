#pragma once

#include "records/documents/document_description.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QPushButton;

// The buttons under a document: "Download PDF" hands the document's PDF to the printing plug-in
// to be saved as a file, the print button sends it to the print dialog. A message shows only once
// the plug-in reports that it went through; a cancel shows nothing and a failure a red message.
//
// Object names for tests: "documentDownload", "documentPrint".
class DocumentActions : public QWidget {
    Q_OBJECT
public:
    struct Fields {
        DocumentDescription document;
        QString printLabel;     // "Print Certificate"
        QString fileName;       // the PDF's file name, made safe by `safeFileName`
        QString downloadedText; // shown once the file was saved
        QString printedText;    // shown once the document went to the printer
    };

    static const QString downloadFailedText;
    static const QString printFailedText;
    // A failure's message as the user reads it: `what` failed, then the plug-in's reason.
    static QString failureText(const QString &what, const QString &reason);

    explicit DocumentActions(Fields fields, QWidget *parent = nullptr);

    // `stem` with every character but letters, digits, '.', '_' and '-' turned into '-', runs of
    // '-' joined and at most 80 characters, followed by `extension` (".pdf", ".csv");
    // `fallbackStem` and the extension when nothing is left.
    static QString safeFileName(const QString &stem, const QString &extension,
                                const QString &fallbackStem);
    // A print job's name: the text without control characters (line breaks become blanks).
    static QString safeDocumentName(const QString &name);

    // The one way a document leaves the program: `build` makes its bytes on a worker thread (so it
    // must touch no widget and no shared state), then they go to the print dialog under a
    // document name or to the user as a file. A failure of either step shows
    // `failed` and the reason in red on `context` while it is still shown, a cancel shows nothing,
    // and `done` (when given) shows only once the plug-in reports that it went through. True when
    // it went through; never throws.
    enum class Handout { Print, Share };
    struct HandoutTexts {
        QString failed;
        QString done;
        QString logLabel; // opens the debug line of a failure ("Export PDF Error:")
    };
    using Build = std::function<QByteArray()>;
    static QCoro::Task<bool> handOut(QPointer<QWidget> context, Handout way, Build build,
                                     QString name, HandoutTexts texts);

    QString fileName() const { return m_fileName; }
    // The next save or print renders this document.
    const DocumentDescription &document() const { return m_fields.document; }
    void setDocument(DocumentDescription document) { m_fields.document = std::move(document); }

private:
    QCoro::Task<> download();
    QCoro::Task<> print();

    Fields m_fields;
    QString m_fileName;
    QPushButton *m_download;
    QPushButton *m_print;
};
