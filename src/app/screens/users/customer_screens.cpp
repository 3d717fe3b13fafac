/*
 * Presents the customer directory, the form that adds or edits a customer, and a detail panel with
 * six tabs. Each of the three is described by a kind, a struct of texts, rules and callbacks, from
 * which its base class is built. The detail panel is given the customer's id and a UserService
 * call, and its header and tabs are drawn from the resulting CustomerDetailDataModel. Five of the
 * tabs go through listTab(), which calls a row function for each JSON item; that function picks
 * the keys and fallbacks and leaves the layout to tabRow(). The tab builders refer to the detail
 * data without copying it, so it has to outlive them.
 */
#include "screens/users/customer_screens.h"
#include "core/route_names.h"
#include "screens/users/person_form_parts.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "records/common/elided_label.h"
#include "records/common/record_ui.h"
#include "records/lists/data_table_card.h"
#include "records/lists/status_badge.h"
#include "screens/users/person_screen_parts.h"
#include "services/api/user_service.h"
#include "ui/app_icon.h"
#include "ui/side_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// ---- List --------------------------------------------------------------------------------------

PersonRowView customerRow(const CustomerModel &c) {
    // An empty address gets a text of its own, while an empty e-mail or mobile number is passed on
    // empty; customerHeader() is where those two turn into "N/A".
    PersonRowView row;
    row.id = c.id;
    row.avatarText = RecordUi::initialOf(c.firstName, "C", true);
    row.name = c.fullName();
    // No singular: one vehicle reads "1 Vehicles".
    row.namePill = QString::number(c.vehicleCount) + " Vehicles";
    row.email = c.email;
    row.mobile = c.mobile;
    row.address = c.address.isEmpty() ? QStringLiteral("No address provided") : c.address;
    return row;
}

// First and last name go in as one piece with a space between, so a full name typed into the
// search can be compared as a whole. The address appears in the row but is not part of the key.
void customerSearch(const CustomerModel &c, SearchKey &key) {
    // fullName(), without making it.
    key.addAnyCase({c.firstName, u" ", c.lastName}, true);
    key.addAnyCase(c.email);
    // The mobile number is compared as stored, not lower-cased.
    key.addExact(c.mobile);
}

// ---- Detail ------------------------------------------------------------------------------------

// A value of a tab's map as text; an absent key gives `fallback`.
QString value(const Json &map, std::string_view key, const QString &fallback = "-") {
    // readText() takes a list of keys. The row functions call it directly where a value may stand
    // under either of two names, and use this shorthand for a single key.
    return JsonReader::readText(map, {key}, fallback);
}

// The radius of 20 is half the fixed size of 40, which makes the square label a circle.
// vehicleRow() passes the same 40 for its avatar, so rows with and without a picture line up.
QLabel *iconLabel(const QString &icon, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setFixedSize(40, 40);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(AppIcon::pixmap(icon, AppTheme::primary, 22));
    label->setStyleSheet(
        AppTheme::sheet(QStringLiteral("background: @primaryTint; border-radius: 20px;")));
    return label;
}

