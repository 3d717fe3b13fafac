/*
 * Turns one loaded service detail into the widgets of a read-only panel. The constructor hands
 * detailKind() to RecordDetailPanel, and that description carries the loader, the header builder
 * and the two tab builders. The loader fetches the detail by id through ServiceProvider, and the
 * builders read it by const reference without changing it. Optional parts such as phone, damage
 * markers or observation charges add no widgets when they are empty. A click on a note's
 * attachment leaves this flow and runs openAttachment() as a coroutine of its own.
 */
#include "screens/services/service_detail_panel.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "platform/plugin_registry.h"
#include "platform/url_launcher.h"
#include "providers/service_provider.h"
#include "records/common/record_ui.h"
#include "screens/services/service_charge_lines.h"
#include "ui/app_icon.h"
#include "ui/network_image_view.h"
#include "ui/providers.h"
#include "ui/record_table_model.h"
#include "ui/record_table_view.h"
#include "widgets/damage_diagram.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Derives a value label's object name from its caption: spaces become underscores, dots and
// hyphens vanish. "Pre-Inspection Checklist" gives "info_PreInspection_Checklist". Changing a
// caption therefore changes the name that tests look up.
QString serviceInfoName(const QString &label) {
    QString key = label;
    key.replace(QLatin1Char(' '), QLatin1Char('_'));
    key.remove(QLatin1Char('.'));
    key.remove(QLatin1Char('-'));
    return QStringLiteral("info_") + key;
}

// The first present (non-null) key of an optional map as text; empty when none.
QString serviceMapText(const std::optional<Json> &map, JsonReader::Keys keys) {
    // The map comes from the payload and may be absent or of another JSON type; both read as empty
    // text, so callers can test isEmpty() alone.
    if (!map || !map->is_object())
        return {};
    const Json *value = JsonReader::find(*map, keys);
    return value ? JsonReader::text(*value) : QString();
}

// The size is set in pixels on the label's own font, so the family it starts with is kept.
// Wrapping lets long names and values grow downwards instead of widening the panel.
QLabel *serviceBoldLabel(const QString &text, int pixels, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QWidget *serviceLabelOverValue(const QString &label, const QString &value, QWidget *parent) {
    return DetailTab::labelOverValue(label, value, parent);
}

// Builds the coloured band from left to right: avatar, customer facts, bars. The facts take the
// spare width through their stretch of 1. The band is made without a parent, so the caller has to
// take it over. The panel argument is unused and stands there to fit the header slot in
// detailKind().
QWidget *serviceHeader(const ServiceDetailDataModel &detail, RecordDetailPanel *) {
    auto *band = new QFrame;
    band->setObjectName(QStringLiteral("serviceHeader"));
    // Selecting by object name keeps the background to this frame; the second rule turns the
    // labels inside it white, which the contact texts and the title rely on to be readable on the
    // band.
    band->setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QFrame#serviceHeader { background: @headerBand; } QFrame#serviceHeader QLabel {"
        " color: @white; }")));
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(16);

    auto *avatar = new QLabel(band);
    avatar->setFixedSize(100, 100);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setPixmap(AppIcon::pixmap(QStringLiteral("user"), AppTheme::mutedIcon, 56));
    avatar->setStyleSheet(
        AppTheme::sheet(QStringLiteral("background: @white; border-radius: 8px;")));
    row->addWidget(avatar, 0, Qt::AlignTop);

    auto *facts = new QVBoxLayout;
    facts->setSpacing(8);
    // The full name, as the lists show it; the record's own where the customer names none.
    QString name = detail.customer && detail.customer->is_object()
                       ? ServiceModel::customerFullName(*detail.customer)
                       : QString();
    if (name.isEmpty())
        name = detail.service.customerName;
    QLabel *title = serviceBoldLabel(name, AppTheme::vehicleHeaderTitlePx, band);
    title->setObjectName(QStringLiteral("serviceCustomerName"));
    facts->addWidget(title);
    auto *contact = new QHBoxLayout;
    contact->setSpacing(16);
    const QString phone = serviceMapText(detail.customer, {"mobile_no"});
    const QString email = serviceMapText(detail.customer, {"email"});
    // A missing phone or email adds no widget, so no lone icon is left standing; the stretch after
    // them keeps whatever is there to the left.
    if (!phone.isEmpty())
        contact->addWidget(RecordUi::iconText(QStringLiteral("phone"), phone, AppTheme::white, band,
                                              QStringLiteral("serviceCustomerPhone")));
    if (!email.isEmpty())
        contact->addWidget(RecordUi::iconText(QStringLiteral("mail"), email, AppTheme::white, band,
                                              QStringLiteral("serviceCustomerEmail")));
    contact->addStretch(1);
    facts->addLayout(contact);
    // The keys are tried in order, so "full_address" wins over "address" when both are present.
    const QString address = serviceMapText(detail.customer, {"full_address", "address"});
    if (!address.isEmpty()) {
        auto *line = new QHBoxLayout;
        line->addWidget(RecordUi::iconText(QStringLiteral("map-pin"), address, AppTheme::white,
                                           band, QStringLiteral("serviceCustomerAddress")));
        line->addStretch(1);
        facts->addLayout(line);
    }
    // Takes up the spare height below the facts, so they stay level with the top of the avatar.
    facts->addStretch(1);
    row->addLayout(facts, 1);

    // A decoration of six small bars.
    auto *bars = new QHBoxLayout;
    bars->setSpacing(4);
    for (int i = 0; i < 6; ++i) {
        auto *bar = new QFrame(band);
        // The height repeats after three bars: 14, 22, 30, 14, 22, 30. Bottom alignment makes them
        // stand on one line.
        bar->setFixedSize(4, 14 + (i % 3) * 8);
        bar->setStyleSheet(
            AppTheme::sheet(QStringLiteral("background: @white/90; border-radius: 2px;")));
        bars->addWidget(bar, 0, Qt::AlignBottom);
    }
    row->addLayout(bars);
    return band;
}

