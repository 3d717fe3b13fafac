/*
 * Builds the parts of a read-only supplier panel as free functions and joins them in a
 * RecordDetailKind that RecordDetailPanel works from. The record given by the caller serves twice:
 * its id is what gets loaded, and it is the answer when the load brings nothing. Header and tabs
 * are functions of a SupplierModel, so they can be built for the given record and for the loaded
 * one alike. Nothing here writes back to the provider or the record.
 */
#include "screens/inventory/supplier_detail_screen.h"

#include "core/app_theme.h"
#include "providers/inventory_provider.h"
#include "records/common/record_ui.h"
#include "screens/inventory/inventory_note_list.h"
#include "ui/app_icon.h"
#include "ui/network_image_view.h"
#include "ui/providers.h"
#include "ui/side_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Tests for an empty string and does not trim, so a value made of blanks is shown as it is.
QString notAdded(const QString &value) {
    return value.isEmpty() ? QStringLiteral("Not Added") : value;
}

// The signature is the one kind.header asks for; the panel argument is not needed here. The band
// is created without a parent, so whoever calls this has to take it over.
QWidget *supplierHeader(const SupplierModel &s, RecordDetailPanel *) {
    auto *band = new QWidget;
    band->setObjectName(QStringLiteral("supplierDetailHeader"));
    band->setAttribute(Qt::WA_StyledBackground);
    // The rule names the band by its object name, so the background is not passed down to the
    // labels and the frame inside it. Renaming the object means changing the selector too.
    band->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QWidget#supplierDetailHeader { background: @headerBand; }")));
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(20, 18, 20, 18);
    row->setSpacing(16);
    auto *frame = new QWidget(band);
    frame->setObjectName(QStringLiteral("supplierDetailFrame"));
    frame->setFixedSize(80, 80);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QWidget#supplierDetailFrame { background: @white; border-radius: 10px; }")));
    auto *frameLayout = new QVBoxLayout(frame);
    // 4 pixels at each side of the 80-pixel frame leave 72 by 72 for the picture or the icon, with
    // the white frame as a border around it.
    frameLayout->setContentsMargins(4, 4, 4, 4);
    // A missing image becomes an empty string, so both end in the icon branch below.
    const QString image = s.image.value_or(QString()).trimmed();
    // The test is on the first four letters, in lower case: a stored path such as uploads/a.png
    // does not pass and gets the icon, as there is no address to load it from.
    if (image.startsWith(QLatin1String("http"))) {
        auto *picture = new NetworkImageView(frame);
        picture->setObjectName(QStringLiteral("supplierDetailPicture"));
        picture->setCornerRadius(8);
        picture->setPlaceholderIcon(QStringLiteral("users"));
        picture->setSource(image);
        frameLayout->addWidget(picture);
    } else {
        auto *tile = new QLabel(frame);
        tile->setObjectName(QStringLiteral("supplierDetailIcon"));
        tile->setAlignment(Qt::AlignCenter);
        tile->setAttribute(Qt::WA_StyledBackground);
        tile->setStyleSheet(AppTheme::sheet(QStringLiteral(
            "QLabel#supplierDetailIcon { background: @primary; border-radius: 8px; }")));
        tile->setPixmap(AppIcon::pixmap(QStringLiteral("users"), AppTheme::white, 32));
        frameLayout->addWidget(tile);
    }
    row->addWidget(frame, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    // The company name takes the heading when no contact person is held. It still has its own line
    // in the GENERAL tab.
    auto *name = new QLabel(s.contactPerson.isEmpty() ? s.companyName : s.contactPerson, band);
    name->setObjectName(QStringLiteral("supplierDetailName"));
    // Left to itself, QLabel would read a name that looks like markup as rich text; plain text
    // shows it letter for letter.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    name->setFont(AppTheme::pixelFont(name->font(), AppTheme::vehicleHeaderTitlePx, QFont::Bold));
    name->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @white;")));
    column->addWidget(name);
    // The two contacts side by side, or one above the other when the panel is narrow.
    auto *contacts = new QGridLayout;
    contacts->setHorizontalSpacing(18);
    contacts->setVerticalSpacing(6);
    contacts->addWidget(RecordUi::iconText(QStringLiteral("phone"), s.mobile, AppTheme::white, band,
                                           QStringLiteral("supplierDetailMobile")),
                        0, 0, Qt::AlignLeft);
    contacts->addWidget(RecordUi::iconText(QStringLiteral("mail"),
                                           s.email.isEmpty() ? QStringLiteral("No Email") : s.email,
                                           AppTheme::white, band,
                                           QStringLiteral("supplierDetailEmail")),
                        0, 1, Qt::AlignLeft);
    // Column 2 holds nothing and takes the spare width, which keeps the two contacts together at
    // the left.
    contacts->setColumnStretch(2, 1);
    column->addLayout(contacts);
    column->addWidget(
        RecordUi::iconText(QStringLiteral("map-pin"),
                           s.city.isEmpty() ? QStringLiteral("Location Not Added") : s.city,
                           AppTheme::white, band, QStringLiteral("supplierDetailCity")),
        0, Qt::AlignLeft);
    row->addLayout(column, 1);
    return band;
}

// Takes the raw value and puts in "Not Added" itself, so callers need not test for empty ones. The
// key makes the object name: "email" gives supplierInfo_email.
QWidget *supplierValue(const QString &label, const QString &value, const QString &key,
                       QWidget *parent) {
    QWidget *box = RecordUi::stackedValue(label, notAdded(value), parent);
    // The value line, named for tests: the last label of the block.
    const QList<QLabel *> labels = box->findChildren<QLabel *>();
    // This relies on stackedValue() creating the caption before the value. If that order changed,
    // the name would land on the caption.
    if (!labels.isEmpty())
        labels.last()->setObjectName(QStringLiteral("supplierInfo_") + key);
    return box;
}

// Returns a card with its heading in place, to which the caller adds the values. Its layout must
// stay a QVBoxLayout, because supplierGeneral() casts it back to one.
QWidget *supplierBox(const QString &title, QWidget *parent) {
    QWidget *box = RecordUi::flatCard(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(8);
    auto *heading = new QLabel(title, box);
    heading->setFont(AppTheme::pixelFont(heading->font(), AppTheme::cardTitlePx, QFont::Bold));
    column->addWidget(heading);
    return box;
}

// The first row holds two values of equal width, the second two boxes of equal width. The widgets
// are parented to page.page, the scrolled content, while the scroll area around it is what gets
// returned as the tab.
QWidget *supplierGeneral(const SupplierModel &s) {
    RecordUi::ScrollingColumn page = RecordUi::scrollingColumn(AppTheme::sidePanelMargin, 16);
    auto *pair = new QHBoxLayout;
    pair->setSpacing(16);
    pair->addWidget(
        supplierValue(QStringLiteral("Email"), s.email, QStringLiteral("email"), page.page), 1);
    pair->addWidget(supplierValue(QStringLiteral("Company Name"), s.companyName,
                                  QStringLiteral("company"), page.page),
                    1);
    page.column->addLayout(pair);

    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(16);
    QWidget *more = supplierBox(QStringLiteral("More Info."), page.page);
    // The cast is unchecked and holds because supplierBox() sets this very layout.
    auto *moreColumn = static_cast<QVBoxLayout *>(more->layout());
    // The products are optional in the model; a missing value becomes an empty string and so reads
    // "Not Added".
    moreColumn->addWidget(supplierValue(QStringLiteral("Product Name"),
                                        s.productsSupplied.value_or(QString()),
                                        QStringLiteral("products"), more));
    moreColumn->addWidget(supplierValue(QStringLiteral("Landline No."), s.landline,
                                        QStringLiteral("landline"), more));
    // The boxes share a row and so a height. The stretch keeps this one's values at the top when
    // the address box is taller.
    moreColumn->addStretch(1);
    boxes->addWidget(more, 1);
    QWidget *address = supplierBox(QStringLiteral("Address Details"), page.page);
    auto *addressColumn = static_cast<QVBoxLayout *>(address->layout());
    auto *countryState = new QHBoxLayout;
    countryState->addWidget(
        supplierValue(QStringLiteral("Country"), s.country, QStringLiteral("country"), address), 1);
    countryState->addWidget(
        supplierValue(QStringLiteral("State"), s.state, QStringLiteral("state"), address), 1);
    addressColumn->addLayout(countryState);
    addressColumn->addWidget(
        supplierValue(QStringLiteral("Town/City"), s.city, QStringLiteral("city"), address));
    addressColumn->addStretch(1);
    boxes->addWidget(address, 1);
    page.column->addLayout(boxes);
    // Keeps the content at the top when the panel is higher than it needs.
    page.column->addStretch(1);
    return page.scroll;
}

// Sets out how the notes look and leaves building them to InventoryNoteList, which gets the list
// as the record holds it, empty or not.
QWidget *supplierNotes(const SupplierModel &s) {
    RecordUi::ScrollingColumn page = RecordUi::scrollingColumn(AppTheme::sidePanelMargin, 12);
    page.column->addWidget(RecordUi::divider(page.page));
    InventoryNoteList::Look look;
    look.emptyText =
        QStringLiteral("No notes found. You can add notes while creating/editing supplier.");
    look.bar = AppTheme::primary;
    look.barHeight = 40;
    look.spacing = 32;
    look.rules = true;
    look.attachments = true;
    page.column->addWidget(InventoryNoteList::blocks(s.notes, look, page.page));
    page.column->addStretch(1);
    return page.scroll;
}

// The supplier comes by reference but is copied into the load function, as loading happens after
// this call has returned.
RecordDetailKind<SupplierModel> supplierDetailKind(const SupplierModel &given) {
    RecordDetailKind<SupplierModel> kind;
    kind.look.objectName = QStringLiteral("supplierDetailScreen");
    kind.look.loadWhenPlaced = true;
    kind.look.background = RecordDetailLook::Background::White;
    // The id is a parameter and so lives in the coroutine, but the given supplier lives in the
    // lambda object and is read again after the wait. The kind must therefore stay alive until a
    // running load has ended.
    kind.load = [given](QString id, QWidget *panel) -> QCoro::Task<std::optional<SupplierModel>> {
        ProviderRoot *root = Providers::of(panel);
        // Without providers there is nothing to load from, and the panel shows the record it was
        // given.
        if (!root)
            co_return given;
        std::optional<SupplierModel> loaded =
            co_await root->read<InventoryProvider>().fetchSupplierDetail(std::move(id));
        // An empty result is replaced here, so the panel gets a supplier whether or not the server
        // sent one.
        co_return loaded ? loaded : std::optional<SupplierModel>(given);
    };
    // Ignores the record and the id, so the title reads the same before and after the load.
    kind.title = [](const SupplierModel &, const QString &) {
        return QStringLiteral("Supplier Details");
    };
    kind.header = supplierHeader;
    kind.bodyName = QStringLiteral("supplierDetailBody");
    kind.tabsName = QStringLiteral("supplierTabs");
    // Each tab's builder holds its own copy of the supplier, so a tab can be built later than this
    // call, for instance when it is first opened.
    kind.tabs = [](const SupplierModel &s, RecordDetailPanel *) {
        return QList<DetailTab>{{QStringLiteral("GENERAL"), [s] { return supplierGeneral(s); }},
                                {QStringLiteral("NOTES"), [s] { return supplierNotes(s); }}};
    };
    return kind;
}

} // namespace

// The supplier is read twice, for the kind and for the id. Moving it into one of them could leave
// the other with an emptied record, as the order in which arguments are evaluated is not fixed.
SupplierDetailScreen::SupplierDetailScreen(SupplierModel supplier, QWidget *parent)
    : RecordDetailPanel(supplierDetailKind(supplier), supplier.id,
                        QStringLiteral("Supplier Details"), parent) {}

void SupplierDetailScreen::show(QWidget *context, const SupplierModel &supplier) {
    SidePanelOptions options = RecordUi::panelOptions();
    // A window of 1000 pixels gives 600, one of 700 gives 595. The cast drops fractions: 750 gives
    // 637 and not 637.5.
    options.width = [](int windowWidth) {
        return windowWidth > 800 ? 600 : int(windowWidth * 0.85);
    };
    // The panel is made under the parent that showSidePanel() provides, from a copy of the
    // supplier, so the caller's reference may end right after this call.
    showSidePanel(
        context,
        [supplier](QWidget *parent) -> QWidget * {
            return new SupplierDetailScreen(supplier, parent);
        },
        std::move(options));
}
