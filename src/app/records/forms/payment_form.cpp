/*
 * Turns a list of described inputs into a payment form and later reads what was entered back into
 * one JSON object. The descriptions stay in `m_rows` and the widgets are found again by object
 * name, so an input's name is the one tie between the two. Both public constructors run the
 * private one first for the frame, then build the inputs, then register their checks; with
 * columns, the arrangement also follows every resize. Sending is left to the subclass's `submit`,
 * which can gather its values with `body`.
 */
#include "records/forms/payment_form.h"

#include "core/app_theme.h"
#include "records/forms/labelled_form_row.h"
#include "records/forms/record_form_frame.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/field_validators.h"
#include "ui/form_keyboard.h"
#include "ui/navigator.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

PaymentInput paymentInput(PaymentInput::Kind kind, const char *name, QString label) {
    PaymentInput input;
    input.kind = kind;
    // Only the pointer is kept, so the characters must outlive every copy of the input, as a
    // string literal does; `body` still compares them when the form is sent.
    input.name = name;
    input.label = std::move(label);
    return input;
}

// The two inputs of a line share it evenly, whatever they ask for (a type chooser asks for its
// longest choice), so that the form's columns stand in line.
void shareLineEvenly(QWidget *left, QWidget *right) {
    // With an Ignored policy the layout no longer heeds the width an input asks for, its minimum
    // hint included, so the least width has to be set by hand. Both get the larger one: hints of
    // 120 and 180 give two inputs of at least 180 each.
    const int least = qMax(left->minimumSizeHint().width(), right->minimumSizeHint().width());
    for (QWidget *input : {left, right}) {
        QSizePolicy policy = input->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        input->setSizePolicy(policy);
        input->setMinimumWidth(least);
    }
}
} // namespace

PaymentInput PaymentInput::shown(const char *name, QString label, QString text) {
    PaymentInput input = paymentInput(Kind::Shown, name, std::move(label));
    input.text = std::move(text);
    return input;
}

PaymentInput PaymentInput::date(const char *name, QString label, QDate lastDate) {
    PaymentInput input = paymentInput(Kind::Date, name, std::move(label));
    input.lastDate = lastDate;
    return input;
}

PaymentInput PaymentInput::amount(const char *name, QString label, FieldValidator check,
                                  QString text) {
    PaymentInput input = paymentInput(Kind::Amount, name, std::move(label));
    input.check = std::move(check);
    input.text = std::move(text);
    return input;
}

PaymentInput PaymentInput::type(const char *name, QString label, QStringList types,
                                FieldValidator check) {
    PaymentInput input = paymentInput(Kind::Type, name, std::move(label));
    input.types = std::move(types);
    input.check = std::move(check);
    return input;
}

PaymentInput PaymentInput::note(const char *name, QString label, int lines) {
    PaymentInput input = paymentInput(Kind::Note, name, std::move(label));
    input.lines = lines;
    return input;
}

PaymentInput PaymentInput::sentAs(std::string key) const {
    // Works on a copy, so it can be chained onto one of the factory calls above while the input it
    // is called on stays unchanged.
    PaymentInput input = *this;
    input.sentKey = std::move(key);
    return input;
}

PaymentRow PaymentRow::pair(PaymentInput left, std::optional<PaymentInput> right) {
    PaymentRow row;
    row.left = std::move(left);
    row.right = std::move(right);
    return row;
}

PaymentRow PaymentRow::across(PaymentInput input) {
    // A wide row carries no right input: the rows constructor places only `left` of such a row.
    PaymentRow row = pair(std::move(input));
    row.wide = true;
    return row;
}

PaymentForm::PaymentForm(const char *objectName, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QString::fromLatin1(objectName));
    m_form = new AppForm(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame =
        new RecordFormFrame(QStringLiteral("Pay Payment"), QStringLiteral("Submit"), false, this);
    layout->addWidget(m_frame);
    m_frame->addSection(QStringLiteral("PAYMENT INFORMATION"), QString());
    // The call is resolved at the click, when the subclass is fully constructed, so the pure
    // virtual `submit` reaches its override.
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { submit(); });
    connect(m_frame, &RecordFormFrame::closeRequested, this, [this] { Navigator::popFrom(this); });
}

// Finds each checked input by name among the form's descendants, so it must run after `m_rows` is
// filled and the inputs are built. Names have to be unique within a form, since the lookup returns
// a single widget.
void PaymentForm::addChecks() {
    for (const PaymentRow &row : std::as_const(m_rows)) {
        for (const PaymentInput *input : {&row.left, row.right ? &*row.right : nullptr}) {
            if (input && input->check)
                m_form->addField(findChild<FormField *>(QString::fromLatin1(input->name)));
        }
    }
}

