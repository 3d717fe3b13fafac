/*
 * Shows one invoice in full and offers to print it, open its PDF or close the screen. The
 * constructor builds the fixed frame, a title bar over a scroll area, and queues loadLive, which
 * fetches the invoice anew, stores it in m_invoice and calls rebuild. rebuild discards the scroll
 * area's content and puts in either a progress sign or a new page from buildBody; it also runs
 * when the general settings change. Nothing on the page is updated in place, so whoever changes
 * m_invoice or m_loading has to call rebuild afterwards.
 */
#include "screens/billing/invoice_detail_screen.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "core/utils/money_sums.h"
#include "core/utils/money_text.h"
#include "models/general_setting_model.h"
#include "models/service_model.h"
#include "models/tax_rate_model.h"
#include "platform/plugin_registry.h"
#include "platform/url_launcher.h"
#include "providers/general_setting_provider.h"
#include "providers/invoice_provider.h"
#include "records/common/record_ui.h"
#include "records/documents/document_actions.h"
#include "records/lists/status_badge.h"
#include "screens/billing/invoice_garage.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"
#include "ui/network_image_view.h"
#include "ui/providers.h"
#include "widgets/documents/pdf_generator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace {

// The widest the body gets; on a narrower screen it takes the width there is.
constexpr int detailColumnWidth = 900;

// A present value of a nested map as text; empty when the map, the key or the value is missing.
QString mapText(const std::optional<Json> &map, std::initializer_list<const char *> keys) {
    // The keys are tried in the order given and an empty value counts as missing. With
    // jobcard_number "" and job_no "J-7", the keys {"jobcard_number", "job_no"} give "J-7". A
    // value that is not an object gives an empty text, so callers need no check of their own.
    if (!map || !map->is_object())
        return {};
    for (const char *key : keys) {
        const Json *value = JsonReader::find(*map, {key});
        if (value && !JsonReader::text(*value).isEmpty())
            return JsonReader::text(*value);
    }
    return {};
}

// Chained with mapText, this sets an order of sources: the nested map first, then the invoice's
// own field, then a fixed text such as "N/A".
QString orElse(const QString &text, const QString &fallback) {
    return text.isEmpty() ? fallback : text;
}

// Each text of this screen goes through here, so all of them wrap and can be selected and copied
// with the mouse. The style may hold @names, which AppTheme::sheet resolves. A name is set only
// when one is given; charges() and the status colour find their labels by it.
QLabel *label(const QString &text, const QString &style, QWidget *parent, const char *name = "") {
    auto *shown = new QLabel(text, parent);
    if (*name)
        shown->setObjectName(QString::fromLatin1(name));
    shown->setStyleSheet(AppTheme::sheet(style));
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return shown;
}

QLabel *heading(const QString &text, QWidget *parent) {
    return label(text,
                 QStringLiteral("color: @appBarForeground; font-weight: 700; font-size: %1px;")
                     .arg(AppTheme::fontSubtitle),
                 parent);
}

QFrame *borderedBox(QWidget *parent) {
    auto *box = new QFrame(parent);
    box->setObjectName(QStringLiteral("detailBox"));
    // The border is bound to the object name because QLabel is a QFrame too: a rule for plain
    // QFrame would draw a border around every text in the box.
    box->setStyleSheet(AppTheme::sheet(
        "QFrame#detailBox { border: 1px solid @divider; border-radius: 6px; background: @white; }"
        " QFrame#detailBox QLabel { border: none; }"));
    return box;
}

// An icon and a text on one line; an empty text shows as one blank.
QWidget *infoRow(const char *icon, const QString &text, QWidget *parent) {
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(8);
    auto *glyph = new QLabel(row);
    glyph->setPixmap(AppIcon::icon(QString::fromLatin1(icon), AppTheme::mutedText, 18).pixmap(18));
    layout->addWidget(glyph, 0, Qt::AlignTop);
    // The blank stands in for a missing text so that the line is still laid out like its
    // neighbours.
    layout->addWidget(label(text.isEmpty() ? QStringLiteral(" ") : text,
                            QStringLiteral("color: @appBarForeground;"), row),
                      1);
    return row;
}