// One card of a list tab: leading element, bold title, subtitle and trailing element.
QWidget *tabRow(QWidget *leading, const QString &title, const QString &subtitle, QWidget *trailing,
                QWidget *parent) {
    QWidget *card = RecordUi::flatCard(parent);
    card->setObjectName(QStringLiteral("tabRow"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    // The callers make the leading and trailing widgets without a parent, because the card does
    // not exist before this function runs. From here on the card owns them and deletes them with
    // itself.
    leading->setParent(card);
    row->addWidget(leading);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    auto *titleLabel = new QLabel(title, card);
    titleLabel->setObjectName(QStringLiteral("tabRowTitle"));
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    text->addWidget(titleLabel);
    auto *subtitleLabel = new QLabel(subtitle, card);
    subtitleLabel->setObjectName(QStringLiteral("tabRowSubtitle"));
    // The subtitles join several values with " | " and can grow long; wrapping lets them take more
    // lines instead of widening the card.
    subtitleLabel->setWordWrap(true);
    subtitleLabel->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
    text->addWidget(subtitleLabel);
    // With a stretch of 1 against 0 for the trailing element, the texts take the spare width and
    // the trailing element sits at the right edge.
    row->addLayout(text, 1);
    trailing->setParent(card);
    // A name the caller has set is kept, and only an unnamed widget gets the common one. In a
    // vehicle row the box is named here while its two labels already carry the same name from
    // rightText(), so a search by that name finds three widgets there.
    trailing->setObjectName(trailing->objectName().isEmpty() ? QStringLiteral("tabRowTrailing")
                                                             : trailing->objectName());
    row->addWidget(trailing, 0, Qt::AlignVCenter);
    return card;
}

// The parent may be left out when the label goes straight to tabRow(), which adopts it;
// vehicleRow() passes its own box instead.
QLabel *rightText(const QString &text, QWidget *parent = nullptr) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("tabRowTrailing"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText; font-size: 12px;")));
    return label;
}

// Left without a parent for tabRow() to adopt.
QWidget *badge(const QString &status) {
    auto *box = new StatusBadge(status);
    box->setObjectName(QStringLiteral("tabRowTrailing"));
    return box;
}

// A list tab: its empty text alone, or a scrolling column of cards.
QWidget *listTab(const QList<Json> &items, const QString &emptyText,
                 const std::function<QWidget *(const Json &, QWidget *)> &buildRow) {
    if (items.isEmpty()) {
        QLabel *empty = RecordUi::centredText(emptyText);
        empty->setObjectName(QStringLiteral("tabEmptyText"));
        return empty;
    }
    const auto [scroll, list, column] = RecordUi::scrollingColumn(AppTheme::sidePanelMargin, 10);
    list->setObjectName(QStringLiteral("tabList"));
    // The cards are built at once, in the order of the items, with the list widget as their
    // parent, so `buildRow` is not needed after the return.
    for (const Json &item : items)
        column->addWidget(buildRow(item, list));
    // Fills the space below the last card, so that a few cards stay at the top and are not spread
    // over the height.
    column->addStretch(1);
    return scroll;
}

QWidget *vehicleRow(const Json &v, QWidget *parent) {
    // Only a text beginning with "http" is used as a picture; an empty value or a bare file name
    // gives the car icon. The comparison is case-sensitive, so "HTTP" in capitals gives the icon
    // too.
    const QString image = JsonReader::readText(v, {"image_url"}).trimmed();
    QWidget *leading = image.startsWith(QLatin1String("http"))
                           ? RecordUi::avatar(QString(), 40, AppTheme::avatarTint, image)
                           : iconLabel(QStringLiteral("car"), nullptr);
    // The combined name comes first, then brand and model joined by a space. A brand "A" with an
    // empty model gives "A ", trimmed to "A"; if both are empty, the lone space is trimmed away
    // and the title becomes "Unknown Vehicle".
    QString title = JsonReader::readText(v, {"brand_model_name"});
    if (title.isEmpty())
        title = (JsonReader::readText(v, {"brand_name"}) + " " +
                 JsonReader::readText(v, {"modelname", "model_name"}))
                    .trimmed();
    if (title.isEmpty())
        title = QStringLiteral("Unknown Vehicle");
    // tabRow() takes a single trailing widget, so the two date lines are stacked in a box. Its
    // margins are zero because the card already has its own.
    auto *trailing = new QWidget;
    auto *lines = new QVBoxLayout(trailing);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(rightText("Last Service: " + value(v, "last_service_date"), trailing));
    lines->addWidget(rightText("Upcoming: " + value(v, "upcoming_service_date"), trailing));
    return tabRow(leading, title,
                  "Plate: " + value(v, "number_plate") + " | Chassis: " + value(v, "chassisno") +
                      " | Odo: " + value(v, "odometerreading"),
                  trailing, parent);
}

QWidget *jobCardRow(const Json &j, QWidget *parent) {
    auto *dateBadge = new QFrame;
    dateBadge->setObjectName(QStringLiteral("dateBadge"));
    dateBadge->setFixedWidth(44);
    // The selector relies on the object name set above. It keeps the tint and the rounded corners
    // off the two labels, which are QFrames as well.
    dateBadge->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QFrame#dateBadge { background: @primaryTint;"
                                       " border-radius: 6px; }")));
    auto *badgeColumn = new QVBoxLayout(dateBadge);
    badgeColumn->setContentsMargins(2, 4, 2, 4);
    badgeColumn->setSpacing(0);
    // The order of the keys is the order on screen, month above day. No "-" is asked for here,
    // unlike in the row's title and subtitle.
    for (const char *key : {"date_badge_month", "date_badge_day"}) {
        auto *part = new QLabel(JsonReader::readText(j, {key}), dateBadge);
        part->setAlignment(Qt::AlignCenter);
        part->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @primary; font-weight: bold;")));
        badgeColumn->addWidget(part);
    }
    // Each part falls back on its own: job number "12" without a model reads "12 - -".
    // Upper-casing comes after the fallback and leaves "-" as it is, so an absent service type
    // still reads "-".
    return tabRow(dateBadge,
                  value(j, "job_no") + " - " +
                      JsonReader::readText(j, {"brand_model_name", "model_name"}, "-"),
                  "Service Type: " + value(j, "service_type").toUpper() +
                      " | Plate: " + value(j, "number_plate"),
                  badge(value(j, "status_text", "Unknown")), parent);
}

