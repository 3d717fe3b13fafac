/*
 * Shows the stored Stripe and mail settings in read-only fields and can send a test e-mail. Each
 * tab is described by a fixed list of KeyRow entries: the constructor makes one field per row, and
 * refresh() fills the fields from the same rows, so the order of rows and fields has to agree. For
 * a secret only a mask is shown, depending on whether the store reports it as set. Neither tab
 * starts a read itself; the fields fill from what the store holds at construction and at each
 * later change.
 */
#include "screens/settings/gateway_tabs.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "providers/general_setting_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_save.h"
#include "screens/settings/settings_rows.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/snack_bar_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using Section = GeneralSettingProvider::Section;

// A sample mail server and sender for the hints: this garage's own domain.
const QString sampleHost = QStringLiteral("smtp.garage.test");
const QString sampleAddress = QStringLiteral("workshop@garage.test");

// One row of a read-only tab: the two keys its value may come under, or a secret.
struct KeyRow {
    // Becomes the field's object name.
    const char *name;
    const char *label;
    const char *firstKey; // nullptr: a secret, shown as a mask when set
    // Asked for only when the first key gives no value; nullptr on the rows of secrets, where
    // neither key is read.
    const char *secondKey;
    QString hint;
    QString note;
};

// The text form of the first key's value when not null, else of the second's.
QString valueOf(const Json &section, const char *first, const char *second) {
    if (const Json *value = JsonReader::find(section, {first}))
        return JsonReader::text(*value);
    // If MAIL_PORT is null and smtp_port is "587", the port row shows "587". When neither key has
    // a value the result is empty.
    if (const Json *value = JsonReader::find(section, {second}))
        return JsonReader::text(*value);
    return QString();
}

// Fills one field from its row. secretSet matters only for rows without a first key. A keyed row
// is left as it is while the section has not been read, whereas a secret's row is always set, to
// the mask or to nothing.
void showRow(AppTextField *field, const KeyRow &row, const std::optional<Json> &section,
             bool secretSet) {
    if (!row.firstKey)
        field->setText(secretSet ? SettingsRows::secretMask() : QString());
    else if (section)
        field->setText(valueOf(*section, row.firstKey, row.secondKey));
    // A long value shows its beginning.
    if (QLineEdit *edit = field->lineEdit())
        edit->setCursorPosition(0);
}

// Makes the frame fill the tab; adding it to the layout also makes the tab its parent.
QWidget *page(RecordFormFrame *frame, QWidget *owner) {
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    return frame;
}

QLabel *gatewayHeading(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("settingsTabHeading"));
    label->setWordWrap(true);
    label->setFont(AppTheme::pixelFont(label->font(), AppTheme::fontSubtitle, QFont::Bold));
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    return label;
}

const QList<KeyRow> &stripeRows() {
    // StripeTab::refresh() takes the rows by position, the publishable key at 0 and the secret at
    // 1, so a reordering here has to be repeated there.
    static const QList<KeyRow> rows{
        {"stripePublishableKey", "Stripe Publishable key", "publish_key", "stripe_publishable_key",
         QString(), QString()},
        {"stripeSecretKey", "Stripe Secret key", nullptr, nullptr, QStringLiteral("Not set"),
         QString()},
    };
    return rows;
}