// A table of one header line and one value line.
QWidget *headedTable(const QStringList &heads, const QStringList &values, QWidget *parent) {
    auto *table = new QWidget(parent);
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(16);
    // The heads decide the number of columns. value() gives an empty text where the values run
    // out, so a shorter list leaves blank cells instead of reading past its end.
    for (int column = 0; column < heads.size(); ++column) {
        grid->addWidget(label(heads.at(column),
                              QStringLiteral("color: @appBarForeground; font-weight: 700;"), table),
                        0, column);
        grid->addWidget(label(values.value(column), QStringLiteral("color: @mutedText;"), table), 1,
                        column);
    }
    return table;
}

// Goes through the JSON reader's text form, so a number computed here is written like one read
// from a map.
QString shortestReal(double value) {
    return JsonReader::text(Json(value));
}

} // namespace

InvoiceDetailScreen::InvoiceDetailScreen(InvoiceModel invoice, QWidget *parent)
    : QWidget(parent)
    , m_invoice(std::move(invoice)) {
    setObjectName(QStringLiteral("invoiceDetailScreen"));
    // A plain QWidget subclass paints a style sheet's background only with this attribute; without
    // it the white set below would not appear.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(AppTheme::sheet("QWidget#invoiceDetailScreen { background: @white; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(20, 12, 12, 12);
    // The settings cannot be reached yet, so the title starts from the invoice alone; rebuild sets
    // it again with the settings once there are some.
    m_title = label(InvoiceGarage::name(&m_invoice, std::nullopt),
                    QStringLiteral("color: @appBarForeground; font-weight: 700; font-size: %1px;")
                        .arg(AppTheme::fontTitle),
                    this, "invoiceDetailTitle");
    bar->addWidget(m_title, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("invoiceDetailClose"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::appBarForeground, 22));
    close->setIconSize(QSize(22, 22));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, [this] { Navigator::popFrom(this); });
    bar->addWidget(close);
    layout->addLayout(bar);
    layout->addWidget(RecordUi::divider(this));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("invoiceDetailScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A white body, as a bill's: the page's grey must not show behind it.
    m_scroll->viewport()->setObjectName(QStringLiteral("invoiceDetailViewport"));
    m_scroll->setStyleSheet(AppTheme::sheet(
        "QWidget#invoiceDetailViewport, QWidget#invoiceDetailPage { background: @white; }"));
    layout->addWidget(m_scroll, 1);
    // Needs m_title and m_scroll, both made above.
    rebuild();
    // The holders are reached once the screen sits under the provider scope.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (ProviderRoot *root = Providers::of(this))
                connect(&root->read<GeneralSettingProvider>(), &ChangeNotifier::changed, this,
                        &InvoiceDetailScreen::rebuild);
            loadLive();
        },
        Qt::QueuedConnection);
}

// Only the height has a floor. While the progress sign is the whole content the natural height is
// small, and the screen would otherwise open low: a hint of 300 becomes 560, one of 700 stays 700.
QSize InvoiceDetailScreen::sizeHint() const {
    constexpr int preferredHeight = 560;
    const QSize hint = QWidget::sizeHint();
    return {hint.width(), std::max(hint.height(), preferredHeight)};
}

// Replaces the invoice handed to the constructor with the one the provider returns. If there is no
// provider scope or the provider returns none, the invoice at hand is kept and shown. The task is
// dropped by the caller and runs on by itself.
QCoro::Task<> InvoiceDetailScreen::loadLive() {
    try {
        QPointer<InvoiceDetailScreen> self(this);
        ProviderRoot *root = Providers::of(this);
        std::optional<InvoiceModel> loaded;
        if (root) {
            // Copied into the coroutine, so the id outlives the screen should that be deleted
            // during the wait.
            const QString id = m_invoice.id;
            loaded = co_await root->read<InvoiceProvider>().getInvoiceDetail(id);
        }
        // The screen may have been closed during the wait, so this comes before any member is
        // touched.
        if (!self)
            co_return;
        if (loaded)
            m_invoice = *loaded;
        // Has to be cleared before rebuild, which shows only the progress sign while it is set.
        m_loading = false;
        rebuild();
    } catch (const std::exception &) {
        // The holder answers every failure with none.
    }
}

// Serves both as the caption and as the key looked up in the customer's custom fields, so a change
// here changes which value is read.
QString InvoiceDetailScreen::secondCustomField() {
    return QStringLiteral("GST Number");
}

