/*
 * Shows one quotation with the details the server holds and lets the user accept or reject it. The
 * constructor builds only the title bar and the progress ring; load then fetches the details and
 * ends in either showDetails or showError, which put their page on the same stack. The quotation
 * passed in stays in the page and fills the gaps wherever the details have no value. The radio
 * buttons and the submit button come into being in showDetails, so submit and selectedStatus check
 * for them before use.
 */
#include "screens/quotation/quotation_status_screen.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"
#include "providers/quotation_provider.h"
#include "records/api/api_client.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_save.h"
#include "screens/quotation/quotation_sheet.h"
#include "ui/app_icon.h"
#include "ui/busy_button.h"
#include "ui/navigator.h"
#include "ui/providers.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A part of the details that is an object; any other kind counts as none.
Json objectOf(const Json &details, const char *key) {
    // Whatever the server sends, the caller gets an object: a "customer" that is null or a list
    // gives an empty one, its texts come out empty, and the fallbacks take over.
    if (details.is_object())
        if (const auto found = details.find(key); found != details.end() && found->is_object())
            return *found;
    return Json::object();
}

// The test trims but the result does not, so a text that is kept comes back with its own blanks.
QString orElse(const QString &text, const QString &fallback) {
    return text.trimmed().isEmpty() ? fallback : text;
}

QWidget *infoColumn(QWidget *parent, const QList<QWidget *> &lines) {
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Null entries are expected: infoLine and labelled return null for a blank value, and the
    // company name may be missing. Skipping them closes the gap.
    for (QWidget *line : lines)
        if (line) {
            line->setParent(column);
            layout->addWidget(line);
        }
    // Takes up the spare height, so the lines stay at the top when the neighbouring column is
    // taller.
    layout->addStretch(1);
    return column;
}

// "Company: " or "Tax Id : " in bold and the value; null without a value.
QWidget *labelled(const QString &label, const QString &value, const QString &name,
                  QWidget *parent) {
    if (value.trimmed().isEmpty())
        return nullptr;
    auto *line = new QLabel(parent);
    line->setObjectName(name);
    line->setTextFormat(Qt::RichText);
    // The label is rich text, so both parts are escaped: a value such as "A & B <C>" shows as
    // typed. Passing both to one arg call also keeps a "%2" inside the label from being replaced.
    line->setText(QStringLiteral("<b>%1</b>%2").arg(label.toHtmlEscaped(), value.toHtmlEscaped()));
    line->setWordWrap(true);
    return line;
}

} // namespace

QuotationStatusScreen::QuotationStatusScreen(QuotationModel quotation, QWidget *parent)
    : QWidget(parent)
    , m_quotation(std::move(quotation)) {
    setObjectName(QStringLiteral("quotationStatusScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QWidget#statusBar { background: @white; }")));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 10, 20, 10);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("statusBack"));
    back->setToolTip(QStringLiteral("Back"));
    back->setIcon(AppIcon::icon(QStringLiteral("arrow-left"), AppTheme::primary, 22));
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    // Going back pops the page without a result and does not wait for a load still running; load
    // checks for that itself.
    connect(back, &QToolButton::clicked, this, [this] { Navigator::popFrom(this); });
    barRow->addWidget(back);
    auto *title = new QLabel(QStringLiteral("Accept/Reject Quotation"), bar);
    title->setFont(AppTheme::pixelFont(title->font(), AppTheme::fontTitle, QFont::Bold));
    title->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @primary;")));
    barRow->addWidget(title, 1);
    layout->addWidget(bar);
    layout->addWidget(RecordUi::divider(this));

    // Comes last so that the body sits under the bar and the divider. The progress ring stays
    // until load has put another page on the stack.
    m_stack = QuotationSheet::loadingBody(this, layout, [this] { load(); });
}

QuotationStatusScreen::~QuotationStatusScreen() = default;

// Everything but "rejected", in any case, counts as approved: a quotation that is "Pending" opens
// with Accepted chosen. The two words returned are also the values submit sends.
QString QuotationStatusScreen::initialStatus(const QString &status) {
    return status.toLower() == QLatin1String("rejected") ? QStringLiteral("Rejected")
                                                         : QStringLiteral("Approved");
}

// Reads the buttons if they exist and otherwise falls back to the choice they would start with, so
// there is an answer before the details are shown too.
QString QuotationStatusScreen::selectedStatus() const {
    if (m_rejected && m_rejected->isChecked())
        return QStringLiteral("Rejected");
    if (m_accepted && m_accepted->isChecked())
        return QStringLiteral("Approved");
    return initialStatus(m_quotation.status);
}

