/*
 * Builds a column of note blocks from a JSON list. blocks makes one container, fills it with
 * either the empty text or a block per entry, and returns it; textOf supplies the words of each
 * block. The look decides the spacing and colours and whether rules and pictures are added.
 */
#include "screens/inventory/inventory_note_list.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "records/common/record_ui.h"
#include "ui/network_image_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QString InventoryNoteList::textOf(const Json &entry) {
    if (!entry.is_object())
        return {};
    return JsonReader::readText(entry, {"notes", "note", "description"});
}

QWidget *InventoryNoteList::blocks(const std::optional<Json> &notes, const Look &look,
                                   QWidget *parent) {
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(look.spacing);
    // The order of the tests matters: the optional must hold a value before it is read, and the
    // loop below expects a list.
    if (!notes || !notes->is_array() || notes->empty()) {
        QLabel *empty = RecordUi::centredText(look.emptyText, box);
        empty->setObjectName(QStringLiteral("notesEmpty"));
        empty->setWordWrap(true);
        column->addWidget(empty);
        return box;
    }
    // An entry that is not an object, or has no text, still gets its block, with an empty label
    // beside the bar.
    for (const Json &entry : *notes) {
        auto *block = new QWidget(box);
        auto *blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, look.rules ? 8 : 0);
        blockColumn->setSpacing(8);
        auto *line = new QHBoxLayout;
        line->setSpacing(10);
        auto *bar = new QWidget(block);
        bar->setFixedSize(3, look.barHeight);
        // A plain QWidget paints no background of its own, so the palette colour set below shows
        // only with this on.
        bar->setAutoFillBackground(true);
        QPalette barPalette = bar->palette();
        barPalette.setColor(QPalette::Window, look.bar);
        bar->setPalette(barPalette);
        line->addWidget(bar, 0, Qt::AlignTop);
        auto *text = new QLabel(textOf(entry), block);
        text->setObjectName(QStringLiteral("noteText"));
        text->setWordWrap(true);
        // Notes are data, so a text such as "<b>new</b>" must appear as typed; the label's default
        // would detect it as rich text.
        text->setTextFormat(Qt::PlainText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(text, 1);
        blockColumn->addLayout(line);
        if (look.attachments && entry.is_object()) {
            const QString address =
                JsonReader::readText(entry, {"attachment", "attachment_url"}).trimmed();
            // The prefix also covers "https". A missing, empty or relative address fails the test
            // and the block stays without a picture.
            if (address.startsWith(QLatin1String("http"))) {
                auto *picture = new NetworkImageView(block);
                picture->setObjectName(QStringLiteral("noteAttachment"));
                picture->setFixedSize(200, 120);
                picture->setCornerRadius(8);
                // Made without a parent, because it is handed to the picture as the widget for a
                // failed load.
                auto *missing = new QLabel(QStringLiteral("Attachment not available"));
                missing->setObjectName(QStringLiteral("noteAttachmentMissing"));
                missing->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @error;")));
                picture->setErrorWidget(missing);
                picture->setSource(address);
                blockColumn->addWidget(picture, 0, Qt::AlignLeft);
            }
        }
        // The rule is the last item in the block, so the bottom margin of 8 set above lies below
        // it.
        if (look.rules)
            blockColumn->addWidget(RecordUi::divider(block));
        column->addWidget(block);
    }
    return box;
}