// A table of charge lines as tall as its lines, scrolling sideways when wider than the panel.
QWidget *serviceChargeTable(const QStringList &headings, const QList<ServiceChargeLine> &lines,
                            const QString &name, QWidget *parent) {
    using Model = RecordTableModel<ServiceChargeLine>;
    QList<Model::Column> columns;
    // Builds one column per heading. The index is captured by value, because the loop variable is
    // gone by the time the model asks for a cell.
    for (int c = 0; c < headings.size(); ++c)
        columns.append({headings.at(c), [c](const ServiceChargeLine &line) {
                            // A line with fewer cells than there are headings shows blanks at its
                            // end instead of reading past the list.
                            return QVariant(c < line.cells.size() ? line.cells.at(c) : QString());
                        }});
    auto *table = new RecordTableView(parent);
    table->setObjectName(name);
    // The table is the model's parent, so both are destroyed together and the caller has just the
    // table to place.
    auto *model = new Model(std::move(columns), table);
    model->follow(lines);
    table->setModel(model);
    QHeaderView *header = table->horizontalHeader();
    header->setStretchLastSection(true);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The table is fitted to its number of lines, so the tab's own scroll area does the vertical
    // scrolling.
    DetailTab::fitRows(table, 36, int(lines.size()), AppTheme::neutralTint);
    return table;
}

QLabel *serviceHeading(const QString &text, int pixels, QWidget *parent) {
    QLabel *label = serviceBoldLabel(text, pixels, parent);
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    return label;
}

