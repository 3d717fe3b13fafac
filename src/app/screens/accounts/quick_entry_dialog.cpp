/*
 * Takes one income or expense entry in a small dialog and sends it through the account holder. The
 * constructor creates the inputs for the chosen kind, and those the other kind needs stay null. On
 * save(), the label and amount are validated, body() pairs the widgets with the rows of
 * quickEntryRows() by object name, and the resulting JSON goes to addIncome or addExpense.
 * RecordFormSave::run then follows the write, while m_saving blocks both a second save and the
 * Cancel button.
 */
#include "screens/accounts/quick_entry_dialog.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "providers/account_provider.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "records/lists/record_list_parts.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/field_validators.h"
#include "ui/navigator.h"
#include "ui/providers.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// An amount as every money field reads it; none when it is not a finite number.
std::optional<double> quickAmount(const QString &text) {
    // Serves both the validator and the body, so the number that was checked is the number sent.
    const std::optional<double> value = FieldValidators::amountOf(text);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// The dialog's inputs hold everything it sends; its table binds no member.
struct QuickEntry {};

// The inputs in the order the body sends them: the label, the income's reference or the
// expense's entry (its description, else its label, as the dialog gives it), the payment mode
// ("Cash" while none is chosen), the amount as read (0 when it does not read) and today's date.
QList<FormRow<QuickEntry>> quickEntryRows(bool income) {
    using Row = FormRow<QuickEntry>;
    using Input = FormInput<QuickEntry>;
    // Gives a row its name only; the dialog makes and labels the widget itself. The name must
    // equal the widget's object name, because body() hands widgets over by that name.
    const auto input = [](const char *name) {
        return Input::custom(QString::fromLatin1(name), QString());
    };
    return {
        Row::placedByForm(input("quickLabel").sentAsText("main_label")),
        income ? Row::placedByForm(input("quickReference").sentAsText("invoice_no"))
               : Row::placedByForm(
                     Input::kept(QStringLiteral("quickEntryText")).sentByForm("expense_entry")),
        Row::placedByForm(input("quickPaymentMode")
                              .sentAs("payment_type",
                                      [](const QString &mode) {
                                          // Sends "Cash" in place of an empty choice, so the key
                                          // never carries an empty mode.
                                          return JsonReader::toUtf8(
                                              mode.isEmpty() ? QStringLiteral("Cash") : mode);
                                      })),
        Row::placedByForm(input("quickAmount")
                              .sentAs("amount",
                                      [](const QString &amount) {
                                          // The fallback matters only when body() is called on
                                          // input that was not validated; save() does not get this
                                          // far with an amount that fails to read.
                                          return Json(quickAmount(amount).value_or(0.0));
                                      })),
        Row::placedByForm(Input::kept(QStringLiteral("quickDate"))
                              .sentAs("date",
                                      [](const QString &) {
                                          // The rows are built anew by each body() call, so this
                                          // is the day of saving and not the day the dialog was
                                          // opened. The fixed pattern gives a form such as
                                          // 2024-03-05.
                                          return JsonReader::toUtf8(QDate::currentDate().toString(
                                              QStringLiteral("yyyy-MM-dd")));
                                      })),
    };
}

AppTextField *quickField(const char *name, const QString &label, const QString &text,
                         QWidget *parent) {
    auto *field = new AppTextField(label, parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setText(text);
    return field;
}

} // namespace

QuickEntryDialog::QuickEntryDialog(Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind) {
    const bool income = kind == Kind::Income;
    setObjectName(QStringLiteral("quickEntryDialog"));
    setMinimumWidth(420);
    setMaximumWidth(520);
    m_form = new AppForm(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(14);
    auto *title = new QLabel(
        income ? QStringLiteral("Add Income Entry") : QStringLiteral("Add Expense Entry"), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setFont(RecordListParts::rowFont(AppTheme::fontHeading, true));
    title->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    column->addWidget(title);

    // The income label starts with a ready text, so it can be saved untouched; the expense label
    // starts blank with a hint and must be typed.
    m_label = quickField("quickLabel",
                         income ? QStringLiteral("Income Label / Source *")
                                : QStringLiteral("Expense Main Label *"),
                         income ? QStringLiteral("Counter Parts Sale") : QString(), this);
    if (!income)
        m_label->setHint(QStringLiteral("e.g. Workshop Supplies"));
    m_label->setValidator([](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return QStringLiteral("Required");
        return std::nullopt;
    });
    column->addWidget(m_label);
    // Exists for expenses only. body() relies on the pointer being null for an income.
    if (!income) {
        m_description = quickField("quickDescription", QStringLiteral("Expense Entry Description"),
                                   QString(), this);
        column->addWidget(m_description);
    }
    m_amount = quickField("quickAmount", QStringLiteral("Amount (₹) *"),
                          income ? QStringLiteral("1200") : QStringLiteral("800"), this);
    // The checks run from the most specific message to the most general rule: a misplaced decimal
    // comma gets its own text, then anything that does not read as a finite number is refused, and
    // last the shared amount check, which also refuses zero. That check reads through quickAmount
    // as well, so all of them judge the same number.
    m_amount->setValidator([](const QString &text) -> std::optional<QString> {
        if (std::optional<QString> comma = FieldValidators::decimalCommaError(text))
            return comma;
        if (!quickAmount(text))
            return QStringLiteral("Enter a valid amount");
        return FieldValidators::amount(FieldValidators::Zero::Refused, &quickAmount)(text);
    });
    column->addWidget(m_amount);
    if (income) {
        // Offers a reference made from the clock. Milliseconds since 1970 have 13 digits today,
        // and mid(8) drops the first eight: 1700000012345 gives "DIR-12345". The user can
        // overwrite it.
        m_reference = quickField("quickReference", QStringLiteral("Receipt / Invoice Ref"),
                                 QStringLiteral("DIR-") +
                                     QString::number(QDateTime::currentMSecsSinceEpoch()).mid(8),
                                 this);
        column->addWidget(m_reference);
    }
    m_mode = new AppDropdown(QStringLiteral("Payment Mode"), this);
    m_mode->setObjectName(QStringLiteral("quickPaymentMode"));
    QList<DropdownItem> modes;
    // "Card" is offered for income only. "Cash" has to stay in both lists, as it is the value
    // selected below.
    const QStringList names = income ? QStringList{"Cash", "UPI", "Card", "Net Banking"}
                                     : QStringList{"Cash", "UPI", "Net Banking"};
    for (const QString &name : names)
        modes.append({name, name});
    m_mode->setItems(modes);
    m_mode->setValue(QStringLiteral("Cash"));
    column->addWidget(m_mode);
    // Only these two inputs are checked by the form; the description and the reference may be left
    // blank.
    m_form->addField(m_label);
    m_form->addField(m_amount);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("quickError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @error;")));
    // Hidden until a write fails; save() hides it again before the next try, so an old message
    // does not stand beside a running save.
    m_error->hide();
    column->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    AppTheme::setButtonStyle(cancel, AppTheme::ButtonStyle::Text);
    buttons->addWidget(cancel);
    m_save = new BusyButton(
        income ? QStringLiteral("Add Income") : QStringLiteral("Record Expense"), this);
    m_save->setObjectName(QStringLiteral("quickSave"));
    AppTheme::setButtonStyle(m_save, income ? AppTheme::ButtonStyle::Primary
                                            : AppTheme::ButtonStyle::Danger);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    // Cancel does nothing while a save runs, which keeps the dialog there to show the outcome.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (!m_saving)
            Navigator::popFrom(this);
    });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
}

