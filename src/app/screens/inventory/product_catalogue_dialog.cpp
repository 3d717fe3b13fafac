/*
 * Lets the user see, add to and delete from one of the product metadata lists. A ProductCatalogue
 * value carries the words, the reader that picks the entries out of the metadata and the two
 * provider calls, so one dialog serves manufacturers, units and colours. The provider is looked up
 * on first need, and its changed signal rebuilds the rows. Adding and deleting both go through
 * save(), which ties the busy state to the running write; they do not edit the rows themselves.
 */
#include "screens/inventory/product_catalogue_dialog.h"

#include "core/app_theme.h"
#include "models/product_model.h"
#include "providers/inventory_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_save.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/overlay_host.h"
#include "ui/providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {

// Turns any metadata list into pairs of id and text, with the member pointer choosing the text
// field. Ids become strings, 7 giving "7", which is the form deleteEntry() passes on. Order and
// duplicates stay as they are in the source.
template <class Item>
QList<QPair<QString, QString>> catalogueEntriesOf(const QList<Item> &items, QString Item::*text) {
    QList<QPair<QString, QString>> entries;
    entries.reserve(items.size());
    for (const Item &item : items)
        entries.append({QString::number(item.id), item.*text});
    return entries;
}

} // namespace

ProductCatalogue ProductCatalogue::manufacturers() {
    return {QStringLiteral("Manufacturer Names"),
            QStringLiteral("Manufacturer"),
            QStringLiteral("manufacturer"),
            [](const ProductMetadataModel &m) {
                // The manufacturer names are read from productTypes, through its type field; the
                // metadata member has a different name from the catalogue.
                return catalogueEntriesOf(m.productTypes, &MetadataTypeItem::type);
            },
            &InventoryProvider::addManufacturer,
            &InventoryProvider::deleteManufacturer};
}

// The values are given by position: title, item label, lower-case noun, reader, add, delete. The
// last two are both called with the provider and one string, so take care to keep their order.
ProductCatalogue ProductCatalogue::units() {
    return {QStringLiteral("Units of Measurement"),
            QStringLiteral("Unit"),
            QStringLiteral("unit"),
            [](const ProductMetadataModel &m) {
                return catalogueEntriesOf(m.units, &MetadataUnitItem::name);
            },
            &InventoryProvider::addUnit,
            &InventoryProvider::deleteUnit};
}

// The title and item label end up in longer texts: here the heading reads "Manage Colors" and the
// input "New Color Name".
ProductCatalogue ProductCatalogue::colors() {
    return {QStringLiteral("Colors"),
            QStringLiteral("Color Name"),
            QStringLiteral("color"),
            [](const ProductMetadataModel &m) {
                return catalogueEntriesOf(m.colors, &MetadataColorItem::color);
            },
            &InventoryProvider::addColor,
            &InventoryProvider::deleteColor};
}

ProductCatalogueDialog::ProductCatalogueDialog(ProductCatalogue catalogue, QWidget *parent)
    : QWidget(parent)
    , m_catalogue(std::move(catalogue)) {
    setObjectName(QStringLiteral("productCatalogueDialog"));
    setFixedWidth(448);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(14);

    auto *top = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Manage ") + m_catalogue.title, this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setFont(AppTheme::pixelFont(title->font(), AppTheme::fontTitle, QFont::Bold));
    top->addWidget(title, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("dialogClose"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::mutedText, 20));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, [this] { OverlayHost::close(this); });
    top->addWidget(close);
    column->addLayout(top);

    auto *entryRow = new QHBoxLayout;
    entryRow->setSpacing(10);
    m_field = new AppTextField(QStringLiteral("New ") + m_catalogue.itemLabel, this);
    m_field->setObjectName(QStringLiteral("catalogueEntryField"));
    entryRow->addWidget(m_field, 1);
    m_add = new BusyButton(QStringLiteral("Add"), this);
    m_add->setObjectName(QStringLiteral("catalogueAddButton"));
    m_add->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(m_add, AppTheme::ButtonStyle::Primary);
    connect(m_add, &QPushButton::clicked, this, [this] { addEntry(); });
    // Return in the field does not pass through the button, so its busy look cannot hold this path
    // back; addEntry() checks m_busy itself.
    connect(m_field, &AppTextField::returnPressed, this, [this] { addEntry(); });
    entryRow->addWidget(m_add, 0, Qt::AlignBottom);
    column->addLayout(entryRow);
    column->addWidget(RecordUi::divider(this));

    // The entries scroll once there are more than a window's worth.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("catalogueEntries"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMaximumHeight(320);
    m_entriesBox = new QWidget(scroll);
    m_entries = new QVBoxLayout(m_entriesBox);
    m_entries->setContentsMargins(0, 0, 0, 0);
    m_entries->setSpacing(2);
    scroll->setWidget(m_entriesBox);
    column->addWidget(scroll);
    // No provider has been looked up yet, so this shows the empty text until showEvent() fills the
    // list.
    rebuildEntries();
}

// Looks the provider up once and keeps it. The signal is connected in the same branch, so repeated
// calls do not connect it twice. Gives null while no provider root is found for the dialog, and
// callers must check for that.
InventoryProvider *ProductCatalogueDialog::inventory() {
    if (!m_inventory)
        if (ProviderRoot *root = Providers::of(this)) {
            m_inventory = &root->read<InventoryProvider>();
            connect(m_inventory, &ChangeNotifier::changed, this,
                    &ProductCatalogueDialog::rebuildEntries);
        }
    return m_inventory;
}