const QList<KeyRow> &emailRows() {
    // The position of a row is also the position of its field in EmailTab::m_fields. Being local,
    // the list is built at the first call, when the sample texts it copies already exist.
    static const QList<KeyRow> rows{
        {"emailDriver", "Email Driver", "MAIL_DRIVER", "email_driver",
         QStringLiteral("Enter Email Driver"),
         QStringLiteral("Specify the email driver. Use smtp for SMTP protocol")},
        {"emailSmtpHost", "SMTP Server", "MAIL_HOST", "smtp_host", sampleHost,
         QStringLiteral("Enter the SMTP server address. Example: ") + sampleHost},
        {"emailSmtpPort", "SMTP Port", "MAIL_PORT", "smtp_port", QStringLiteral("587"),
         QStringLiteral("Specify the SMTP port number. Example: 465 for SSL")},
        {"emailSmtpUser", "Email Address", "MAIL_USERNAME", "smtp_username", sampleAddress,
         QStringLiteral("Enter your full email address")},
        {"emailSmtpPassword", "Password", nullptr, nullptr, SettingsRows::secretMask(),
         QStringLiteral("Provide your email account password. Keep it confidential")},
        {"emailEncryption", "Encryption", "MAIL_ENCRYPTION", "encryption", QStringLiteral("tls"),
         QStringLiteral(
             "Choose the encryption method: ssl for SSL/TLS, or null for no encryption")},
        {"emailFromAddress", "From Email", "MAIL_FROM_ADDRESS", "system_email", sampleAddress,
         QStringLiteral("Enter the address that will be displayed as the sender")},
    };
    return rows;
}

} // namespace

StripeTab::StripeTab(GeneralSettingProvider &store, QWidget *parent)
    : QWidget(parent)
    , m_store(&store) {
    setObjectName(QStringLiteral("stripeTab"));
    RecordFormFrame *frame = SettingsRows::tabFrame(QString(), this);
    page(frame, this);
    auto *top = new QVBoxLayout;
    top->addWidget(gatewayHeading(
        QStringLiteral("Stripe API Key Information : Update Your Live Stripe Keys Here!"),
        frame->card()));
    top->addWidget(RecordUi::divider(frame->card()));
    frame->addLayout(top);
    for (const KeyRow &row : stripeRows()) {
        AppTextField *field =
            SettingsRows::readOnlyField(QString::fromLatin1(row.name), row.hint, frame->card());
        (row.firstKey ? m_publishableKey : m_secretKey) = field;
        auto *line = new QHBoxLayout;
        line->addWidget(SettingsRows::readOnlyRow(QString::fromUtf8(row.label), field, QString(),
                                                  AppTheme::settingsLabelWidth, frame->card()));
        frame->addLayout(line);
    }
    // Connected after the loop, because refresh() uses both fields without testing them for null.
    connect(&store, &ChangeNotifier::changed, this, &StripeTab::refresh);
    refresh();
}

void StripeTab::refresh() {
    if (!m_store)
        return;
    const std::optional<Json> &section = m_store->section(Section::Stripe);
    // The publishable key has a first key, so the false passed here is never looked at.
    showRow(m_publishableKey, stripeRows().at(0), section, false);
    showRow(m_secretKey, stripeRows().at(1), section, m_store->secretIsSet(Section::Stripe));
}