// Unlike mapText, this takes a value that is present but empty as it is and returns its text.
// "Data not available" is given only when the customer, its custom fields or the name itself is
// missing.
QString InvoiceDetailScreen::customField(const InvoiceModel &invoice, const QString &name) {
    const QString missing = QStringLiteral("Data not available");
    if (!invoice.customer || !invoice.customer->is_object())
        return missing;
    const Json *fields = JsonReader::find(*invoice.customer, {"custom_fields"});
    if (!fields || !fields->is_object())
        return missing;
    const Json *value = JsonReader::find(*fields, {JsonReader::toUtf8(name)});
    return value ? JsonReader::text(*value) : missing;
}

// Reads the charge rows back from the labels on screen, as caption and amount. The two lists are
// paired by position, which holds because chargeRow creates one label of each name per row. The
// grand total has another name and is not among them. While the progress sign shows, the list is
// empty.
QList<QPair<QString, QString>> InvoiceDetailScreen::charges() const {
    QList<QPair<QString, QString>> rows;
    const QList<QLabel *> labels = findChildren<QLabel *>(QStringLiteral("detailChargeLabel"));
    const QList<QLabel *> values = findChildren<QLabel *>(QStringLiteral("detailChargeValue"));
    for (int at = 0; at < qMin(labels.size(), values.size()); ++at)
        rows.append({labels.at(at)->text(), values.at(at)->text()});
    return rows;
}

// Builds the whole content again from m_invoice and the current settings. The scroll position is
// not kept.
void InvoiceDetailScreen::rebuild() {
    ProviderRoot *root = Providers::of(this);
    const std::optional<GeneralSettingModel> settings =
        root ? root->read<GeneralSettingProvider>().settings() : std::nullopt;
    m_title->setText(InvoiceGarage::name(&m_invoice, settings));
    // Taking the widget out removes it from the screen at once, so charges() cannot find the old
    // labels beside the new ones. It is deleted later, because a rebuild may be set off while one
    // of its widgets is still handling an event.
    QWidget *old = m_scroll->takeWidget();
    if (old)
        old->deleteLater();
    if (m_loading) {
        QWidget *progress = RecordUi::centredProgress(nullptr);
        progress->setObjectName(QStringLiteral("invoiceDetailProgress"));
        // The scroll area takes ownership of what it is given here and below, so neither widget
        // needs a parent when it is made.
        m_scroll->setWidget(progress);
        return;
    }
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("invoiceDetailPage"));
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(20, 24, 20, 24);
    QWidget *body = buildBody(page);
    body->setMaximumWidth(detailColumnWidth);
    centre->addWidget(body, 1);
    m_scroll->setWidget(page);
}