// Lays out the GENERAL tab from top to bottom: job facts, title, picture beside the info card,
// damage markers, charges. The returned scroll area holds the page, and widgets are made as
// children of that page or of a section within it.
QWidget *serviceGeneralTab(const ServiceDetailDataModel &detail) {
    const auto [scroll, page, column] = RecordUi::scrollingColumn(
        AppTheme::sidePanelMargin, 16, AppTheme::sidePanelMargin, AppTheme::sidePanelMargin, 16);
    const ServiceModel &service = detail.service;
    // Picks the first text that isn't empty, or "-" when there is none, so a fact keeps its place
    // in the row. With no "jobcard_number" in the general block, the service's own job number is
    // shown.
    const auto firstOf = [](std::initializer_list<QString> values) {
        for (const QString &value : values)
            if (!value.isEmpty())
                return value;
        return QStringLiteral("-");
    };

    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(serviceLabelOverValue(
                       QStringLiteral("Jobcard Number"),
                       firstOf({serviceMapText(detail.general, {"jobcard_number"}), service.jobNo}),
                       page),
                   1);
    top->addWidget(serviceLabelOverValue(QStringLiteral("Vehicle Name"),
                                         firstOf({serviceMapText(detail.general, {"vehicle_name"}),
                                                  serviceMapText(detail.vehicle, {"modelname"})}),
                                         page),
                   1);
    top->addWidget(
        serviceLabelOverValue(QStringLiteral("Number Plate"),
                              firstOf({serviceMapText(detail.general, {"number_plate"}),
                                       serviceMapText(detail.vehicle, {"number_plate"})}),
                              page),
        1);
    top->addWidget(serviceLabelOverValue(QStringLiteral("Assigned To"),
                                         firstOf({serviceMapText(detail.general, {"assigned_to"}),
                                                  detail.assigneeName.value_or(QString())}),
                                         page),
                   1);
    column->addLayout(top);
    if (service.title && !service.title->isEmpty())
        column->addWidget(serviceLabelOverValue(QStringLiteral("Title"), *service.title, page));

    auto *middle = new QHBoxLayout;
    middle->setSpacing(16);
    // The garage's logo is preferred to the service's own pictures.
    QString logo = serviceMapText(detail.garageInfo, {"logo_url"});
    // With neither a logo nor an image the address stays empty and is still passed on, so the
    // picture widget keeps its place beside the card.
    if (logo.isEmpty() && !detail.images.isEmpty())
        logo = detail.images.first();
    middle->addWidget(DetailTab::picture(QStringLiteral("servicePicture"), logo, page), 1,
                      Qt::AlignTop);

    const DetailTab::InfoCard info =
        DetailTab::infoCard(QStringLiteral("More Info."), 8, 10, 2, 3, page);
    // In the headings' navy, wrapping like them.
    info.heading->setWordWrap(true);
    info.heading->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    QWidget *card = info.card;
    QList<std::pair<QString, QString>> entries;
    const Json &more = detail.moreInfo;
    // Gives "-" when the block isn't an object or lacks the key. A key that is present with empty
    // text comes back empty, which is why the details below test for both.
    const auto moreText = [&more](std::string_view key) {
        const Json *value = more.is_object() ? JsonReader::find(more, {key}) : nullptr;
        return value ? JsonReader::text(*value) : QStringLiteral("-");
    };
    entries.append({QStringLiteral("In Date"), moreText("in_date")});
    entries.append({QStringLiteral("Out Date"), moreText("out_date")});
    entries.append({QStringLiteral("Repair Category"), moreText("repair_category")});
    // In the lists' words ("Paid", not the wire's "paid").
    const QString type = moreText("service_type");
    // The "-" of a missing type is kept out of typeWords(), which is meant for the payload's type
    // values.
    entries.append({QStringLiteral("Service Type"),
                    type == QLatin1String("-") ? type : ServiceModel::typeWords(type)});
    // Details the more-info block leaves out are the booking's own.
    const QString moreDetails = moreText("details");
    // The booking's details step in just when the block has none and they hold more than blanks. A
    // block without "details" and a booking with "Oil leak" shows "Oil leak"; a booking with two
    // spaces leaves the "-".
    const bool detailsMissing = moreDetails.isEmpty() || moreDetails == QLatin1String("-");
    entries.append({QStringLiteral("Details"),
                    detailsMissing && service.details && !service.details->trimmed().isEmpty()
                        ? *service.details
                        : moreDetails});
    // Unlike the rows above, the checklist has no "-" form: without text the whole row is left
    // out.
    if (const Json *checklist = more.is_object() ? JsonReader::find(more, {"car_detail"}) : nullptr;
        checklist && !JsonReader::text(*checklist).isEmpty())
        entries.append({QStringLiteral("Pre-Inspection Checklist"), JsonReader::text(*checklist)});
    // The entry's index is its grid row, so the order of the appends above is the order on screen.
    // The object name is made from the bare caption, without the " :" added for display.
    for (int i = 0; i < entries.size(); ++i) {
        auto *label = new QLabel(entries.at(i).first + QStringLiteral(" :"), card);
        label->setWordWrap(true);
        label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
        QLabel *value = serviceBoldLabel(entries.at(i).second, AppTheme::fontSmall, card);
        value->setObjectName(serviceInfoName(entries.at(i).first));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        info.grid->addWidget(label, i, 0, Qt::AlignTop);
        info.grid->addWidget(value, i, 1, Qt::AlignTop);
    }
    info.column->addStretch(1);
    middle->addWidget(card, 1);
    column->addLayout(middle);

    // Heading, badge and diagram stand or fall together: a service without markers gets none of
    // them, even when it has a diagram picture.
    if (!detail.markers.isEmpty()) {
        auto *section = new QWidget(page);
        section->setObjectName(QStringLiteral("damageSection"));
        auto *sectionColumn = new QVBoxLayout(section);
        sectionColumn->setContentsMargins(0, 8, 0, 0);
        sectionColumn->setSpacing(10);
        auto *heading = new QHBoxLayout;
        heading->addWidget(serviceHeading(QStringLiteral("Vehicle Condition & Damage Markers"),
                                          AppTheme::cardTitlePx, section),
                           1);
        QLabel *badge = RecordUi::chip(QString::number(detail.markers.size()) +
                                           QStringLiteral(" Damage Point(s) Marked"),
                                       AppTheme::errorTint, AppTheme::error, section);
        badge->setObjectName(QStringLiteral("damageBadge"));
        heading->addWidget(badge, 0, Qt::AlignVCenter);
        sectionColumn->addLayout(heading);
        auto *diagram = new DamageDiagram(false, section);
        // The diagram's own picture comes first, then the car's picture, then an empty address
        // when neither is set.
        diagram->setPictureAddress(detail.carDiagramUrl ? *detail.carDiagramUrl
                                   : detail.carImageUrl ? *detail.carImageUrl
                                                        : QString());
        diagram->setMarkers(detail.markers);
        sectionColumn->addWidget(diagram, 0, Qt::AlignHCenter);
        column->addWidget(section);
    }

    column->addWidget(serviceHeading(QStringLiteral("Charges"), AppTheme::cardTitlePx, page));
    // The lines are worked out first, because an empty list also drops the "Observation Charges"
    // heading. The other charges below keep their heading and say "No other charges." instead.
    const QList<ServiceChargeLine> observation = ServiceChargeLine::observation(detail);
    if (!observation.isEmpty()) {
        column->addWidget(
            serviceHeading(QStringLiteral("Observation Charges"), AppTheme::fontSmall, page));
        column->addWidget(serviceChargeTable(ServiceChargeLine::observationHeadings(), observation,
                                             QStringLiteral("observationTable"), page));
    }
    column->addWidget(
        serviceHeading(QStringLiteral("Other Service Charges"), AppTheme::fontSmall, page));
    const QList<ServiceChargeLine> other = ServiceChargeLine::other(detail);
    if (other.isEmpty()) {
        auto *none = new QLabel(QStringLiteral("No other charges."), page);
        none->setObjectName(QStringLiteral("noOtherCharges"));
        none->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
        column->addWidget(none);
    } else {
        column->addWidget(serviceChargeTable(ServiceChargeLine::otherHeadings(), other,
                                             QStringLiteral("otherChargesTable"), page));
    }
    // Takes up the spare height of a short page, so the sections stay at the top and aren't spread
    // apart.
    column->addStretch(1);
    return scroll;
}

