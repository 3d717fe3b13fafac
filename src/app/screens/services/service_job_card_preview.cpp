/*
 * Builds the job card from scratch out of plain values. fill() drops the previous content, picks a
 * source for each text of the letterhead, customer and vehicle, and lays the result out in two
 * rows of two halves; it ends by calling layOut(), which sets those halves beside or under each
 * other. layOut() can also run alone when only the width changes, since m_rows remembers the rows.
 * The pointers in Values are read during fill() and not stored.
 */
#include "screens/services/service_job_card_preview.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "models/extra_system_models.h"
#include "models/service_model.h"
#include "models/user_model.h"
#include "models/vehicle_model.h"
#include "records/api/api_client.h"
#include "records/common/record_ui.h"
#include "screens/services/service_form_choices.h"
#include "screens/services/service_form_parts.h"
#include "screens/services/service_json_text.h"
#include "ui/network_image_view.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The letterhead and job-card box, and the customer and vehicle details, stand side by side from
// this width of the form (a 1366-pixel window beside the drawer) up.
constexpr int twoColumnsFrom = 1000;

} // namespace

ServiceJobCardPreview::ServiceJobCardPreview(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("servicePreview"));
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
}

// The caller must set metadata, settings, customers and vehicles, even when the lists are empty,
// as they are read straight away. detail may stay null: an edit then uses the metadata's garage
// information until a later fill() brings the detail.
void ServiceJobCardPreview::fill(const Values &values, int formWidth) {
    const bool editing = values.editing;
    QLayout *layout = this->layout();
    // takeAt() hands the item over, so it is deleted here, while its widget is a separate object
    // that goes later, from the event loop.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // One parent for all labels and layouts of this fill, so that the next one clears the whole
    // card by removing a single widget.
    auto *content = new QWidget(this);
    layout->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // The letterhead: the garage information of the edited service, else of the metadata, then
    // the general settings, then built-in texts.
    const ServiceMetadataModel &metadata = *values.metadata;
    // Once an edit's detail is loaded, only its garage information counts: if that is missing, the
    // metadata's is not tried and the fallback texts show.
    const std::optional<Json> &info =
        editing && values.detail ? values.detail->garageInfo : metadata.garageInfo;
    const Json *garage = info && info->is_object() ? &*info : nullptr;
    const GeneralSettingSummary &settings = *values.settings;
    // A key found in the garage information wins; a booking then tries the settings, but an edit
    // skips them. With no address in the garage information and one in the settings, a booking
    // shows the settings' address and an edit shows "N/A".
    const auto letter = [&](JsonReader::Keys keys, const QString &setting,
                            const QString &fallback) {
        if (garage)
            if (const Json *value = JsonReader::find(*garage, keys))
                return JsonReader::text(*value);
        return editing ? fallback : ServiceJsonText::orElse(setting, fallback);
    };
    // The old rows belong to the content just dropped; layOut() must turn only the new ones.
    m_rows.clear();
    auto *top = new QBoxLayout(QBoxLayout::LeftToRight);
    top->setSpacing(24);
    m_rows.append(top);
    auto *letterhead = new QVBoxLayout;
    auto *name = new QLabel(
        letter({"system_name"}, settings.systemName, QStringLiteral("Quenmoor Garage")), content);
    name->setObjectName(QStringLiteral("serviceGarageName"));
    QFont big = name->font();
    big.setPixelSize(AppTheme::fontHeading);
    big.setBold(true);
    name->setFont(big);
    letterhead->addWidget(name);
    auto *logoRow = new QHBoxLayout;
    auto *logo = new NetworkImageView(content);
    logo->setObjectName(QStringLiteral("serviceGarageLogo"));
    logo->setFixedSize(120, 60);
    logo->setFit(NetworkImageView::Fit::Contain);
    logo->setPlaceholderColor(AppTheme::white);
    logo->setPlaceholderForeground(AppTheme::mutedIcon);
    logo->setPlaceholderIcon(QStringLiteral("building-2"));
    // Swaps only the path, so the picture is fetched from the same host as the API.
    QUrl defaultLogo(ApiClient::instance().apiBase());
    defaultLogo.setPath(QStringLiteral("/public/general_setting/1770886300.png"));
    // An edit has an empty fallback here, so when its garage information names no logo, no source
    // is set and the placeholder is left.
    const QString logoAddress = letter({"logo_url"}, settings.logoUrl.value_or(QString()),
                                       editing ? QString() : defaultLogo.toString());
    if (!logoAddress.isEmpty())
        logo->setSource(logoAddress);
    logoRow->addWidget(logo, 0, Qt::AlignTop);
    // A nested layout would take the 24 pixels between the halves as its own spacing: the
    // letterhead's lines and the details' rows stand as close as the job card box's rows.
    auto *lines = new QVBoxLayout;
    lines->setSpacing(6);
    const QString na = QStringLiteral("N/A");
    lines->addWidget(
        RecordUi::iconText(QStringLiteral("map-pin"), letter({"address"}, settings.address, na),
                           AppTheme::mutedText, content, QStringLiteral("serviceGarageAddress")));
    lines->addWidget(RecordUi::iconText(QStringLiteral("mail"),
                                        letter({"email"}, settings.email, na), AppTheme::mutedText,
                                        content, QStringLiteral("serviceGarageEmail")));
    lines->addWidget(RecordUi::iconText(
        QStringLiteral("phone"), letter({"phone_number", "phone"}, settings.phoneNumber, na),
        AppTheme::mutedText, content, QStringLiteral("serviceGaragePhone")));
    logoRow->addLayout(lines, 1);
    letterhead->addLayout(logoRow);
    letterhead->addStretch(1);
    top->addLayout(letterhead, 1);

    const auto previewRow = [content](QGridLayout *grid, int row, const QString &label,
                                      const QString &value) {
        auto *caption = new QLabel(label, content);
        caption->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
        auto *shown = new QLabel(value, content);
        QString key = label;
        // Keeps only the label's letters for the object name: "In Date/Time:*" becomes
        // "preview_InDateTime". Two labels with the same letters would share a name.
        key.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
        shown->setObjectName(QStringLiteral("preview_") + key);
        shown->setWordWrap(true);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        shown->setStyleSheet(AppTheme::sheet(
            QStringLiteral("border: 1px solid @divider; border-radius: 4px; padding: 6px;")));
        grid->addWidget(caption, row, 0);
        grid->addWidget(shown, row, 1);
    };
    auto *box = new QFrame(content);
    box->setObjectName(QStringLiteral("serviceJobCardBox"));
    box->setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QFrame#serviceJobCardBox { border: 1px solid @divider; border-radius: 8px; }")));
    auto *boxGrid = new QGridLayout(box);
    boxGrid->setContentsMargins(12, 12, 12, 12);
    boxGrid->setColumnStretch(0, 2);
    boxGrid->setColumnStretch(1, 3);
    previewRow(boxGrid, 0, QStringLiteral("Job Card No:*"), values.jobNo);
    previewRow(boxGrid, 1, QStringLiteral("In Date/Time:*"), values.inDate);
    previewRow(boxGrid, 2, QStringLiteral("Expected Out Date/Time :"),
               values.outDate.isEmpty() ? QStringLiteral("Select Date/Time") : values.outDate);
    top->addWidget(box, 1);
    column->addLayout(top);

    // The customer and the vehicle: the holders' records first, the metadata's second (an edit
    // reads the metadata first).
    QString customer = QStringLiteral("Customer"), address = na, phone = na, email = na;
    const Json *metaCustomer =
        ServiceFormChoices::objectWithId(metadata.customers, values.customerId);
    // Points into the caller's list, which must stay unchanged until fill() returns. Should two
    // records share the id, the last one is shown.
    const CustomerModel *heldCustomer = nullptr;
    for (const CustomerModel &held : *values.customers)
        if (held.id == values.customerId)
            heldCustomer = &held;
    const auto fromMetadata = [&] {
        // The joining blank is trimmed away again when one half of the name is missing.
        customer = (ServiceJsonText::text(metaCustomer, {"name"}, QString()) + QLatin1Char(' ') +
                    ServiceJsonText::text(metaCustomer, {"lastname"}, QString()))
                       .trimmed();
        address = ServiceJsonText::text(metaCustomer, {"address"}, na);
        phone = ServiceJsonText::text(metaCustomer, {"mobile_no"}, na);
        email = ServiceJsonText::text(metaCustomer, {"email"}, na);
    };
    // A booking prefers the holder's record; an edit uses it only when the metadata lacks the
    // customer. With neither record, as before a customer is picked, the placeholder texts set
    // above stay.
    if (heldCustomer && !(editing && metaCustomer)) {
        customer = heldCustomer->fullName();
        address = ServiceJsonText::orElse(heldCustomer->address, na);
        phone = heldCustomer->mobile;
        email = heldCustomer->email;
    } else if (metaCustomer) {
        fromMetadata();
    }
    QString model = QStringLiteral("Vehicle"), chassis = na, engine = na;
    const Json *metaVehicle = ServiceFormChoices::objectWithId(metadata.vehicles, values.vehicleId);
    const VehicleModel *heldVehicle = nullptr;
    for (const VehicleModel &held : *values.vehicles)
        if (held.id == values.vehicleId)
            heldVehicle = &held;
    // Same choice as for the customer, but made on its own: the vehicle may come from the metadata
    // while the customer comes from the holder.
    if (heldVehicle && !(editing && metaVehicle)) {
        model = heldVehicle->displayName();
        chassis = ServiceJsonText::orElse(heldVehicle->chassisNo, na);
        engine = ServiceJsonText::orElse(heldVehicle->engineNo, na);
    } else if (metaVehicle) {
        model = ServiceJsonText::text(metaVehicle, {"modelname"}, QStringLiteral("Vehicle"));
        chassis = ServiceJsonText::text(metaVehicle, {"chassisno"}, na);
        engine = ServiceJsonText::text(metaVehicle, {"engineno"}, na);
    }
    auto *details = new QBoxLayout(QBoxLayout::LeftToRight);
    details->setSpacing(24);
    m_rows.append(details);
    const auto detailBlock = [&](const QString &heading,
                                 const QList<std::pair<QString, QString>> &rows) {
        auto *block = new QVBoxLayout;
        block->setSpacing(8);
        block->addWidget(ServiceFormParts::heading(heading, content));
        block->addWidget(RecordUi::divider(content));
        auto *grid = new QGridLayout;
        // Borrows the job card box's spacing so that the rows in both grids stand equally close.
        grid->setVerticalSpacing(boxGrid->verticalSpacing());
        grid->setColumnStretch(0, 2);
        grid->setColumnStretch(1, 3);
        for (int i = 0; i < rows.size(); ++i)
            previewRow(grid, i, rows.at(i).first, rows.at(i).second);
        block->addLayout(grid);
        block->addStretch(1);
        details->addLayout(block, 1);
    };
    detailBlock(QStringLiteral("Customer Details"), {{QStringLiteral("Name:"), customer},
                                                     {QStringLiteral("Address:"), address},
                                                     {QStringLiteral("Contact No:"), phone},
                                                     {QStringLiteral("Email:"), email}});
    detailBlock(QStringLiteral("Vehicle Details"), {{QStringLiteral("Model Name:"), model},
                                                    {QStringLiteral("Chasis No:"), chassis},
                                                    {QStringLiteral("Engine No:"), engine}});
    column->addLayout(details);
    // Must come last, since both rows have to be in m_rows before they can be turned.
    layOut(formWidth);
}

// Goes by the form's width, not this widget's own: 999 pixels stack the halves, 1000 put them side
// by side. Before the first fill() the list is empty and nothing happens; a row whose layout has
// been destroyed reads as null and is skipped.
void ServiceJobCardPreview::layOut(int formWidth) {
    // Side by side where both halves have room, else one under the other.
    const auto direction =
        formWidth < twoColumnsFrom ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    for (const QPointer<QBoxLayout> &row : std::as_const(m_rows))
        if (row && row->direction() != direction)
            row->setDirection(direction);
}