// Nobody awaits this task, so failures are caught here and turned into text, and the page may be
// closed while the request is under way.
QCoro::Task<> QuotationStatusScreen::load() {
    ProviderRoot *root = Providers::of(this);
    if (!root)
        co_return;
    // Taken before the wait, because afterwards this may already point to a destroyed page and
    // could not be asked.
    QPointer<QuotationStatusScreen> self(this);
    QuotationProvider &holder = root->read<QuotationProvider>();
    Json details;
    QString failure;
    try {
        details = co_await holder.getQuotationStatusDetails(m_quotation.id);
    } catch (const ApiException &error) {
        failure = error.toString();
    } catch (const std::exception &error) {
        failure = QStringLiteral("Exception: ") + QString::fromUtf8(error.what());
    }
    // Must stand before anything that touches a member: showError and showDetails both work on the
    // stack, which goes with the page.
    if (!self)
        co_return;
    // An empty text stands for success, which is why both handlers above put the failure into
    // words.
    if (!failure.isEmpty())
        showError(failure);
    else
        showDetails(details);
}

// Takes the place of the progress ring for good, as nothing here starts a second load. No submit
// button is made either, so the status cannot be changed from a page whose details did not arrive.
void QuotationStatusScreen::showError(const QString &text) {
    QLabel *error = RecordUi::centredText(QStringLiteral("Error: ") + text, m_stack);
    error->setObjectName(QStringLiteral("statusError"));
    error->setWordWrap(true);
    error->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @error;")));
    m_stack->addWidget(error);
    m_stack->setCurrentWidget(error);
}

