#pragma once

#include "records/documents/document_description.h"
#include "records/documents/document_painter.h"

#include <QList>
#include <QWidget>

// A document drawn on screen: a white card with a light border and rounded corners, and inside it
// the description painted as the PDF paints it. Its height follows its width.
//
// Object name for tests: "documentCard".
class DocumentCard : public QWidget {
    Q_OBJECT
public:
    // Room between the card's edge and the document.
    static constexpr int padding = 28;

    explicit DocumentCard(DocumentDescription description, QWidget *parent = nullptr);

    const DocumentDescription &description() const { return m_description; }
    void setDescription(DocumentDescription description);

    // Every text as the card draws it now, with its place in card coordinates and its colours.
    QList<DocumentPainter::Painted> paintedTexts() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void describeForReaders();

    DocumentDescription m_description;
};