PaymentForm::PaymentForm(const char *objectName, const QList<PaymentRow> &rows, QWidget *parent)
    : PaymentForm(objectName, parent) {
    m_rows = rows;
    QWidget *card = m_frame->card();
    // Every input first, in row order, then its line on the frame.
    QList<std::pair<QWidget *, QWidget *>> lines;
    for (const PaymentRow &row : rows) {
        QWidget *left = build(row.left, card);
        lines.emplaceBack(left, row.right ? build(*row.right, card) : nullptr);
    }
    addChecks();
    for (int at = 0; at < rows.size(); ++at) {
        const auto [left, right] = lines.at(at);
        if (rows.at(at).wide) {
            m_frame->addWide(left);
            continue;
        }
        if (right)
            shareLineEvenly(left, right);
        // A lone left input goes in with a null right one and keeps its own size policy.
        m_frame->addInputs(left, right);
    }
    m_frame->addButtons();
    m_frame->submitButton()->setMinimumHeight(45);
}

PaymentForm::PaymentForm(const char *objectName, const PaymentColumns &columns, QWidget *parent)
    : PaymentForm(objectName, parent) {
    // Flattens the columns into one row per input, the whole left column before the right: three
    // inputs and two give five rows. `addChecks` and `body` can then treat both kinds of form
    // alike, and the checks run down the left column first.
    for (const QList<PaymentInput> *column : {&columns.left, &columns.right})
        for (const PaymentInput &input : *column)
            m_rows.append(PaymentRow::pair(input));
    m_columnsBox = new QWidget(m_frame->card());
    m_columnsBox->setObjectName(QStringLiteral("paymentColumns"));
    // A plain QBoxLayout, because `arrangeColumns` turns its direction between a row and a stack.
    auto *box = new QBoxLayout(QBoxLayout::LeftToRight, m_columnsBox);
    box->setContentsMargins(0, 0, 0, 0);
    for (const QList<PaymentInput> *inputs : {&columns.left, &columns.right}) {
        // Each column takes half the room whatever its inputs ask for (a type chooser asks for
        // its longest choice), so that the two stand in line.
        auto *column = new QWidget(m_columnsBox);
        column->setObjectName(inputs == &columns.left ? QStringLiteral("paymentLeftColumn")
                                                      : QStringLiteral("paymentRightColumn"));
        column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *stack = new QVBoxLayout(column);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(14);
        // Each input beside its label, in a column of its own.
        for (const PaymentInput &input : *inputs) {
            // The label is shown by the row beside the input, so the field itself is built from a
            // copy without one.
            PaymentInput unlabelled = input;
            unlabelled.label.clear();
            stack->addLayout(labelledFormRow(input.label, build(unlabelled, column), column,
                                             QStringLiteral("@appBarForeground"), 14));
        }
        // Keeps the inputs at the top when the other column is taller. It must stay the last item,
        // as `arrangeColumns` counts on it when it inserts the button.
        stack->addStretch(1);
        box->addWidget(column, 1);
        m_columns.append(column);
    }
    // "Submit" goes to the foot of a column as the columns are arranged.
    m_frame->submitButton()->setMinimumHeight(45);
    // Tab reaches it after the right column's inputs: every input before "Submit".
    m_frame->keyboard()->addTrailingFirst(m_frame->submitButton());
    addChecks();
    m_frame->addWide(m_columnsBox);
    m_frame->setBackArrow();
    m_frame->setCardFlat();
    // The card fills the dialog: its width decides whether the columns stand side by side.
    m_frame->setCardMaximumWidth(1200);
    m_columnsBox->installEventFilter(this);
    // Called once directly, as nothing above has put the button in a column yet; later calls come
    // from the event filter.
    arrangeColumns();
}

bool PaymentForm::eventFilter(QObject *watched, QEvent *event) {
    // A widget already has its new size when its resize event is delivered, so `arrangeColumns`
    // can read the width here. The event is then passed on, not swallowed.
    if (watched == m_columnsBox && event->type() == QEvent::Resize)
        arrangeColumns();
    return QWidget::eventFilter(watched, event);
}

