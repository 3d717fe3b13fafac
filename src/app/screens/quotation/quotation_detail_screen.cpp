/*
 * Shows one quotation read-only and builds its content twice: once from the copy given to the
 * constructor, and again when the provider has answered. The constructor makes the title bar and a
 * stack, and hands the stack's loader a callback that runs reload(). showQuotation() is the one
 * place that turns the held quotation into widgets, so new data goes into m_quote first and
 * showQuotation() runs after it. The share and print buttons read m_quote when clicked, so they
 * act on the copy now on the page.
 */
#include "screens/quotation/quotation_detail_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/json_reader.h"
#include "core/utils/money_text.h"
#include "models/tax_rate_model.h"
#include "providers/quotation_provider.h"
#include "records/common/record_ui.h"
#include "screens/quotation/quotation_sheet.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"
#include "ui/providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Title of the page when the quotation carries no garage details or their system_name is empty.
const QString fallbackGarage = QStringLiteral("Quenmoor Garage");

// A quotation without garage details gives an empty string, the same as a missing key, so callers
// test for emptiness only.
QString garageText(const QuotationModel &quotation, const char *key) {
    return quotation.garageDetails ? QuotationSheet::textOf(*quotation.garageDetails, key)
                                   : QString();
}

// The radius is put in by arg() first; the @ colour names are left for AppTheme::sheet() to
// resolve. The button belongs to parent, so it goes when the content column around it is deleted.
QToolButton *documentButton(const QString &name, const QString &icon, const QString &tooltip,
                            QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    button->setIcon(AppIcon::icon(icon, AppTheme::white, 20));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(44, 44);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QToolButton { background: @billingOrange; border: none; "
                                       "border-radius: %1px; }")
                            .arg(AppTheme::radiusSmall)));
    return button;
}

} // namespace

QuotationDetailScreen::QuotationDetailScreen(QuotationModel quotation, QWidget *parent)
    : QWidget(parent)
    , m_quote(std::move(quotation)) {
    setObjectName(QStringLiteral("quotationDetailScreen"));
    setProperty("routeName", Routes::quotationDetail);
    // A QWidget subclass paints no style sheet background without this attribute. The rule below
    // selects by object name, so the white card and its rounded corners do not spread to the child
    // widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(AppTheme::sheet(
        QStringLiteral("QWidget#quotationDetailScreen { background: @white; border-radius: %1px; }")
            .arg(AppTheme::radiusCard)));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(20, 12, 12, 12);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("quotationDetailTitle"));
    m_title->setFont(AppTheme::pixelFont(m_title->font(), AppTheme::fontTitle, QFont::Bold));
    m_title->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @titleInk;")));
    barRow->addWidget(m_title, 1);
    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("quotationDetailClose"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::appBarForeground, 20));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, [this] { Navigator::popFrom(this); });
    barRow->addWidget(close);
    layout->addWidget(bar);
    layout->addWidget(RecordUi::divider(this));

    m_stack = QuotationSheet::loadingBody(this, layout, [this] { reload(); });
    // Filled from the given copy right away, so the title is correct while the reload runs.
    // Setting index 0 afterwards keeps the stack's first page in front, whatever page the filling
    // left current.
    showQuotation();
    m_stack->setCurrentIndex(0);
}

QuotationDetailScreen::~QuotationDetailScreen() = default;

// The column is filled after the dialog around the screen is placed, and again when the reload
// arrives, and the layouts keep the height they were first told: a dialog sized from that showed
// only the garage's contact lines. The dialog bounds this to the window.
QSize QuotationDetailScreen::sizeHint() const {
    return {QWidget::sizeHint().width(), QWIDGETSIZE_MAX};
}

// Absent and empty values are treated alike: an entry with neither name nor percentage passes
// "Tax" and "0" to choiceText(), so a row is never left without a label.
QString QuotationDetailScreen::taxLabel(const Json &tax) {
    QString name = QuotationSheet::textOf(tax, "tax_name");
    if (name.isEmpty())
        name = QStringLiteral("Tax");
    QString percent = QuotationSheet::textOf(tax, "tax_percent");
    if (percent.isEmpty())
        percent = QStringLiteral("0");
    return TaxRateModel::choiceText(name, percent) + QStringLiteral(" :");
}

// A missing amount, or text that is no number, counts as 0.0. The tax still gets its row then,
// with a zero amount.
double QuotationDetailScreen::taxAmount(const Json &tax) {
    const Json *amount = JsonReader::find(tax, {"tax_amount"});
    return amount ? JsonReader::tryParseReal(*amount).value_or(0.0) : 0.0;
}

QCoro::Task<> QuotationDetailScreen::reload() {
    ProviderRoot *root = Providers::of(this);
    if (!root)
        co_return;
    // The page can be closed while the answer is awaited, which destroys this object. The guarded
    // pointer is taken before the wait, and no member may be touched after it until the pointer
    // has been tested.
    QPointer<QuotationDetailScreen> self(this);
    QuotationProvider &holder = root->read<QuotationProvider>();
    std::optional<QuotationModel> latest = co_await holder.getQuotationDetail(m_quote.id);
    // Closed meanwhile: nothing changes.
    if (!self)
        co_return;
    // An empty answer leaves m_quote as it was. The two steps below run either way, so loading
    // also ends when nothing was brought.
    if (latest)
        m_quote = std::move(*latest);
    m_loading = false;
    showQuotation();
}