// Lays the page out from top to bottom: numbers, parties, service, notes, customer details,
// vehicle, charges and buttons. Sections without data are left out, except for the fixed ones,
// which show fallback texts. The helpers inside capture local variables by reference and are
// called only while this method runs; the button handlers outlive it and so capture just the
// screen.
QWidget *InvoiceDetailScreen::buildBody(QWidget *parent) {
    const InvoiceModel &inv = m_invoice;
    ProviderRoot *root = Providers::of(this);
    const std::optional<GeneralSettingModel> settings =
        root ? root->read<GeneralSettingProvider>().settings() : std::nullopt;
    const QString plain = QStringLiteral("color: @appBarForeground;");
    const QString muted = QStringLiteral("color: @mutedText;");
    // The sale amount that the charges start from. An invoice without a total of its own falls
    // back to its grand total: with totalAmount 0 and grandTotal 1180 the base is 1180.
    const double base = inv.totalAmount > 0 ? inv.totalAmount : inv.grandTotal;
    // To the paisa, so that the total less its discount is the net shown and each tax its rate
    // of that net.
    const MoneySums::Bill sums = MoneySums::bill(base, inv.discount, {});
    const double discount = MoneySums::rupees(sums.discount);
    const double net = MoneySums::rupees(sums.net);

    auto *body = new QWidget(parent);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // The numbers and status, in the right half; the left half stays empty.
    auto *header = new QHBoxLayout;
    header->addStretch(1);
    auto *numbers = new QGridLayout;
    numbers->setVerticalSpacing(12);
    numbers->setHorizontalSpacing(8);
    const auto headerRow = [&](const char *text, const QString &value, const char *name) {
        // Asked before anything is added, so the caption and its value share the next free row.
        const int row = numbers->rowCount();
        QLabel *caption = label(QString::fromUtf8(text), plain, body);
        caption->setMinimumWidth(80);
        numbers->addWidget(caption, row, 0);
        numbers->addWidget(label(value, muted, body, name), row, 1);
    };
    headerRow("Bill Number :", orElse(inv.jobNumber, QStringLiteral("N/A")), "detailBillNumber");
    headerRow("Invoice Number :", inv.invoiceNumber, "detailInvoiceNumber");
    headerRow("Date :", inv.date, "detailDate");
    headerRow("Status :", inv.paymentStatus, "detailStatus");
    // Replaces the muted style headerRow gave the label with the status's own colour, the one its
    // badge uses for text.
    if (auto *status = body->findChild<QLabel *>(QStringLiteral("detailStatus")))
        status->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;")
                                  .arg(StatusBadge::colorsFor(inv.paymentStatus).text.name()));
    headerRow("Sale Amount (₹) :", MoneyText::indian(base), "detailSaleAmount");
    auto *numbersBox = new QWidget(body);
    numbersBox->setLayout(numbers);
    header->addWidget(numbersBox, 1);
    column->addLayout(header);
    column->addWidget(RecordUi::divider(body));

    // Who pays whom.
    auto *parties = new QHBoxLayout;
    parties->setSpacing(24);
    auto *paymentTo = new QWidget(body);
    paymentTo->setObjectName(QStringLiteral("detailPaymentTo"));
    auto *toColumn = new QVBoxLayout(paymentTo);
    toColumn->setContentsMargins(0, 0, 0, 0);
    toColumn->addWidget(heading(QStringLiteral("Payment To"), paymentTo));
    // The address comes from the invoice and the general settings together, which is one reason
    // the page is rebuilt when the settings change.
    toColumn->addWidget(infoRow("map-pin", InvoiceGarage::address(&inv, settings), paymentTo));
    const QString garageTax = mapText(inv.garageDetails, {"tax_id"});
    if (!garageTax.isEmpty())
        toColumn->addWidget(infoRow("id-card", QStringLiteral("Tax ID: ") + garageTax, paymentTo));
    toColumn->addStretch(1);
    parties->addWidget(paymentTo, 1);
    auto *billTo = new QWidget(body);
    billTo->setObjectName(QStringLiteral("detailBillTo"));
    auto *billColumn = new QVBoxLayout(billTo);
    billColumn->setContentsMargins(0, 0, 0, 0);
    billColumn->addWidget(heading(QStringLiteral("Bill To"), billTo));
    // The customer map wins over the invoice's own customer fields, here and in the two lines
    // below. The tax number has no such second source, so its line is left out when the map has
    // none.
    billColumn->addWidget(
        infoRow("user", orElse(mapText(inv.customer, {"name"}), inv.customerName), billTo));
    billColumn->addWidget(
        infoRow("phone", orElse(mapText(inv.customer, {"mobile_no"}), inv.customerMobile), billTo));
    billColumn->addWidget(infoRow(
        "mail", orElse(mapText(inv.customer, {"email"}), inv.customerEmail.value_or(QString())),
        billTo));
    const QString customerTax = mapText(inv.customer, {"tax_id"});
    if (!customerTax.isEmpty())
        billColumn->addWidget(infoRow("id-card", QStringLiteral("Tax ID: ") + customerTax, billTo));
    billColumn->addStretch(1);
    parties->addWidget(billTo, 1);
    column->addLayout(parties);
    column->addWidget(RecordUi::divider(body));

    // The service.
    if (inv.serviceDetails) {
        const std::optional<Json> &service = inv.serviceDetails;
        QFrame *box = borderedBox(body);
        box->setProperty("detailPart", QStringLiteral("service"));
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        // Some values are looked up under two keys, since the map may use either. The job number
        // and the vehicle name fall back to the invoice's own fields, while a missing coupon,
        // plate or date leaves its cell empty.
        boxColumn->addWidget(
            headedTable({"Jobcard Number", "Coupon Number", "Vehicle Name", "Number Plate",
                         "In Date", "Out Date"},
                        {orElse(mapText(service, {"jobcard_number", "job_no"}), inv.jobNumber),
                         mapText(service, {"coupon_number", "coupon_no"}),
                         orElse(mapText(service, {"vehicle_name"}), inv.vehicleName),
                         mapText(service, {"number_plate"}), mapText(service, {"in_date"}),
                         mapText(service, {"out_date"})},
                        box));
        boxColumn->addWidget(RecordUi::divider(box));
        boxColumn->addWidget(headedTable(
            {"Assigned To", "Repair Category", "Service Type", "Details"},
            {mapText(service, {"assigned_to", "assign_to"}), mapText(service, {"repair_category"}),
             ServiceModel::typeWords(mapText(service, {"service_type"})),
             orElse(mapText(service, {"details"}), inv.details.value_or(QString()))},
            box));
        column->addWidget(box);
    }

    // Notes.
    const QList<Json> notes = inv.notes.value_or(QList<Json>());
    const QString details = inv.details.value_or(QString());
    // With notes there is one card for each and the details get no card here. Without notes the
    // details fill a single card. With neither, the heading is left out too.
    if (!notes.isEmpty() || !details.isEmpty()) {
        column->addWidget(heading(QStringLiteral("Notes"), body));
        const QString businessName = InvoiceGarage::name(nullptr, settings);
        // Named as the author where a note does not say who wrote it: the branch if the invoice
        // has one, otherwise the business.
        const QString writer = orElse(inv.branchName.value_or(QString()), businessName);
        const auto noteCard = [&](const QString &by, const QString &on, const QString &text,
                                  const QList<QString> &pictures) {
            QFrame *card = borderedBox(body);
            card->setProperty("detailPart", QStringLiteral("note"));
            auto *cardColumn = new QVBoxLayout(card);
            cardColumn->setContentsMargins(12, 10, 12, 10);
            cardColumn->addWidget(
                label(QStringLiteral("Notes By ") + by + QStringLiteral(" On ") + on,
                      QStringLiteral("color: @appBarForeground; font-weight: 700;"), card,
                      "detailNotes"));
            cardColumn->addWidget(label(text, plain, card, "detailNoteText"));
            // The row of pictures is added only when there are some, so a card without them gets
            // no empty line. Each picture has a fixed size, so the card's height does not depend
            // on when or whether an image arrives.
            if (!pictures.isEmpty()) {
                auto *thumbs = new QHBoxLayout;
                for (const QString &address : pictures) {
                    auto *picture = new NetworkImageView(card);
                    picture->setObjectName(QStringLiteral("detailNotePicture"));
                    picture->setFixedSize(100, 100);
                    picture->setSource(address);
                    thumbs->addWidget(picture);
                }
                thumbs->addStretch(1);
                cardColumn->addLayout(thumbs);
            }
            column->addWidget(card);
        };
        if (!notes.isEmpty()) {
            for (const Json &note : notes) {
                // Wrapped because mapText takes an optional map; wrapping it once avoids a copy of
                // the note for each of the lookups below.
                const std::optional<Json> map = note;
                QList<QString> pictures;
                if (const Json *attachments = JsonReader::find(note, {"attachments"});
                    attachments && attachments->is_array())
                    for (const Json &attachment : *attachments) {
                        // An attachment without an address is skipped and does not leave an empty
                        // frame among the pictures.
                        const QString address = mapText(attachment, {"attachment_url"});
                        if (!address.isEmpty())
                            pictures.append(address);
                    }
                noteCard(orElse(mapText(map, {"created_by"}), writer),
                         orElse(mapText(map, {"created_at"}), inv.date), mapText(map, {"notes"}),
                         pictures);
            }
        } else {
            noteCard(writer, inv.date, details, {});
        }
    }

    // The customer's other details.
    if (inv.customer && inv.customer->is_object() &&
        JsonReader::find(*inv.customer, {"custom_fields"})) {
        // Shown as soon as the customer has custom_fields at all. A field that is not in there
        // still gets its row, with the text customField gives for a missing value.
        column->addWidget(heading(QStringLiteral("Customer Other Details"), body));
        QFrame *box = borderedBox(body);
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(12, 8, 12, 8);
        // Each entry is the caption and the lookup key in one, so the spelling has to be that of
        // the customer's data.
        const QStringList fields{QStringLiteral("BT Customer"), secondCustomField()};
        for (int row = 0; row < fields.size(); ++row) {
            grid->addWidget(label(fields.at(row) + QStringLiteral(" :"),
                                  QStringLiteral("color: @appBarForeground; font-weight: 700;"),
                                  box),
                            row, 0);
            grid->addWidget(
                label(customField(inv, fields.at(row)), muted, box, "detailCustomField"), row, 1);
        }
        grid->setColumnStretch(1, 2);
        grid->setColumnStretch(0, 1);
        column->addWidget(box);
    }

    // The vehicle.
    if (inv.vehicle && inv.vehicle->is_object() && !inv.vehicle->empty()) {
        column->addWidget(heading(QStringLiteral("Vehicle Details"), body));
        QFrame *box = borderedBox(body);
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        const QString na = QStringLiteral("N/A");
        QWidget *table =
            headedTable({"Model", "Type", "Color", "Chasis No"},
                        {orElse(mapText(inv.vehicle, {"model_name"}), orElse(inv.vehicleName, na)),
                         orElse(mapText(inv.vehicle, {"vehicle_type"}), na),
                         orElse(mapText(inv.vehicle, {"color"}), na),
                         orElse(mapText(inv.vehicle, {"chassis_no"}), na)},
                        box);
        table->setObjectName(QStringLiteral("detailVehicle"));
        boxColumn->addWidget(table);
        column->addWidget(box);
    }

    // The charges, as the invoice holds them.
    auto *chargesHead = new QHBoxLayout;
    chargesHead->addWidget(heading(QStringLiteral("Description"), body), 2);
    QLabel *amountHead = heading(QStringLiteral("Amount (₹)"), body);
    amountHead->setAlignment(Qt::AlignRight);
    chargesHead->addWidget(amountHead, 1);
    column->addLayout(chargesHead);
    QFrame *charges = borderedBox(body);
    auto *chargeColumn = new QVBoxLayout(charges);
    chargeColumn->setContentsMargins(12, 4, 12, 0);
    chargeColumn->setSpacing(0);
    // Adds a row to the box, with a divider before it unless it is the first. The fixed object
    // names are what charges() looks for, so each row needs both labels, created together.
    const auto chargeRow = [&](const QString &text, double amount) {
        if (chargeColumn->count() > 0)
            chargeColumn->addWidget(RecordUi::divider(charges));
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 8, 0, 8);
        QLabel *caption = label(text, plain, charges, "detailChargeLabel");
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(caption, 2);
        QLabel *figure = label(MoneyText::indian(amount),
                               QStringLiteral("color: @appBarForeground; font-weight: 700;"),
                               charges, "detailChargeValue");
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(figure, 1);
        chargeColumn->addLayout(row);
    };
    // The order is that of the calculation: base, discount, net, taxes, payment, amount due. With
    // a base of 1000.00 and a discount of 100.00, the Total row reads 900.00.
    chargeRow(QStringLiteral("Fixed Service Charge (₹):"), base);
    chargeRow(QStringLiteral("Total Service Amount (₹) :"), base);
    chargeRow(QStringLiteral("Discount (") + shortestReal(inv.discount) + QStringLiteral("%) :"),
              discount);
    chargeRow(QStringLiteral("Total (₹) :"), net);
    // One row for each tax the invoice lists, and none when it has no list. A tax without a name
    // is called "Tax" and one without a rate is given "0", so the row still has a full caption.
    for (const Json &tax : inv.taxes.value_or(QList<Json>())) {
        const std::optional<Json> map = tax;
        const Json *percent = JsonReader::find(tax, {"tax_percent"});
        chargeRow(
            TaxRateModel::choiceText(orElse(mapText(map, {"tax_name"}), QStringLiteral("Tax")),
                                     percent ? JsonReader::text(*percent) : QStringLiteral("0")) +
                QStringLiteral(" :"),
            inv.taxRowAmount(tax));
    }
    chargeRow(QStringLiteral("Adjustment Amount(Paid Amount) (₹) :"), inv.paidAmount);
    // A canceled invoice owes nothing more: it takes no payment.
    if (!inv.isCanceled())
        chargeRow(QStringLiteral("Due Amount (₹) :"), inv.dueAmount());
    auto *grand = new QFrame(charges);
    grand->setObjectName(QStringLiteral("detailGrandBar"));
    grand->setStyleSheet(AppTheme::sheet("QFrame#detailGrandBar { background: @billingOrange;"
                                         " border-bottom-left-radius: 6px;"
                                         " border-bottom-right-radius: 6px; }"));
    auto *grandRow = new QHBoxLayout(grand);
    grandRow->setContentsMargins(12, 10, 12, 10);
    QLabel *grandCaption = label(QStringLiteral("Grand Total( ₹ ):"),
                                 QStringLiteral("color: @white; font-weight: 700;"), grand);
    grandCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grandRow->addWidget(grandCaption, 2);
    // Taken from the invoice as stored, not added up from the rows above.
    QLabel *grandFigure = label(MoneyText::indian(inv.grandTotal),
                                QStringLiteral("color: @white; font-weight: 700; font-size: %1px;")
                                    .arg(AppTheme::fontTitle),
                                grand, "detailGrandTotal");
    grandFigure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grandRow->addWidget(grandFigure, 1);
    chargeColumn->addWidget(grand);
    chargeColumn->setContentsMargins(12, 4, 0, 0);
    column->addWidget(charges);

    // Print, PDF and Close.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    // Makes a button and adds it to the row at once, so the order of the calls is the order on
    // screen. It is returned so that the caller can connect it.
    const auto orangeIcon = [&](const char *icon, const char *tip, const char *name) {
        auto *button = new QToolButton(body);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(QString::fromLatin1(tip));
        button->setIcon(AppIcon::icon(QString::fromLatin1(icon), AppTheme::white, 22));
        button->setIconSize(QSize(22, 22));
        button->setFixedSize(48, 48);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(AppTheme::sheet(
            "QToolButton { background: @billingOrange; border: none; border-radius: 4px; }"));
        buttons->addWidget(button);
        return button;
    };
    QToolButton *print = orangeIcon("printer", "Print Invoice", "invoiceDetailPrint");
    connect(print, &QToolButton::clicked, this, [this] {
        DocumentActions::HandoutTexts texts{DocumentActions::printFailedText, QString(),
                                            QStringLiteral("InvoiceDetailScreen.print error:")};
        DocumentIssuer::handOut(
            this, DocumentActions::Handout::Print,
            [shown = m_invoice](const DocumentIssuer &issuer) {
                return PdfGenerator::generateInvoicePdf(shown, issuer);
            },
            m_invoice.invoiceNumber, std::move(texts), m_invoice.garageDetails);
    });
    // The button appears only for an address that parses strictly, names a host and uses http or
    // https. A relative path, an empty text or a file address gives no button. The scheme is
    // compared in lower case.
    const QUrl pdf(inv.pdfUrl.value_or(QString()), QUrl::StrictMode);
    const QString scheme = pdf.scheme().toLower();
    if (pdf.isValid() && !pdf.host().isEmpty() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        QToolButton *open = orangeIcon("file-text", "Open PDF", "invoiceDetailPdf");
        connect(open, &QToolButton::clicked, this, [this] { openPdf(); });
    }
    auto *closeButton = new QPushButton(QStringLiteral("Close"), body);
    closeButton->setObjectName(QStringLiteral("invoiceDetailCloseButton"));
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setStyleSheet(AppTheme::sheet(
        "QPushButton { color: @billingOrange; background: transparent; border: none;"
        " font-weight: 600; padding: 8px 12px; }"));
    connect(closeButton, &QPushButton::clicked, this, [this] { Navigator::popFrom(this); });
    buttons->addWidget(closeButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // Leaves room under the buttons at the end of the scrolled page; the stretch after it takes up
    // spare height, so that the sections stay together at the top.
    column->addSpacing(48);
    column->addStretch(1);
    return body;
}

// Hands the address to the platform's launcher and reports a refusal on the screen. The address is
// read again from m_invoice; it is the one buildBody checked, because loadLive rebuilds the page
// whenever it replaces the invoice.
QCoro::Task<> InvoiceDetailScreen::openPdf() {
    try {
        const QUrl url(m_invoice.pdfUrl.value_or(QString()), QUrl::StrictMode);
        QPointer<InvoiceDetailScreen> self(this);
        UrlLauncher &launcher = PluginRegistry::instance().urlLauncher();
        const bool opened = co_await launcher.launch(url);
        // The launcher may answer after the screen was closed; there is then no place left to show
        // the failure.
        if (!opened && self)
            RecordUi::showFailure(self, QStringLiteral("Could not open the invoice PDF"));
    } catch (const std::exception &) {
        // A launcher that fails says so by its answer.
    }
}