void ProductCatalogueDialog::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // m_inventory has to be tested first, because inventory() sets it. Once the provider is known,
    // showing the dialog again does not rebuild from here; the changed signal does that.
    if (!m_inventory && inventory())
        rebuildEntries();
}

void ProductCatalogueDialog::rebuildEntries() {
    // The old rows go out of sight now and are freed later (a click on one of them may be what
    // led here); the new ones show at once, so the list never shows both or neither.
    while (QLayoutItem *item = m_entries->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the layout item over to the caller, and deleting it does not delete the
        // widget it held.
        delete item;
    }
    // The old buttons are about to be freed, so they must leave this list now or setBusy() would
    // later reach into deleted widgets.
    m_deleteButtons.clear();
    QList<QPair<QString, QString>> entries;
    if (m_inventory && m_inventory->metadata())
        entries = m_catalogue.entries(*m_inventory->metadata());
    // One text covers three cases: no provider yet, no metadata loaded, and a list that is really
    // empty.
    if (entries.isEmpty()) {
        auto *empty = new QLabel(QStringLiteral("No items found"), m_entriesBox);
        empty->setObjectName(QStringLiteral("catalogueEmpty"));
        empty->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
        m_entries->addWidget(empty);
        empty->show();
    }
    for (const auto &[id, text] : std::as_const(entries)) {
        auto *line = new QWidget(m_entriesBox);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(4, 2, 0, 2);
        auto *label = new QLabel(text, line);
        label->setObjectName(QStringLiteral("catalogueEntry"));
        label->setTextFormat(Qt::PlainText);
        row->addWidget(label, 1);
        auto *remove = new QPushButton(line);
        remove->setObjectName(QStringLiteral("catalogueDeleteButton"));
        remove->setToolTip(QStringLiteral("Delete"));
        remove->setIcon(AppIcon::icon(QStringLiteral("trash-2"), AppTheme::error, 18));
        remove->setCursor(Qt::PointingHandCursor);
        // The provider may signal a change while a write is still running; rows built then must
        // start disabled like the ones they replace.
        remove->setEnabled(!m_busy);
        AppTheme::setButtonStyle(remove, AppTheme::ButtonStyle::Icon);
        // The init capture copies the id into the handler, since the entries list is gone when
        // this method returns.
        connect(remove, &QPushButton::clicked, this, [this, id = id] { deleteEntry(id); });
        m_deleteButtons.append(remove);
        row->addWidget(remove);
        m_entries->addWidget(line);
        line->show();
    }
}

// The flag guards the handlers and any rows built later; the loop covers the rows that exist now.
void ProductCatalogueDialog::setBusy(bool busy) {
    m_busy = busy;
    m_add->setBusy(busy);
    for (QPushButton *button : std::as_const(m_deleteButtons))
        button->setEnabled(!busy);
}

// Blank input, a running write and a missing provider all end here silently. The field keeps its
// text until the entry is added, so a failed attempt can be repeated without typing again.
QCoro::Task<> ProductCatalogueDialog::addEntry() {
    const QString text = m_field->text().trimmed();
    InventoryProvider *holder = inventory();
    if (text.isEmpty() || m_busy || !holder)
        co_return;
    // The dialog's own words whatever the server said; an entry added clears the field.
    RecordFormSave::Texts texts(QString(), QStringLiteral("Failed to add"), true);
    // Guarded because the dialog, and the field with it, may be gone when the write finishes.
    texts.announce = [field = QPointer<AppTextField>(m_field)](QWidget *) {
        if (field)
            field->clear();
    };
    // A QCoro task starts when it is called, so the write is under way before save() is entered;
    // the checks above have to come first.
    co_await save(m_catalogue.add(*holder, text), std::move(texts));
}

// The id is taken by value because a rebuild during the wait frees the row, and with it the
// handler that held the id.
QCoro::Task<> ProductCatalogueDialog::deleteEntry(QString id) {
    InventoryProvider *holder = inventory();
    if (m_busy || !holder)
        co_return;
    RecordFormSave::Texts texts(QString(), QStringLiteral("Failed to delete"), true);
    texts.announce = [](QWidget *) {}; // the row leaves the list
    co_await save(m_catalogue.remove(*holder, id), std::move(texts));
}

QCoro::Task<> ProductCatalogueDialog::save(QCoro::Task<WriteOutcome> write,
                                           RecordFormSave::Texts texts) {
    // The write can outlast the dialog, so the callback checks that it still exists. As a local of
    // this coroutine, the callback itself lives until the awaited save is done.
    const std::function<void(bool)> busy = [self =
                                                QPointer<ProductCatalogueDialog>(this)](bool on) {
        if (self)
            self->setBusy(on);
    };
    QCoro::Task<bool> saving =
        RecordFormSave::runInPlace(this, busy, std::move(write), std::move(texts));
    co_await std::move(saving);
}

void ProductCatalogueDialog::open(QWidget *context, ProductCatalogue catalogue) {
    DialogOptions options;
    // A click beside the dialog does not close it, so a half-typed entry is not lost that way.
    options.barrierDismissible = false;
    options.cornerRadius = 16;
    showAppDialog(
        context,
        [catalogue = std::move(catalogue)](QWidget *parent) -> QWidget * {
            return new ProductCatalogueDialog(catalogue, parent);
        },
        options);
}