// Builds one card per note in payload order, or a single centred text instead of a scroll area
// when there are no notes.
QWidget *serviceNotesTab(const ServiceDetailDataModel &detail) {
    if (detail.notes.isEmpty()) {
        QLabel *empty = RecordUi::centredText(QStringLiteral("No notes available."));
        empty->setObjectName(QStringLiteral("notesEmpty"));
        return empty;
    }
    const auto [scroll, page, column] = RecordUi::scrollingColumn(
        AppTheme::sidePanelMargin, 16, AppTheme::sidePanelMargin, AppTheme::sidePanelMargin, 10);
    for (const Json &note : detail.notes) {
        QWidget *card = RecordUi::flatCard(page);
        card->setObjectName(QStringLiteral("noteCard"));
        auto *cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(14, 12, 14, 12);
        cardColumn->setSpacing(6);
        // A note that isn't an object, or lacks the key, still gets its card, with an empty text;
        // the date below is read the same way.
        const Json *text = note.is_object() ? JsonReader::find(note, {"notes"}) : nullptr;
        auto *body = new QLabel(text ? JsonReader::text(*text) : QString(), card);
        body->setObjectName(QStringLiteral("noteText"));
        body->setWordWrap(true);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        cardColumn->addWidget(body);
        const Json *created = note.is_object() ? JsonReader::find(note, {"created_at"}) : nullptr;
        auto *date = new QLabel(created ? JsonReader::text(*created) : QString(), card);
        date->setObjectName(QStringLiteral("noteDate"));
        date->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText; font-size: 12px;")));
        cardColumn->addWidget(date);
        // Points into the note itself, with no copy made. The key is checked before at() is
        // called, and the array test below guards the loop, so a null or a single object under
        // "attachments" shows no section.
        const Json *attachments =
            note.is_object() && note.contains("attachments") ? &note.at("attachments") : nullptr;
        if (attachments && attachments->is_array() && !attachments->empty()) {
            cardColumn->addWidget(
                serviceHeading(QStringLiteral("Attachments:"), AppTheme::fontSmall, card));
            auto *chips = new QHBoxLayout;
            chips->setSpacing(8);
            for (const Json &entry : *attachments) {
                const Json *address =
                    entry.is_object() ? JsonReader::find(entry, {"attachment_url"}) : nullptr;
                const QString url = address ? JsonReader::text(*address) : QString();
                // An entry without a usable address gets no chip, since a click would have nothing
                // to open.
                if (url.isEmpty())
                    continue;
                auto *chip = new QPushButton(
                    AppIcon::icon(QStringLiteral("file-text"), AppTheme::primary, 16),
                    QStringLiteral("View File"), card);
                chip->setObjectName(QStringLiteral("noteAttachment"));
                chip->setProperty("address", url);
                chip->setCursor(Qt::PointingHandCursor);
                chip->setStyleSheet(AppTheme::sheet(QStringLiteral(
                    "QPushButton { background: @primaryTint; color: @primary; border: none;"
                    " border-radius: 14px; padding: 4px 12px; }")));
                // The address is captured by value, as the JSON entry is local to this loop. The
                // chip is also the connection's context, so the handler goes away with it. The
                // handler starts the coroutine and doesn't wait; openAttachment() reports failure
                // itself.
                QObject::connect(chip, &QPushButton::clicked, chip, [chip, url] {
                    ServiceDetailViewPanel::openAttachment(chip, url);
                });
                chips->addWidget(chip);
            }
            chips->addStretch(1);
            cardColumn->addLayout(chips);
        }
        column->addWidget(card);
    }
    column->addStretch(1);
    return scroll;
}