EmailTab::EmailTab(GeneralSettingProvider &store, QWidget *parent)
    : QWidget(parent)
    , m_store(&store) {
    setObjectName(QStringLiteral("emailTab"));
    RecordFormFrame *frame = SettingsRows::tabFrame(QString(), this);
    page(frame, this);
    QWidget *card = frame->card();
    auto *top = new QVBoxLayout;
    top->addWidget(gatewayHeading(QStringLiteral("Update Your Email Configuration Here!"), card));
    top->addWidget(RecordUi::divider(card));
    frame->addLayout(top);
    for (const KeyRow &row : emailRows()) {
        AppTextField *field =
            SettingsRows::readOnlyField(QString::fromLatin1(row.name), row.hint, card);
        // Appended in row order, which lets refresh() pair field and row by index alone.
        m_fields.append(field);
        auto *line = new QHBoxLayout;
        line->addWidget(
            SettingsRows::readOnlyRow(QString::fromUtf8(row.label), field, row.note, 120, card));
        frame->addLayout(line);
    }

    m_testAddress = new AppTextField(card);
    m_testAddress->setObjectName(QStringLiteral("emailTestAddress"));
    m_testAddress->setHint(QStringLiteral("Enter Email Address"));
    m_testAddress->setInputKind(AppTextField::InputKind::Email);
    // Groups the label, the address field and the note in one widget, so that the 16 pixels above
    // them apply to the line as a whole.
    auto *testRow = new QWidget(card);
    auto *testLine = new QHBoxLayout(testRow);
    testLine->setContentsMargins(0, 16, 0, 0);
    testLine->setSpacing(16);
    auto *left = new QHBoxLayout;
    left->setSpacing(12);
    QLabel *testLabel = SettingsRows::label(QStringLiteral("Email Address"), true, testRow);
    // The same width as the labels of the rows above, so that the address field lines up with
    // theirs.
    testLabel->setFixedWidth(120);
    left->addWidget(testLabel);
    left->addWidget(m_testAddress, 1);
    // This half and the note both have stretch 1, so they share the spare width evenly.
    testLine->addLayout(left, 1);
    auto *note = new QLabel(QStringLiteral("Enter Receiver address to send Test Email"), testRow);
    note->setWordWrap(true);
    note->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
    testLine->addWidget(note, 1);
    auto *testWrap = new QHBoxLayout;
    testWrap->addWidget(testRow);
    frame->addLayout(testWrap);

    m_send = new BusyButton(QStringLiteral("Send Test Email"), card);
    m_send->setObjectName(QStringLiteral("emailSendTest"));
    m_send->setRingColor(AppTheme::white);
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setFixedHeight(44);
    m_send->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QPushButton { background: @testMailButton; color: @white; border: none;"
                       " border-radius: 0px; font-weight: 600; padding: 0 16px; }")));
    auto *buttonLine = new QHBoxLayout;
    // The empty stretch after the button has the same weight, which keeps the button to about the
    // left half of the line.
    buttonLine->addWidget(m_send, 1);
    buttonLine->addStretch(1);
    frame->addLayout(buttonLine);
    connect(m_send, &QPushButton::clicked, this, [this] { sendTestEmail(); });

    connect(&store, &ChangeNotifier::changed, this, &EmailTab::refresh);
    refresh();
}

void EmailTab::refresh() {
    if (!m_store)
        return;
    const std::optional<Json> &section = m_store->section(Section::Email);
    // Asked for once and handed to every row; showRow() uses it only for the password, the one row
    // without a first key.
    const bool passwordSet = m_store->secretIsSet(Section::Email);
    for (int index = 0; index < m_fields.size(); ++index)
        showRow(m_fields.at(index), emailRows().at(index), section, passwordSet);
}

QCoro::Task<> EmailTab::sendTestEmail() {
    // m_sending is not set in this method: the busy callback below raises and lowers it.
    if (m_sending || !m_store)
        co_return;
    // Trimmed first, so an entry of spaces alone counts as empty and brings the message instead of
    // a request.
    const QString address = m_testAddress->text().trimmed();
    if (address.isEmpty()) {
        RecordUi::showFailure(this, QStringLiteral("Please enter a test email address"));
        co_return;
    }
    // Named locals: GCC 12 destroys temporaries inside co_await twice.
    std::function<void(bool)> busy = [self = QPointer<EmailTab>(this)](bool sending) {
        // The callback can be called after the tab was destroyed, so it reaches the members
        // through a QPointer and not through a captured this.
        if (!self)
            return;
        // Flag and button change together, so the button looks busy for as long as further presses
        // are ignored.
        self->m_sending = sending;
        self->m_send->setBusy(sending);
    };
    // Wraps the store's result as a WriteOutcome, the form in which runInPlace() takes a write.
    QCoro::Task<WriteOutcome> write = RecordFormSave::fromFlag(m_store->sendTestEmail(address));
    RecordFormSave::Texts texts(QStringLiteral("Test email sent successfully"),
                                QStringLiteral("Failed to send test email"), true);
    QCoro::Task<bool> sending = RecordFormSave::runInPlace(QPointer<QWidget>(this), std::move(busy),
                                                           std::move(write), std::move(texts));
    // Nothing follows the wait: the callback resets the button, and the texts given above report
    // the result.
    co_await std::move(sending);
}