// The price follows the ₹ sign as read, with no grouping or rounding added here: number "7" and
// price "1500" read "7 - ₹1500", and an absent price reads "₹0". The service category falls back
// to an empty text, so the right side stays blank without one.
QWidget *quotationRow(const Json &q, QWidget *parent) {
    return tabRow(iconLabel(QStringLiteral("file-text"), nullptr),
                  value(q, "quotation_no") + " - ₹" + value(q, "price", "0"),
                  "Date: " + value(q, "formatted_date") + " | Job No: " + value(q, "job_no") +
                      " | Plate: " + value(q, "number_plate"),
                  rightText(value(q, "service_category", QString()).toUpper()), parent);
}

// The number may stand under either of two keys. An invoice without a payment status is shown as
// "Unpaid" and one without a paid amount as "Paid: ₹0", so the two fallbacks agree with each
// other.
QWidget *invoiceRow(const Json &i, QWidget *parent) {
    return tabRow(iconLabel(QStringLiteral("receipt"), nullptr),
                  JsonReader::readText(i, {"invoice_number", "invoice_no"}, "-") + " - ₹" +
                      value(i, "grand_total", "0"),
                  "Date: " + value(i, "formatted_date") + " | Paid: ₹" +
                      value(i, "paid_amount", "0"),
                  badge(value(i, "payment_status", "Unpaid")), parent);
}

// An absent status reads "Paid" here, the opposite of an invoice's, since the item is itself a
// payment.
QWidget *paymentRow(const Json &p, QWidget *parent) {
    return tabRow(iconLabel(QStringLiteral("credit-card"), nullptr),
                  "₹" + value(p, "amount", "0") + " - " + value(p, "payment_method"),
                  "Invoice: " + value(p, "invoice_number") + " | Date: " + value(p, "date"),
                  badge(value(p, "payment_status", "Paid")), parent);
}

