#pragma once

#include <QWidget>

// The page of "/data-import-export": the import rows (customers, vehicles, products) and the
// export rows (customers, vehicles, job cards, invoices) with their titles and descriptions. The
// server offers no import or export, so every button is disabled with the tooltip "Not available
// yet": the page reads and writes no file and sends nothing.
//
// Object names: "dataImportExportScreen", "importTile" / "exportTile" (property "tileTitle"),
// "templateButton", "selectCsvButton", "exportButton".
class DataImportExportScreen : public QWidget {
    Q_OBJECT
public:
    explicit DataImportExportScreen(QWidget *parent = nullptr);
};
