#pragma once

#include "records/forms/record_form_save.h"
#include "records/store/write_outcome.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class AppTextField;
class BusyButton;
class InventoryProvider;
class ProductMetadataModel;
class QPushButton;
class QVBoxLayout;

// One of the small catalogues the product form keeps: what its dialog shows and what it calls.
struct ProductCatalogue {
    QString title;     // "Manufacturer Names": the dialog says "Manage " and this
    QString itemLabel; // "Manufacturer": the field says "New " and this
    QString key;       // a short name for object names: "manufacturer", "unit", "color"
    // The entries (id in decimal, text) in the catalogue's order.
    std::function<QList<QPair<QString, QString>>(const ProductMetadataModel &)> entries;
    std::function<QCoro::Task<WriteOutcome>(InventoryProvider &, QString text)> add;
    std::function<QCoro::Task<WriteOutcome>(InventoryProvider &, QString id)> remove;

    static ProductCatalogue manufacturers();
    static ProductCatalogue units();
    static ProductCatalogue colors();
};

// The dialog that lists a catalogue's entries, adds one by name and deletes one by id. It follows
// the holder's metadata, so the list changes as soon as the holder reloads it after a change.
// Only its close button closes it. One add or delete runs at a time; a failure says "Failed to
// add" or "Failed to delete" in red and keeps the list and the typed name.
//
// Object names for tests: "productCatalogueDialog", "dialogTitle", "dialogClose",
// "catalogueEntryField", "catalogueAddButton", "catalogueEntries", "catalogueEntry" (each text),
// "catalogueDeleteButton" (each line's), "catalogueEmpty".
class ProductCatalogueDialog : public QWidget {
    Q_OBJECT
public:
    ProductCatalogueDialog(ProductCatalogue catalogue, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }

    QCoro::Task<> addEntry();
    QCoro::Task<> deleteEntry(QString id);

    // Opens the dialog over `context`'s window and returns at once.
    static void open(QWidget *context, ProductCatalogue catalogue);

protected:
    void showEvent(QShowEvent *event) override;

private:
    InventoryProvider *inventory();
    void rebuildEntries();
    void setBusy(bool busy);
    // One add or delete, the dialog busy meanwhile; a failure told in red (RecordFormSave).
    QCoro::Task<> save(QCoro::Task<WriteOutcome> write, RecordFormSave::Texts texts);

    ProductCatalogue m_catalogue;
    QPointer<InventoryProvider> m_inventory;
    AppTextField *m_field = nullptr;
    BusyButton *m_add = nullptr;
    QVBoxLayout *m_entries = nullptr;
    QWidget *m_entriesBox = nullptr;
    QList<QPushButton *> m_deleteButtons;
    bool m_busy = false;
};