// City, state and country names that came with the detail win over the customer's own texts. The
// branch line shows the branch name if there is one, then the id, then "-": an id of 4 without a
// name shows "4".
QWidget *generalTab(const CustomerDetailDataModel &d) {
    const CustomerModel &c = d.customer;
    DataTableCard::Fields card;
    card.title = QStringLiteral("Personal Information");
    // A fallback applies only to an absent value; a present empty one shows empty.
    card.rows = {
        {"Customer ID", c.id},
        {"Display Name", c.displayName.value_or(c.fullName())},
        {"Company Name", c.companyName.value_or("-")},
        {"Tax ID", c.taxNo.value_or("-")},
        {"Gender", PersonUi::formatGender(c.gender)},
        {"Birth Date", c.dob.value_or("-")},
        {"Email Address", c.email},
        {"Mobile Number", c.mobile},
        {"Landline Number", c.landlineNo.value_or("-")},
        {"Full Address", c.address},
        {"City", d.cityName.value_or(c.city)},
        {"State", d.stateName.value_or(c.state)},
        {"Country", d.countryName.value_or(c.country)},
        {"Branch ID", d.branchName ? *d.branchName
                      : c.branchId ? QString::number(*c.branchId)
                                   : QStringLiteral("-")},
    };
    const auto [scroll, page, column] = RecordUi::scrollingColumn(AppTheme::sidePanelMargin);
    page->setObjectName(QStringLiteral("generalTab"));
    // `card` is moved from here, so its rows and title must not be read afterwards.
    auto *info = new DataTableCard(std::move(card), page);
    info->setObjectName(QStringLiteral("personalInformation"));
    column->addWidget(info);
    column->addStretch(1);
    return scroll;
}

QWidget *customerHeader(const CustomerDetailDataModel &d) {
    const CustomerModel &c = d.customer;
    auto *header = new QFrame;
    header->setObjectName(QStringLiteral("customerHeader"));
    header->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QFrame#customerHeader { background: @white; }")));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 16, 20, 16);
    headerRow->setSpacing(16);
    headerRow->addWidget(RecordUi::avatar(RecordUi::initialOf(c.firstName, "C", true), 68,
                                          AppTheme::avatarTint, c.image.value_or(QString()), 24,
                                          header));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(6);
    auto *name = new QLabel(c.displayName.value_or(c.fullName()), header);
    name->setObjectName(QStringLiteral("customerName"));
    QFont nameFont = name->font();
    nameFont.setPixelSize(AppTheme::fontTitle);
    nameFont.setBold(true);
    name->setFont(nameFont);
    lines->addWidget(name);
    auto *contact = new QHBoxLayout;
    contact->setSpacing(16);
    // An empty e-mail or mobile number reads "N/A" in the header, while the General tab shows the
    // same value empty.
    contact->addWidget(RecordUi::iconText(
        QStringLiteral("mail"), c.email.isEmpty() ? QStringLiteral("N/A") : c.email,
        AppTheme::mutedIcon, header, QStringLiteral("customerEmail")));
    contact->addWidget(RecordUi::iconText(
        QStringLiteral("phone"), c.mobile.isEmpty() ? QStringLiteral("N/A") : c.mobile,
        AppTheme::mutedIcon, header, QStringLiteral("customerMobile")));
    contact->addStretch(1);
    lines->addLayout(contact);
    // City and state are chosen in the same way as in generalTab(), so header and tab name the
    // same place.
    auto *address = new ElidedLabel(c.address + ", " + d.cityName.value_or(c.city) + ", " +
                                        d.stateName.value_or(c.state),
                                    header);
    address->setObjectName(QStringLiteral("customerAddress"));
    address->setColor(AppTheme::mutedIcon);
    lines->addWidget(address);
    headerRow->addLayout(lines, 1);
    return header;
}

// The detail's tab table (built while the detail is held).
QList<DetailTab> customerTabs(const CustomerDetailDataModel &d) {
    // The lambdas capture `d` by reference, which spares a copy of the lists for each tab. A
    // builder run after the detail was destroyed would read freed memory, so one that has to run
    // later needs its own copy. A further list tab takes a list, an empty text and a row function
    // with the same two parameters as vehicleRow().
    return {
        {QStringLiteral("GENERAL"), [&d] { return generalTab(d); }},
        {QStringLiteral("VEHICLE DETAILS"),
         [&d] { return listTab(d.vehicles, "No vehicle details available", vehicleRow); }},
        {QStringLiteral("JOB CARDS"),
         [&d] { return listTab(d.jobCards, "No job cards available", jobCardRow); }},
        {QStringLiteral("QUOTATIONS"),
         [&d] { return listTab(d.quotations, "No quotations available", quotationRow); }},
        {QStringLiteral("INVOICES"),
         [&d] { return listTab(d.invoices, "No invoices available", invoiceRow); }},
        {QStringLiteral("PAYMENTS"),
         [&d] { return listTab(d.payments, "No payments available", paymentRow); }},
    };
}

} // namespace

