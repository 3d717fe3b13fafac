#pragma once

#include "core/utils/json.h"
#include "ui/validatable.h"

#include <QCoroTask>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class AppForm;
class RecordFormFrame;

// One input of a payment form: a text shown read-only, the payment date (today unless picked),
// the amount (a decimal, starting as `text`), the payment type (a dropdown of `types`, hint
// "Select Payment Type") or a note of `lines` lines. An input with `check` joins the form's
// checks, in row order; one `sentAs` a key goes into the form's `body`.
struct PaymentInput {
    enum class Kind { Shown, Date, Amount, Type, Note };

    Kind kind = Kind::Shown;
    const char *name = "";
    QString label;
    QString text;
    QStringList types;
    FieldValidator check;
    int lines = 3;
    QDate lastDate;      // a date's latest choice
    std::string sentKey; // empty: not sent

    static PaymentInput shown(const char *name, QString label, QString text);
    static PaymentInput date(const char *name, QString label, QDate lastDate);
    static PaymentInput amount(const char *name, QString label, FieldValidator check,
                               QString text = {});
    static PaymentInput type(const char *name, QString label, QStringList types,
                             FieldValidator check = {});
    static PaymentInput note(const char *name, QString label, int lines);
    PaymentInput sentAs(std::string key) const;
};

// A line of the form: one or two inputs side by side, or one across the whole line.
struct PaymentRow {
    PaymentInput left;
    std::optional<PaymentInput> right;
    bool wide = false;

    static PaymentRow pair(PaymentInput left, std::optional<PaymentInput> right = {});
    static PaymentRow across(PaymentInput input);
};

// The inputs in two columns, each input beside its label (a 140-pixel column): `left`, and
// `right` beside it while the form's content is wider than 600 pixels, else below it; the submit
// button at the foot of the left column, or of the right one below it, so that it always
// follows every input. The top bar's close icon is a back arrow.
struct PaymentColumns {
    QList<PaymentInput> left;
    QList<PaymentInput> right;
};

// The form that records one payment against a record, described by its rows: the frame titled
// "Pay Payment" with its "PAYMENT INFORMATION" section and a "Submit" button (45 pixels high at
// the least), the inputs of the rows in order, the frame's close leaving the overlay. What it
// sends, and when, is the form's own (`submit`).
class PaymentForm : public QWidget {
    Q_OBJECT
public:
    PaymentForm(const char *objectName, const QList<PaymentRow> &rows, QWidget *parent);
    PaymentForm(const char *objectName, const PaymentColumns &columns, QWidget *parent);

    // Side by side above this content width (pixels); at it or below, one under the other.
    static constexpr int columnsSideBySideAbove = 600;

    virtual QCoro::Task<> submit() = 0;

protected:
    RecordFormFrame *frame() const { return m_frame; }
    AppForm *form() const { return m_form; }
    // The named input of the rows; null for another name or type.
    template <class Input> Input *input(const char *name) const {
        return findChild<Input *>(QString::fromLatin1(name));
    }
    // The sent inputs' values under their keys, in the order named: an amount as the number
    // typed, the date as yyyy-MM-dd (today while none is picked), the type chosen (empty for
    // none), a note or shown text as it stands.
    Json body(std::initializer_list<const char *> names) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PaymentForm(const char *objectName, QWidget *parent);
    QWidget *build(const PaymentInput &input, QWidget *card);
    void addChecks();
    void arrangeColumns();

    AppForm *m_form = nullptr;
    RecordFormFrame *m_frame = nullptr;
    QList<PaymentRow> m_rows;
    QWidget *m_columnsBox = nullptr; // the two columns' holder, when laid out in columns
    QList<QWidget *> m_columns;      // left, right
};