void PaymentForm::arrangeColumns() {
    auto *box = static_cast<QBoxLayout *>(m_columnsBox->layout());
    // Not laid out yet (no width): side by side, as the dialog first asks for its room.
    const int width = m_columnsBox->width();
    // The comparison is strict: 601 pixels stand side by side, 600 are stacked.
    const bool sideBySide = width == 0 || width > columnsSideBySideAbove;
    box->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    box->setSpacing(sideBySide ? 32 : 14);
    // "Submit" ends the left column beside the right one, and the right one below it: after
    // every input, never amid them.
    QWidget *foot = m_columns.value(sideBySide ? 0 : 1);
    QWidget *submit = m_frame->submitButton();
    // Most resizes do not change the arrangement, and then the button stays where it is. This also
    // ends the loop that could arise when moving the button alters the holder's height and so
    // brings another resize.
    if (!foot || submit->parentWidget() == foot)
        return;
    // Changing a widget's parent takes its focus away and can hide it, so the focus is noted
    // before the move, and both are restored after it.
    const bool focused = submit->hasFocus();
    if (QWidget *old = submit->parentWidget(); old && old->layout())
        old->layout()->removeWidget(submit);
    auto *stack = static_cast<QVBoxLayout *>(foot->layout());
    // Before the column's closing stretch.
    stack->insertWidget(stack->count() - 1, submit);
    submit->show();
    if (focused)
        submit->setFocus(Qt::OtherFocusReason);
}

QWidget *PaymentForm::build(const PaymentInput &input, QWidget *card) {
    // `field` is set for every kind and carries the name and the check; `text` is set only for the
    // three kinds made as a text field and stays null for a date or a type.
    FormField *field = nullptr;
    AppTextField *text = nullptr;
    switch (input.kind) {
    case PaymentInput::Kind::Shown:
    case PaymentInput::Kind::Amount:
    case PaymentInput::Kind::Note:
        field = text = new AppTextField(input.label, card);
        break;
    case PaymentInput::Kind::Date:
        field = new AppDatePicker(input.label, card);
        break;
    case PaymentInput::Kind::Type:
        field = new AppDropdown(input.label, card);
        break;
    }
    // `addChecks`, `input` and `body` all find the widget by this name.
    field->setObjectName(QString::fromLatin1(input.name));
    if (auto *date = qobject_cast<AppDatePicker *>(field)) {
        date->setDateRange(QDate(2000, 1, 1), input.lastDate);
        date->setDate(QDate::currentDate());
    } else if (auto *type = qobject_cast<AppDropdown *>(field)) {
        type->setHint(QStringLiteral("Select Payment Type"));
        QList<DropdownItem> types;
        for (const QString &choice : input.types)
            types.append({choice, choice});
        type->setItems(types);
    } else if (input.kind == PaymentInput::Kind::Note) {
        text->setMultiLine(input.lines);
    }
    if (input.check)
        field->setValidator(input.check);
    // A shown text is set even when empty; the other text kinds are filled only when there is
    // something to start from.
    if (text && (input.kind == PaymentInput::Kind::Shown || !input.text.isEmpty()))
        text->setText(input.text);
    if (input.kind == PaymentInput::Kind::Shown) {
        // Shown, not asked for: a light grey fill tells it from the fields to fill in.
        text->setReadOnly(true);
        text->setStyleSheet(
            AppTheme::sheet(QStringLiteral("QLineEdit { background-color: @neutralTint; }")));
    }
    return field;
}

// Takes the names one by one and looks each up in the rows. A name that no row has, or whose input
// was given no key, is passed over silently and leaves no entry.
Json PaymentForm::body(std::initializer_list<const char *> names) const {
    Json sent = Json::object();
    for (const char *name : names) {
        for (const PaymentRow &row : m_rows) {
            for (const PaymentInput *input : {&row.left, row.right ? &*row.right : nullptr}) {
                // Compares the characters, not the pointers, so an equal literal from another
                // source file matches too.
                if (!input || input->sentKey.empty() || qstrcmp(input->name, name) != 0)
                    continue;
                // Each case must ask for the widget class that `build` made for that kind, since
                // the lookup gives null for another class and the result is used unchecked.
                // `this->` is needed because the loop variable hides the member function `input`.
                switch (input->kind) {
                case PaymentInput::Kind::Amount:
                    // Nothing is checked here: text that does not read as an amount is sent as
                    // 0.0, so the form's checks belong before this call.
                    sent[input->sentKey] =
                        FieldValidators::amountOf(this->input<AppTextField>(name)->text())
                            .value_or(0.0);
                    break;
                case PaymentInput::Kind::Date:
                    sent[input->sentKey] = this->input<AppDatePicker>(name)
                                               ->date()
                                               .value_or(QDate::currentDate())
                                               .toString(QStringLiteral("yyyy-MM-dd"))
                                               .toStdString();
                    break;
                case PaymentInput::Kind::Type:
                    sent[input->sentKey] =
                        this->input<AppDropdown>(name)->value().value_or(QString()).toStdString();
                    break;
                case PaymentInput::Kind::Shown:
                case PaymentInput::Kind::Note:
                    sent[input->sentKey] = this->input<AppTextField>(name)->text().toStdString();
                    break;
                }
            }
        }
    }
    return sent;
}