// ---- CustomerListScreen -------------------------------------------------------------------------

PersonListKind CustomerListScreen::listKind() {
    PersonListKind k;
    k.route = Routes::customerList;
    k.title = "Customers";
    k.searchHint = "Search customers by name, email, or phone...";
    k.clearIcon = RecordListKind::ClearIcon{QStringLiteral("clearSearch"), std::nullopt};
    k.addText = "Add Customer";
    k.cardTitle = "Customer Directory";
    k.cardSubtitle = [](int shown, int) {
        return "Total " + QString::number(shown) + " registered customers";
    };
    k.loading = PersonListKind::Loading::CentredWhileEmpty;
    k.emptyText = "No customer records found";
    k.emptyIcon = true;
    k.layout = PersonListKind::RowLayout::Tile;
    k.addressLine = true;
    k.rowTapViews = false;
    k.selectable = true;
    // These values are matched by position, so their order has to follow the struct's fields. The
    // question quotes the customer's name; the success text is given it too but leaves it out.
    k.removeTexts = {
        "Are You Sure?",
        [](const QString &name) { return "You want to delete customer \"" + name + "\"?"; },
        "Yes, Delete",
        [](const QString &) { return QStringLiteral("Customer record deleted successfully"); },
        false,
        "Failed to delete customer",
    };
    k.bulk = {
        "Are You Sure?",
        [](int count) {
            return "You want to delete " + QString::number(count) + " selected customer(s)?";
        },
        "Yes, Delete",
        [](int count) {
            return QString::number(count) + " customer record(s) deleted successfully";
        },
        [](int failed, int count) {
            // The failed count comes first and the total second: 2 failures among 5 read "Failed
            // to delete 2 of 5 customer record(s)". Both are plain ints, so swapping them would
            // still compile.
            return "Failed to delete " + QString::number(failed) + " of " + QString::number(count) +
                   " customer record(s)";
        },
    };
    k.bindList<CustomerModel>(
        [](auto &users) -> auto & { return users.customerStore(); }, &UserProvider::fetchCustomers,
        customerRow, customerSearch);
    k.bindDelete(&UserProvider::deleteCustomer);
    k.bindPanels<CustomerModel, CustomerFormScreen, CustomerDetailScreen>();
    return k;
}

CustomerListScreen::CustomerListScreen(QWidget *parent)
    : RecordListPage(listKind().page(), parent) {}

// ---- CustomerFormScreen -------------------------------------------------------------------------

PersonFormKind CustomerFormScreen::formKind() {
    PersonFormKind k;
    k.addTitle = "Add Customer";
    k.editTitle = "Edit Customer";
    using F = PersonField;
    using Row = PersonFormRow;
    // The rows are put together in three steps: the shared name rows, the customer's own pairs,
    // then the shared address rows. The middle part is written out here because it has Company
    // Name, Tax Id and stricter rules.
    k.rows = PersonFormParts::nameRows();
    // Password and its confirmation are required only when adding, so an edit can be saved with
    // both left empty. Mobile number, e-mail and branch are required in both cases.
    k.rows += {
        Row::pair(personInput(F::Gender, "Gender"), personInput(F::Mobile, "Mobile No *")
                                                        .required("Enter Mobile No")
                                                        .exactly(10, "Must be exactly 10 digits")),
        Row::pair(personInput(F::Email, "Email *").required("Enter Email"),
                  personInput(F::Password, "Password *").requiredWhenAdding("Enter Password")),
        Row::pair(personInput(F::ConfirmPassword, "Confirm Password *")
                      .requiredWhenAdding("Enter Confirm Password"),
                  personInput(F::Dob, "Date of Birth").withHint("MM/DD/YYYY")),
        Row::pair(personInput(F::DisplayName, "Display Name"),
                  personInput(F::CompanyName, "Company Name")),
        Row::pair(personInput(F::Landline, "Landline No"), personInput(F::TaxId, "Tax Id")),
        Row::pair(personInput(F::Image, "Image"),
                  personInput(F::Branch, "Branch *").required("Select Branch")),
    };
    k.rows += PersonFormParts::addressRows();
    // Belongs with the rule of exactly 10 digits on the mobile field above; change the two
    // together.
    k.mobileDigitsOnly = true;
    k.dob = PersonFormKind::DobInput::Picker;
    k.fileNameSplitsBackslash = false;
    k.existingImageStatus = true;
    k.customFields = true;
    k.cancelButton = true;
    k.addButton = "SAVE CUSTOMER";
    k.editButton = "UPDATE CUSTOMER";
    k.addedText = "Customer created successfully";
    k.updatedText = "Customer updated successfully";
    k.failedText = "Failed to save customer";
    // Fields and files arrive by value and are moved on, so this step adds no further copy of the
    // form's data or files.
    k.add = [](UserProvider &users, Json fields, FileEntries files) {
        return users.addCustomer(std::move(fields), std::move(files));
    };
    k.update = [](UserProvider &users, QString id, Json fields, FileEntries files) {
        return users.updateCustomer(std::move(id), std::move(fields), std::move(files));
    };
    return k;
}