// A task that yields no detail. The loader in detailKind() is a plain lambda that returns other
// functions' tasks, so it needs a task for this case too and can't return nullopt directly.
QCoro::Task<std::optional<ServiceDetailDataModel>> serviceNoDetail() {
    co_return std::nullopt;
}

} // namespace

// The address is taken by value so that the coroutine owns it across its waits; a reference could
// dangle once the clicked chip is gone.
QCoro::Task<> ServiceDetailViewPanel::openAttachment(QWidget *context, QString address) {
    const QUrl url(address, QUrl::StrictMode);
    // Malformed text, or an address without a scheme such as "files/a.pdf", ends here without a
    // message and never reaches the launcher.
    if (!url.isValid() || url.scheme().isEmpty())
        co_return;
    // The guard must be made before the first co_await, while the context is sure to exist; during
    // the waits the user may close the panel and destroy it.
    QPointer<QWidget> self(context);
    UrlLauncher &launcher = PluginRegistry::instance().urlLauncher();
    const bool can = co_await launcher.canLaunch(url);
    // The launch is tried only after the launcher has said it can. A refusal at either step falls
    // through to the message.
    if (can && co_await launcher.launch(url))
        co_return;
    if (self && self->isVisible())
        RecordUi::showPlain(self, QStringLiteral("Could not open file."));
}

// Describes this panel to RecordDetailPanel: its look, how to load a detail, and how to build the
// header and tabs from it. It is static because the constructor needs it before the object exists.
RecordDetailKind<ServiceDetailDataModel> ServiceDetailViewPanel::detailKind() {
    RecordDetailKind<ServiceDetailDataModel> k;
    k.look.objectName = QStringLiteral("serviceDetailPanel");
    // The holder logs the cause; the panel shows its error page and no snack bar.
    k.look.failureTitle = QStringLiteral("Error");
    k.look.failureText = QStringLiteral("Failed to load service details.");
    k.look.barWhileLoading = false;
    k.look.background = RecordDetailLook::Background::White;
    k.look.loadWhenPlaced = true;
    // The provider is looked up from the panel at load time. Where no ProviderRoot is found the
    // result is an empty detail, the same type of answer a load can give.
    k.load = [](QString id, QWidget *panel) -> QCoro::Task<std::optional<ServiceDetailDataModel>> {
        if (ProviderRoot *root = Providers::of(panel))
            return root->read<ServiceProvider>().getServiceDetail(std::move(id));
        return serviceNoDetail();
    };
    k.bodyName = QStringLiteral("serviceDetailBody");
    k.header = serviceHeader;
    k.tabsName = QStringLiteral("serviceDetailTabs");
    // The tab builders hold the detail by reference, so it must stay alive and in place until they
    // have run. Copying the list of tabs doesn't extend its life.
    k.tabs = [](const ServiceDetailDataModel &detail, RecordDetailPanel *) {
        return QList<DetailTab>{
            {QStringLiteral("GENERAL"), [&detail] { return serviceGeneralTab(detail); }},
            {QStringLiteral("NOTES"), [&detail] { return serviceNotesTab(detail); }},
        };
    };
    return k;
}

ServiceDetailViewPanel::ServiceDetailViewPanel(QString serviceId, QWidget *parent)
    : RecordDetailPanel(detailKind(), serviceId, QString(), parent) {}

ServiceDetailViewPanel::~ServiceDetailViewPanel() = default;