// Each value is looked up in the server's details first and in the passed quotation or "N/A"
// second, so even empty details give a complete page.
void QuotationStatusScreen::showDetails(const Json &details) {
    using QuotationSheet::textOf;
    const Json vehicle = objectOf(details, "vehical");
    const Json service = objectOf(details, "tbl_services");
    const Json customer = objectOf(details, "customer");
    const Json company = objectOf(details, "logo");
    const QuotationModel &q = m_quotation;

    // The server's charge is shown as it was sent; only a blank one is replaced by the quotation's
    // grand total with two decimals. This one text serves all three rows of the totals box.
    const QString charge = orElse(textOf(service, "charge"), MoneyText::figures(q.grandTotal, 2));
    // Trimming after the join covers a missing half: with only "lastname" set the leading blank
    // goes, and with neither the text is empty and the quotation's own name is used.
    QString customerName =
        (textOf(customer, "name") + QLatin1Char(' ') + textOf(customer, "lastname")).trimmed();
    if (customerName.isEmpty())
        customerName = q.customerName;

    const QuotationSheet::Column shown = QuotationSheet::showColumn(m_stack);
    QWidget *content = shown.content;
    QVBoxLayout *column = shown.column;

    // Stays null when there is no name; infoColumn passes over it like the other missing lines.
    QLabel *companyName = nullptr;
    if (const QString name = textOf(company, "system_name"); !name.trimmed().isEmpty()) {
        companyName = new QLabel(name, content);
        companyName->setObjectName(QStringLiteral("companyName"));
        companyName->setFont(
            AppTheme::pixelFont(companyName->font(), AppTheme::fontSubtitle, QFont::Bold));
        companyName->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @primary;")));
    }
    QWidget *companyColumn = infoColumn(
        content, {companyName,
                  QuotationSheet::infoLine(QStringLiteral("mail"), textOf(company, "email"),
                                           QStringLiteral("companyEmail"), content),
                  QuotationSheet::infoLine(QStringLiteral("phone"), textOf(company, "phone_number"),
                                           QStringLiteral("companyPhone"), content),
                  QuotationSheet::infoLine(QStringLiteral("map-pin"), textOf(company, "address"),
                                           QStringLiteral("companyAddress"), content)});
    QWidget *customerColumn = infoColumn(
        content, {QuotationSheet::infoLine(QStringLiteral("user"), customerName,
                                           QStringLiteral("customerName"), content),
                  QuotationSheet::infoLine(QStringLiteral("map-pin"), textOf(customer, "address"),
                                           QStringLiteral("customerAddress"), content),
                  QuotationSheet::infoLine(QStringLiteral("phone"), textOf(customer, "mobile_no"),
                                           QStringLiteral("customerPhone"), content),
                  QuotationSheet::infoLine(QStringLiteral("mail"), textOf(customer, "email"),
                                           QStringLiteral("customerEmail"), content),
                  labelled(QStringLiteral("Company: "), textOf(customer, "company_name"),
                           QStringLiteral("customerCompany"), content),
                  labelled(QStringLiteral("Tax Id : "), textOf(customer, "tax_id"),
                           QStringLiteral("customerTaxId"), content)});
    auto *parties = new QHBoxLayout;
    parties->setSpacing(24);
    // Equal stretch gives each party half the width, whatever the length of its lines.
    parties->addWidget(companyColumn, 1);
    parties->addWidget(customerColumn, 1);
    column->addLayout(parties);
    column->addWidget(RecordUi::divider(content));

    // The number plate has two fallbacks: the server's, then the quotation's, then "N/A". The date
    // has no fallback here, so an empty one shows as the "-" that facts puts in.
    column->addWidget(QuotationSheet::facts(
        {{QStringLiteral("Quotation Number"), orElse(textOf(service, "job_no"), q.quotationNo)},
         {QStringLiteral("Vehicle Name"), orElse(textOf(vehicle, "modelname"), q.vehicleName)},
         {QStringLiteral("Number Plate"),
          orElse(textOf(vehicle, "number_plate"),
                 orElse(q.numberPlate.value_or(QString()), QStringLiteral("N/A")))},
         {QStringLiteral("Date"), q.date}},
        content));
    column->addWidget(RecordUi::divider(content));
    // Three cells in a grid of four quarters, so they stand right under the first three cells of
    // the row above.
    column->addWidget(QuotationSheet::facts(
        {{QStringLiteral("Repair Category"),
          orElse(textOf(service, "service_category"), QStringLiteral("N/A"))},
         {QStringLiteral("Service Type"),
          orElse(textOf(service, "service_type"), QStringLiteral("N/A"))},
         {QStringLiteral("Details"), orElse(textOf(service, "detail"), QStringLiteral("N/A"))}},
        content));
    // Without the band the last row looks like the others; its bold label comes from the tags in
    // the text, which QLabel recognises as rich text by itself.
    column->addWidget(
        QuotationSheet::totals({{QStringLiteral("Fixed Service Charge (\u20B9) :"), charge},
                                {QStringLiteral("Total Service Amount (\u20B9) :"), charge},
                                {QStringLiteral("<b>Grand Total (\u20B9) :</b>"), charge}},
                               false, content));

    auto *statusLabel = new QLabel(QStringLiteral("Status <span style=\"color:%1\">*</span>")
                                       .arg(AppTheme::css(AppTheme::error)),
                                   content);
    statusLabel->setTextFormat(Qt::RichText);
    column->addWidget(statusLabel);
    auto *choices = new QHBoxLayout;
    // The caption differs from the value: choosing "Accepted" makes selectedStatus return
    // "Approved", which is what gets sent.
    m_accepted = new QRadioButton(QStringLiteral("Accepted"), content);
    m_accepted->setObjectName(QStringLiteral("statusAccepted"));
    m_rejected = new QRadioButton(QStringLiteral("Rejected"), content);
    m_rejected->setObjectName(QStringLiteral("statusRejected"));
    // The group is exclusive by default, and one button is checked right below, so from here on
    // exactly one of the two is chosen.
    auto *group = new QButtonGroup(content);
    group->addButton(m_accepted);
    group->addButton(m_rejected);
    (initialStatus(q.status) == QLatin1String("Rejected") ? m_rejected : m_accepted)
        ->setChecked(true);
    choices->addWidget(m_accepted);
    choices->addWidget(m_rejected);
    choices->addStretch(1);
    column->addLayout(choices);

    m_submit = new BusyButton(QStringLiteral("SUBMIT"), content);
    m_submit->setObjectName(QStringLiteral("statusSubmit"));
    m_submit->setFixedHeight(48);
    m_submit->setRingColor(AppTheme::white);
    m_submit->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(m_submit, AppTheme::ButtonStyle::Primary);
    // The task is not kept; submit carries on by itself and guards against a second click with the
    // button's busy state.
    connect(m_submit, &BusyButton::clicked, this, [this] { submit(); });
    column->addWidget(m_submit);
    column->addStretch(1);
}

QCoro::Task<> QuotationStatusScreen::submit() {
    ProviderRoot *root = Providers::of(this);
    // Ends quietly when the page is outside the provider scope, when the details were never shown,
    // or while an earlier submit is still running, so two updates cannot overlap.
    if (!root || !m_submit || m_submit->isBusy())
        co_return;
    // Read once, before any waiting: the request and the success message then name the same status
    // even if the user picks the other button meanwhile.
    const QString status = selectedStatus();
    // A QCoro task starts when it is called, so the update is already under way here; run below
    // receives the running task and waits for its outcome.
    QCoro::Task<WriteOutcome> write =
        root->read<QuotationProvider>().updateStatus(m_quotation.id, status);
    // A refusal keeps the status the server still holds; the user may try again.
    RecordFormSave::Texts texts{QStringLiteral("Quotation Status Updated Successfully to ") +
                                    status,
                                QStringLiteral("Failed to update status"), true};
    // Nothing follows this wait, so no member is touched here if the page has gone by the time it
    // ends.
    co_await RecordFormSave::run(this, RecordFormSave::busyOf(m_submit), std::move(write),
                                 std::move(texts), std::any(true));
}