PersonFormValues CustomerFormScreen::valuesOf(const std::optional<CustomerModel> &customer) {
    PersonFormValues v;
    if (!customer)
        return v;
    const CustomerModel &c = *customer;
    // This assignment replaces the whole of `v`, so everything particular to a customer has to be
    // set after it.
    v = PersonFormParts::valuesOfPerson(c);
    v.texts.insert(PersonField::CompanyName, c.companyName.value_or(QString()));
    v.texts.insert(PersonField::TaxId, c.taxNo.value_or(QString()));
    // Without a branch id `v.branch` keeps its default, and no other branch is put in its place.
    if (c.branchId)
        v.branch = QString::number(*c.branchId);
    // A customer may hold its place by name alone; a name it does not hold (a read default) is
    // never matched to a place, so that a save sends no place nobody chose.
    v.countryName = c.heldCountry.value_or(QString());
    v.stateName = c.heldState.value_or(QString());
    v.cityName = c.heldCity.value_or(QString());
    // An image that is present but empty counts as none.
    v.hasStoredImage = c.image && !c.image->isEmpty();
    // These answers go with `customFields`, which formKind() switches on.
    v.customAnswers = c.customFields;
    return v;
}

CustomerFormScreen::CustomerFormScreen(std::optional<CustomerModel> customer, QWidget *parent)
    : PersonFormScreen(formKind(), valuesOf(customer), parent) {}

// ---- CustomerDetailScreen -----------------------------------------------------------------------

PersonDetailKind<CustomerDetailDataModel> CustomerDetailScreen::detailKind() {
    PersonDetailKind<CustomerDetailDataModel> k =
        personDetailKind(QStringLiteral("customer"), &UserService::getCustomerDetailData);
    // The loaded full name wins; the name given when the panel was opened serves only if the
    // loaded one is empty. The header prefers the display name, so title and header can differ.
    k.title = [](const CustomerDetailDataModel &d, const QString &givenName) {
        const QString name = d.customer.fullName();
        return name.isEmpty() ? givenName : name;
    };
    k.bodyName = QStringLiteral("customerDetailBody");
    k.header = [](const CustomerDetailDataModel &d, PersonDetailPanel *) {
        return customerHeader(d);
    };
    k.dividerUnderHeader = true;
    k.tabsName = QStringLiteral("customerTabs");
    // customerTabs() keeps a reference to `d`, so what is passed in must be the detail the panel
    // holds, not a temporary.
    k.tabs = [](const CustomerDetailDataModel &d, PersonDetailPanel *) { return customerTabs(d); };
    return k;
}

// Only the id and the full name of the given record are used, so the other details on the panel
// come from the loaded data and not from the list's copy.
CustomerDetailScreen::CustomerDetailScreen(CustomerModel customer, QWidget *parent)
    : PersonDetailPanel(detailKind(), customer.id, customer.fullName(), parent) {}