Json QuickEntryDialog::body() const {
    RecordFormRows<QuickEntry> rows(quickEntryRows(m_kind == Kind::Income), false);
    // The element type is spelled out because the pointers have different classes and no common
    // type could be deduced. An expense has no reference input, so that null is skipped.
    for (QWidget *input : std::initializer_list<QWidget *>{m_label, m_reference, m_mode, m_amount})
        if (input)
            rows.adopt(input->objectName(), input);
    // The description is not handed to the rows; it only feeds the expense entry. With the label
    // "Workshop Supplies", a description of blanks sends "Workshop Supplies" as expense_entry,
    // while "Engine oil" sends "Engine oil".
    const QString description = m_description ? m_description->text().trimmed() : QString();
    const Json entry =
        JsonReader::toUtf8(description.isEmpty() ? m_label->text().trimmed() : description);
    Json body = Json::object();
    // The callback supplies values for rows marked sentByForm. Only the expense entry is marked
    // so, which is why it can return the same value without looking at its argument.
    rows.writeInto(body, [&entry](const FormInput<QuickEntry> &) { return entry; });
    return body;
}

QCoro::Task<> QuickEntryDialog::save() {
    // Both exits come before m_saving is set, so a refused attempt leaves the dialog ready for
    // another.
    if (m_saving || !m_form->validate())
        co_return;
    ProviderRoot *root = Providers::of(this);
    if (!root)
        co_return;
    QPointer<QuickEntryDialog> self(this);
    AccountProvider &accounts = root->read<AccountProvider>();
    m_saving = true;
    m_error->hide();
    const bool income = m_kind == Kind::Income;
    QCoro::Task<WriteOutcome> write =
        income ? accounts.addIncome(body()) : accounts.addExpense(body());
    // A saved entry closes the dialog quietly; a failure shows under the fields.
    RecordFormSave::Texts texts(QString(), income ? QStringLiteral("Failed to save income")
                                                  : QStringLiteral("Failed to save expense"));
    // An empty function takes the place of the success message, so nothing is announced when the
    // entry is saved.
    texts.announce = [](QWidget *) {};
    texts.announceFailure = [this](QWidget *, const QString &text) {
        m_error->setText(text);
        m_error->show();
    };
    QCoro::Task<> saving = RecordFormSave::run(this, RecordFormSave::busyOf(m_save),
                                               std::move(write), std::move(texts));
    co_await std::move(saving);
    // A saved entry has closed the dialog by now, so the flag is cleared only if the object still
    // exists.
    if (self)
        m_saving = false;
}
