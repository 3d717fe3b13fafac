/*
 * Builds a page of two white cards, one with import rows and one with export rows, entirely in the
 * constructor. Both cards come from one builder that returns the card with its column layout open,
 * so the constructor can append rows to it. The tile helpers make the rows and take their disabled
 * buttons from a single helper. The cards stack in a scrolling column whose scroll area becomes
 * the body of the app frame. No signal is connected here.
 */
#include "screens/admin/data_import_export_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "records/common/record_ui.h"
#include "records/lists/record_list_parts.h"
#include "screens/admin/admin_texts.h"
#include "ui/app_icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString &notAvailableYet() {
    static const QString text = QStringLiteral("Not available yet");
    return text;
}

// Writes the tooltip to the parent as well as the button, so the parent should be the row that
// holds the button: passing a whole card would show the text all over it.
QPushButton *unavailableButton(const QString &text, const QString &iconName, const char *name,
                               AppTheme::ButtonStyle style, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    AppTheme::setButtonStyle(button, style);
    button->setIcon(AppIcon::icon(iconName, AppTheme::mutedText, 16));
    button->setEnabled(false);
    button->setToolTip(notAvailableYet());
    // A disabled button shows no tooltip of its own: its row does.
    parent->setToolTip(notAvailableYet());
    return button;
}

// One flag picks size, weight and colour together: bold for a title, otherwise a muted
// description. Long texts wrap instead of widening the card.
QLabel *tileText(const QString &text, bool bold, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(
        RecordListParts::rowFont(bold ? AppTheme::listTextPx : AppTheme::cardTextPx, bold));
    label->setStyleSheet(AppTheme::sheet(bold ? QStringLiteral("color: @appBarForeground;")
                                              : QStringLiteral("color: @mutedText;")));
    return label;
}

QWidget *importTile(const QString &title, const QString &description, const QString &templateName,
                    QWidget *parent) {
    auto *tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("importTile"));
    // The import tiles share one object name, so this property is what tells them apart.
    tile->setProperty("tileTitle", title);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(6);
    column->addWidget(tileText(title, true, tile));
    column->addWidget(tileText(description, false, tile));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // The buttons get a widget of their own, not just a nested layout, because unavailableButton
    // puts its tooltip on the parent: this way it covers the button row and leaves out the title
    // and description.
    auto *buttonRow = new QWidget(tile);
    buttonRow->setLayout(buttons);
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->addWidget(unavailableButton(QStringLiteral("Download ") + templateName,
                                         QStringLiteral("download"), "templateButton",
                                         AppTheme::ButtonStyle::Outlined, buttonRow));
    buttons->addWidget(unavailableButton(QStringLiteral("Select CSV File"),
                                         QStringLiteral("upload"), "selectCsvButton",
                                         AppTheme::ButtonStyle::Primary, buttonRow));
    buttons->addStretch(1);
    column->addWidget(buttonRow);
    return tile;
}

QWidget *exportTile(const QString &title, QWidget *parent) {
    auto *tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("exportTile"));
    tile->setProperty("tileTitle", title);
    auto *line = new QHBoxLayout(tile);
    line->setContentsMargins(0, 10, 0, 10);
    // The stretch of 1 gives the title the spare width and so pushes the button to the right edge.
    line->addWidget(tileText(title, true, tile), 1);
    line->addWidget(unavailableButton(QStringLiteral("Export Data"), QStringLiteral("download"),
                                      "exportButton", AppTheme::ButtonStyle::Outlined, tile));
    return tile;
}

QFrame *sectionCard(const QString &iconName, const QColor &iconColour, const QString &heading,
                    QWidget *parent) {
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("dataCard"));
    // The rule names the object because QLabel is a QFrame too: a bare QFrame rule would also
    // reach the labels inside the card and draw a border around them.
    card->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QFrame#dataCard { background: @white; border: 1px solid @cardBorder;"
                       " border-radius: %1px; }")
            .arg(AppTheme::radiusLarge)));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 12);
    column->setSpacing(4);
    column->addWidget(
        AdminTexts::iconHeading(iconName, iconColour, heading, AppTheme::cardTitlePx, card));
    column->addWidget(RecordUi::divider(card));
    return card;
}

} // namespace

DataImportExportScreen::DataImportExportScreen(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("dataImportExportScreen"));
    RecordUi::ScrollingColumn page = RecordUi::scrollingColumn(0, 12, 0, 16, 16);

    QFrame *imports = sectionCard(QStringLiteral("upload"), AppTheme::primary,
                                  QStringLiteral("Bulk CSV Import"), page.page);
    const struct {
        const char *title;
        const char *description;
        const char *file;
    } importRows[] = {
        {"Import Customers CSV",
         "Upload spreadsheet with customer names, phones, email addresses & cities.",
         "sample_customers.csv"},
        {"Import Vehicles CSV",
         "Upload fleet or customer vehicles with types, brands, models, chassis & plates.",
         "sample_vehicles.csv"},
        {"Import Products & Spare Parts CSV",
         "Bulk update inventory SKU, barcodes, purchase prices & stock balances.",
         "sample_products.csv"},
    };
    for (const auto &row : importRows) {
        // The card's heading already ends in a divider, so the first row gets none: three rows
        // make two dividers here. The test compares addresses, which works only while the loop
        // binds row by reference; a copy would never equal the array's start.
        if (&row != importRows)
            imports->layout()->addWidget(RecordUi::divider(imports));
        imports->layout()->addWidget(importTile(QString::fromUtf8(row.title),
                                                QString::fromUtf8(row.description),
                                                QString::fromUtf8(row.file), imports));
    }
    page.column->addWidget(imports);

    QFrame *exports = sectionCard(QStringLiteral("download"), AppTheme::success,
                                  QStringLiteral("Data Export & Backup"), page.page);
    for (const char *title :
         {"Export Customers Directory", "Export Vehicles Database",
          "Export Job Cards & Service History", "Export Full Financial Invoices & Tax Ledger"}) {
        // Here a divider follows each row, the last included, so four titles give four lines.
        exports->layout()->addWidget(exportTile(QString::fromUtf8(title), exports));
        exports->layout()->addWidget(RecordUi::divider(exports));
    }
    page.column->addWidget(exports);
    // Takes up the spare height, so that the cards stay at the top of a tall window.
    page.column->addStretch(1);

    AppScaffold::Fields frame;
    frame.currentRoute = Routes::dataImportExport;
    frame.title = QStringLiteral("CSV Import & Export");
    frame.subtitle =
        QStringLiteral("Bulk import and backup workshop customers, vehicles & parts catalogue");
    frame.body = page.scroll;
    RecordListParts::frame(this, std::move(frame));
}