void QuotationDetailScreen::showQuotation() {
    const QString garage = garageText(m_quote, "system_name");
    m_title->setText(garage.isEmpty() ? fallbackGarage : garage);
    if (m_shown) {
        // Out of the page at once: only the quotation shown now has its buttons.
        m_stack->removeWidget(m_shown);
        // removeWidget() takes the page out of the stack but leaves its parent in place. Clearing
        // the parent keeps searches by object name from finding the old widgets in the time before
        // deleteLater() takes effect.
        m_shown->setParent(nullptr);
        m_shown->deleteLater();
    }

    const QuotationSheet::Column shown = QuotationSheet::showColumn(m_stack);
    m_shown = shown.scroll;
    m_content = shown.content;
    QVBoxLayout *column = shown.column;

    auto *contact = new QWidget(m_content);
    auto *contactColumn = new QVBoxLayout(contact);
    contactColumn->setContentsMargins(0, 0, 0, 0);
    contactColumn->setSpacing(4);
    const QList<std::pair<const char *, const char *>> lines{
        {"mail", "email"}, {"phone", "phone_number"}, {"map-pin", "address"}};
    // Paired with the list above by position: entry i names the line built from entry i there, so
    // both lists need the same length and order.
    const QStringList names{QStringLiteral("garageEmail"), QStringLiteral("garagePhone"),
                            QStringLiteral("garageAddress")};
    // infoLine() may return null, and then no row is added, so the column has no gap for that
    // detail.
    for (int i = 0; i < lines.size(); ++i)
        if (QWidget *line = QuotationSheet::infoLine(QString::fromLatin1(lines.at(i).first),
                                                     garageText(m_quote, lines.at(i).second),
                                                     names.at(i), contact))
            contactColumn->addWidget(line);
    auto *contactRow = new QHBoxLayout;
    // Equal stretch factors give the contact lines half of the width and leave the other half
    // empty.
    contactRow->addWidget(contact, 1);
    contactRow->addStretch(1);
    column->addLayout(contactRow);
    column->addWidget(RecordUi::divider(m_content));

    // The quotation's own texts are the starting values, and the nested vehicle record overrides
    // each one separately when it has text. With a vehicle whose model_name is "Hatchback" and
    // whose number_plate is empty, the page shows "Hatchback" beside the quotation's own plate.
    QString vehicleName = m_quote.vehicleName;
    QString plate = m_quote.numberPlate.value_or(QString());
    if (m_quote.vehicle) {
        const QString model = QuotationSheet::textOf(*m_quote.vehicle, "model_name");
        if (!model.isEmpty())
            vehicleName = model;
        const QString number = QuotationSheet::textOf(*m_quote.vehicle, "number_plate");
        if (!number.isEmpty())
            plate = number;
    }
    column->addWidget(
        QuotationSheet::facts({{QStringLiteral("Quotation Number"), m_quote.quotationNo},
                               {QStringLiteral("Vehicle Name"), vehicleName},
                               {QStringLiteral("Number Plate"), plate},
                               {QStringLiteral("Date"), m_quote.date}},
                              m_content));
    column->addWidget(QuotationSheet::facts(
        {{QStringLiteral("Repair Category"), m_quote.serviceCategory.value_or(QString())},
         {QStringLiteral("Service Type"), m_quote.serviceType.value_or(QString())},
         {QStringLiteral("Details"), m_quote.detail.value_or(QString())}},
        m_content));
    column->addWidget(RecordUi::divider(m_content));

    // A subtotal of 0 or less is taken as not given and the charge stands in. A charge of 500 with
    // subtotal 0 shows 500 in both rows; with subtotal 750 the second row shows 750.
    QList<QuotationSheet::TotalRow> rows{
        {QStringLiteral("Fixed Service Charge ( \u20B9 ) :"), MoneyText::indian(m_quote.charge)},
        {QStringLiteral("Total Service Amount ( \u20B9 ) :"),
         MoneyText::indian(m_quote.subtotal > 0 ? m_quote.subtotal : m_quote.charge)}};
    for (const Json &tax : m_quote.taxes.value_or(QList<Json>()))
        rows.append({taxLabel(tax), MoneyText::indian(taxAmount(tax))});
    // Appended after the taxes so that it stays the last row whatever their number: with two taxes
    // it is the fifth.
    rows.append({QStringLiteral("Grand Total( \u20B9 ) :"), MoneyText::indian(m_quote.grandTotal)});
    column->addWidget(QuotationSheet::totals(rows, true, m_content));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto *share = documentButton(QStringLiteral("quotationShare"), QStringLiteral("file-text"),
                                 QStringLiteral("Share Quotation"), m_content);
    auto *print = documentButton(QStringLiteral("quotationPrint"), QStringLiteral("printer"),
                                 QStringLiteral("Print Quotation"), m_content);
    // The lambdas hold the screen and not a copy of the quotation. The buttons are children of
    // m_content, so a rebuild deletes them together with these connections.
    connect(share, &QToolButton::clicked, this, [this] { QuotationSheet::share(this, m_quote); });
    connect(print, &QToolButton::clicked, this, [this] { QuotationSheet::print(this, m_quote); });
    buttons->addWidget(share);
    buttons->addWidget(print);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
}
