#pragma once

#include "core/utils/json.h"
#include "records/forms/form_input_info.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The rows of a record form as a table: each input says how it looks and what it checks
// (FormInputInfo), which member of `Record` it shows and writes back to (or the JSON key it is
// sent under), and where it goes: a line of one or two inputs on the RecordFormFrame, a line of
// its own, or a place the form's own layout chooses. RecordFormRows builds the inputs, fills them
// from a record and reads them back into a record or a JSON body; the form keeps its own rules
// (dropdown contents, linked inputs, pictures) around them. An input sent under several keys (a
// server that reads either) names them once here: `sentAsText("product_no").alsoSentAs("p_no")`;
// one whose value the form keeps itself (a radio pair, an id picked from a list) is
// `sentByForm("branch")`, its value given to `writeInto`. A page whose values are settings it
// holds (switches, choices) sends them from a small values struct, a `FormRow::setting` per key
// written by `bodyFrom`. A form's repeated entries (the item lines of a purchase) are a small
// table of their own over the entry, each value made from it (`FormRow::keptFrom`) and every
// entry written by `writeEach`.
//
//     static const QList<FormRow<Sale>> rows{
//         FormRow<Sale>::section("Customer", "user"),
//         FormRow<Sale>::pair(FormInput<Sale>::text("saleBill", "Bill *")
//                                 .required("Please enter bill number")
//                                 .member(&Sale::billNumber)),
//     };
//     RecordFormRows<Sale> table(rows, editing);
//     table.placeOn(frame, form);
//     table.fill(sale);            // later: table.readInto(sale)
// `value` under `name` as form fields named after its nesting: a list's values as `name[0]`, ...,
// an object's as `name[key]`, each in turn as deep as it goes.
inline void writeBracketed(Json &body, const std::string &name, const Json &value) {
    if (value.is_array()) {
        for (size_t index = 0; index < value.size(); ++index)
            writeBracketed(body, name + '[' + std::to_string(index) + ']', value.at(index));
    } else if (value.is_object()) {
        for (const auto &[key, item] : value.items())
            writeBracketed(body, name + '[' + key + ']', item);
    } else {
        body[name] = value;
    }
}

template <class Record> struct FormInput : FormInputInfo {
    // The text the input shows for a record; none: the input is not filled.
    std::function<QString(const Record &)> shown;
    // Writes the input's text back into a record; none: nothing is written.
    std::function<void(Record &, const QString &)> stored;
    // The key the input's value is sent under, and that value; empty: not sent.
    std::string sentKey;
    std::function<Json(const QString &)> sent;
    // Further keys the same value is sent under, each right after the one before.
    std::vector<std::string> aliasKeys;
    // Left out of the body while its trimmed text is empty.
    bool sentOnlyFilled = false;
    // A list or an object sent as form fields named after its nesting (`bracketed`).
    bool sentBracketed = false;
    // Left out of the body while the input shows exactly this text (`unlessShowing`).
    std::optional<QString> standIn;
    // The form gives the value (`sentByForm`).
    bool formSends = false;
    // No input shows it: a value the form keeps by itself (`kept`).
    bool withoutInput = false;
    // The value sent for a record as it stands (`sentFrom`); none: left out.
    std::function<std::optional<Json>(const Record &)> sentValue;

    static FormInput of(Kind kind, QString name, QString label) {
        FormInput input;
        input.kind = kind;
        input.name = std::move(name);
        input.label = std::move(label);
        return input;
    }
    static FormInput text(QString name, QString label) {
        return of(Kind::Text, std::move(name), std::move(label));
    }
    static FormInput multiLine(QString name, QString label, int lines) {
        FormInput input = of(Kind::MultiLine, std::move(name), std::move(label));
        input.lines = lines;
        return input;
    }
    static FormInput password(QString name, QString label) {
        return of(Kind::Password, std::move(name), std::move(label));
    }
    static FormInput dropdown(QString name, QString label) {
        return of(Kind::Dropdown, std::move(name), std::move(label));
    }
    static FormInput searchableDropdown(QString name, QString label) {
        return of(Kind::SearchableDropdown, std::move(name), std::move(label));
    }
    static FormInput datePicker(QString name, QString label) {
        return of(Kind::DatePicker, std::move(name), std::move(label));
    }
    static FormInput custom(QString name, QString label) {
        return of(Kind::Custom, std::move(name), std::move(label));
    }
    // A value sent with no input of its own (a stored price sent back, a flag always 0): the
    // form gives it (`sentByForm`) or `sentAs` makes it from empty text.
    static FormInput kept(QString name) {
        FormInput input = of(Kind::Custom, std::move(name), QString());
        input.withoutInput = true;
        return input;
    }

    // ---- Look
    FormInput withHint(QString text) const { return with(&FormInput::hint, std::move(text)); }
    FormInput whenEditing(QString label) const {
        return with(&FormInput::editLabel, std::move(label));
    }
    FormInput withKeys(Keys keys) const { return with(&FormInput::keys, keys); }
    FormInput limitedTo(int length) const { return with(&FormInput::maxLength, length); }
    FormInput withIcon(QString iconName) const {
        return with(&FormInput::prefixIcon, std::move(iconName));
    }
    FormInput withItems(QList<DropdownItem> choices) const {
        return with(&FormInput::items, std::move(choices));
    }
    FormInput withMenuHeight(int pixels) const { return with(&FormInput::menuHeight, pixels); }
    FormInput withDateFormat(QString format) const {
        return with(&FormInput::dateFormat, std::move(format));
    }
    FormInput formattedBy(std::shared_ptr<const TextInputFormatter> formatter) const {
        FormInput input = *this;
        input.formatters.append(std::move(formatter));
        return input;
    }

    // ---- Checks (see FormInputInfo for their order)
    FormInput required(QString text) const {
        return with(&FormInput::requiredText, std::move(text));
    }
    FormInput requiredWhenAdding(QString text) const {
        FormInput input = required(std::move(text));
        input.requiredOnlyWhenAdding = true;
        return input;
    }
    FormInput exactly(int length, QString text) const {
        FormInput input = with(&FormInput::exactLengthText, std::move(text));
        input.exactLength = length;
        return input;
    }
    FormInput holding(QChar character, QString text) const {
        FormInput input = with(&FormInput::mustHoldText, std::move(text));
        input.mustHold = character;
        return input;
    }
    FormInput number(QString text) const { return with(&FormInput::numberText, std::move(text)); }
    FormInput checkedBy(FieldValidator validator) const {
        return with(&FormInput::check, std::move(validator));
    }

    // ---- Binding
    // A text member: shown as it is, written back trimmed.
    FormInput member(QString Record::*field) const {
        return shownAs([field](const Record &r) { return r.*field; })
            .storedAs([field](Record &r, const QString &text) { r.*field = text.trimmed(); });
    }
    // An optional text: none shows empty; written back trimmed (empty included).
    FormInput member(std::optional<QString> Record::*field) const {
        return shownAs([field](const Record &r) { return (r.*field).value_or(QString()); })
            .storedAs([field](Record &r, const QString &text) { r.*field = text.trimmed(); });
    }
    // An amount: shown through `format`, written back as the number typed (0 for none); more
    // than two decimals are refused (FieldValidators::decimalsError).
    FormInput amount(double Record::*field, QString (*format)(double)) const {
        return with(&FormInput::money, true)
            .shownAs([field, format](const Record &r) { return format(r.*field); })
            .storedAs([field](Record &r, const QString &text) {
                r.*field = FormInputs::numberOf(text).value_or(0.0);
            });
    }
    FormInput shownAs(std::function<QString(const Record &)> show) const {
        return with(&FormInput::shown, std::move(show));
    }
    FormInput storedAs(std::function<void(Record &, const QString &)> store) const {
        return with(&FormInput::stored, std::move(store));
    }
    FormInput sentAs(std::string key, std::function<Json(const QString &)> value) const {
        FormInput input = with(&FormInput::sentKey, std::move(key));
        input.sent = std::move(value);
        return input;
    }
    // Sent as the text typed, trimmed.
    FormInput sentAsText(std::string key) const {
        return sentAs(std::move(key),
                      [](const QString &text) { return Json(text.trimmed().toStdString()); });
    }
    // Sent as the text typed, blanks included (a server that keeps the text as it came).
    FormInput sentAsTyped(std::string key) const {
        return sentAs(std::move(key), [](const QString &text) { return Json(text.toStdString()); });
    }
    // Sent under `key` with the value the form gives when it writes its body (a choice the form
    // keeps itself: a radio pair, ids picked from lists).
    FormInput sentByForm(std::string key) const {
        FormInput input = with(&FormInput::sentKey, std::move(key));
        input.sent = nullptr;
        input.formSends = true;
        return input;
    }
    FormInput alsoSentAs(std::string key) const {
        FormInput input = *this;
        input.aliasKeys.push_back(std::move(key));
        return input;
    }
    // Not sent at all while empty (the server keeps its value); a value the form gives, while it
    // is null or an empty text, list or object.
    FormInput unlessEmpty() const { return with(&FormInput::sentOnlyFilled, true); }
    // A list or an object given by the form goes as one field per value, named after where it
    // lies: `Tax[0]`, `notes[0][note_text]` (a multipart form whose server reads the nesting
    // from the names).
    FormInput bracketed() const { return with(&FormInput::sentBracketed, true); }
    // Not sent while the input shows exactly `text`: a stand-in shown for a value the record
    // lacks is never sent back as if it were one.
    FormInput unlessShowing(QString text) const {
        return with(&FormInput::standIn, std::optional<QString>(std::move(text)));
    }
    // Sent under `key` as `value` answers for the record `writeFrom` (or `writeEach`) writes, left
    // out when it answers none: a page whose values are settings it holds (a switch, a choice not
    // made yet), a figure of a repeated entry (a line's quantity or price).
    FormInput sentFrom(std::string key,
                       std::function<std::optional<Json>(const Record &)> value) const {
        FormInput input = with(&FormInput::sentKey, std::move(key));
        input.sent = nullptr;
        input.sentValue = std::move(value);
        return input;
    }
    // Sent as the text the member holds, as it stands; left out while it holds none.
    FormInput sentFrom(std::string key, std::optional<QString> Record::*field) const {
        return sentFrom(std::move(key), [field](const Record &r) -> std::optional<Json> {
            if (!(r.*field))
                return std::nullopt;
            return Json((r.*field)->toStdString());
        });
    }
    // Sent as the number typed (0.0 for none).
    FormInput sentAsAmount(std::string key) const {
        return sentAs(std::move(key), [](const QString &text) {
            return Json(FormInputs::numberOf(text).value_or(0.0));
        });
    }

private:
    template <class Member, class Value> FormInput with(Member field, Value value) const {
        FormInput input = *this;
        input.*field = std::move(value);
        return input;
    }
};

// A line of the table: a section heading, one or two inputs side by side, one input across the
// whole line, or one the form places itself.
template <class Record> struct FormRow {
    enum class Place { Line, Wide, ByForm };

    QString heading; // with `headingIcon`: a section heading
    QString headingIcon;
    std::optional<FormInput<Record>> left;
    std::optional<FormInput<Record>> right;
    Place place = Place::Line;

    static FormRow section(QString title, QString icon) {
        FormRow row;
        row.heading = std::move(title);
        row.headingIcon = std::move(icon);
        return row;
    }
    static FormRow pair(FormInput<Record> left, std::optional<FormInput<Record>> right = {}) {
        FormRow row;
        row.left = std::move(left);
        row.right = std::move(right);
        return row;
    }
    static FormRow wide(FormInput<Record> input) {
        FormRow row = pair(std::move(input));
        row.place = Place::Wide;
        return row;
    }
    static FormRow placedByForm(FormInput<Record> input) {
        FormRow row = pair(std::move(input));
        row.place = Place::ByForm;
        return row;
    }
    // A value the page holds with no input of its own (a settings tab's switch or choice), sent
    // under `key` as `sentFrom` takes it from the record `writeFrom` writes.
    template <class Value> static FormRow setting(std::string key, Value value) {
        const QString name = QString::fromStdString(key);
        return placedByForm(
            FormInput<Record>::kept(name).sentFrom(std::move(key), std::move(value)));
    }
    // A value of the record no input shows, sent under `key` (`FormInput::sentFrom`).
    static FormRow keptFrom(std::string key, std::function<Json(const Record &)> value) {
        return setting(std::move(key), std::move(value));
    }
};

// The inputs of one form, built from its rows. Inputs are found by name; an input is built once.
// The form checks its inputs in the order they joined it (placeOn and joinAll: row order).
template <class Record> class RecordFormRows {
public:
    // Builds a Custom input: given the input and the label it shows.
    using CustomBuilder =
        std::function<QWidget *(const FormInput<Record> &, const QString &label, QWidget *parent)>;

    RecordFormRows(QList<FormRow<Record>> rows, bool editing)
        : m_rows(std::move(rows))
        , m_editing(editing) {}

    const QList<FormRow<Record>> &rows() const { return m_rows; }

    // Builds every input in row order on the frame's card, places the rows the frame places and
    // joins the checks to `form`; rows placed by the form are built for it to fetch.
    void placeOn(RecordFormFrame *frame, AppForm *form, const CustomBuilder &custom = {}) {
        QWidget *card = FormInputs::cardOf(frame);
        for (const FormRow<Record> &row : m_rows) {
            QWidget *left = row.left ? buildInput(*row.left, card, custom) : nullptr;
            QWidget *right = row.right ? buildInput(*row.right, card, custom) : nullptr;
            if (row.place != FormRow<Record>::Place::ByForm)
                FormInputs::place(frame, row.heading, row.headingIcon, left, right,
                                  row.place == FormRow<Record>::Place::Wide);
        }
        joinAll(form);
    }

    // Builds the named input under `parent` (the first time), its checks joined to `form` when
    // one is given.
    QWidget *build(const QString &name, QWidget *parent, AppForm *form = nullptr) {
        const FormInput<Record> *input = find(name);
        if (!input)
            return nullptr;
        QWidget *widget = buildInput(*input, parent, {});
        FormInputs::join(widget, form);
        return widget;
    }

    // Joins the checks of every built input to `form`, in row order.
    void joinAll(AppForm *form) const {
        forEachInput([&](const FormInput<Record> &input) {
            FormInputs::join(this->input(input.name), form);
        });
    }

    QWidget *input(const QString &name) const { return m_built.value(name); }
    template <class Widget> Widget *inputAs(const QString &name) const {
        return qobject_cast<Widget *>(input(name));
    }
    // The text (or chosen value) the named input holds.
    QString text(const QString &name) const { return FormInputs::textOf(input(name)); }

    const FormInput<Record> *find(const QString &name) const {
        for (const FormRow<Record> &row : m_rows) {
            if (row.left && row.left->name == name)
                return &*row.left;
            if (row.right && row.right->name == name)
                return &*row.right;
        }
        return nullptr;
    }

    // Shows a record in every built input that has a member to show.
    void fill(const Record &record) const {
        forEachInput([&](const FormInput<Record> &input) {
            if (QWidget *widget = this->input(input.name); widget && input.shown)
                FormInputs::setText(widget, input.shown(record));
        });
    }
    // Writes every built input with a member back into `record`, in row order; members no row
    // writes keep their values.
    void readInto(Record &record) const {
        forEachInput([&](const FormInput<Record> &input) {
            if (QWidget *widget = this->input(input.name); widget && input.stored)
                input.stored(record, FormInputs::textOf(widget));
        });
    }
    // The value of an input the form sends itself (`sentByForm`).
    using FormValue = std::function<Json(const FormInput<Record> &)>;
    // Sets every sent key of a built input (and its aliases) in `body`, in row order; `formValue`
    // gives the values the form keeps itself.
    void writeInto(Json &body, const FormValue &formValue = {}) const {
        forEachInput([&](const FormInput<Record> &input) { writeOne(input, body, formValue); });
    }
    // The same for the named inputs only, in the order named: a form whose body mixes the
    // table's inputs with its own.
    void writeInto(Json &body, std::initializer_list<const char *> names,
                   const FormValue &formValue = {}) const {
        for (const char *name : names)
            if (const FormInput<Record> *input = find(QString::fromLatin1(name)))
                writeOne(*input, body, formValue);
    }

    // The body of a record no input shows (stored values sent again, a settings page's values):
    // every input sends its `sentFrom` value for `record`, or what it would show, in row order.
    void writeFrom(const Record &record, Json &body) const {
        forEachInput([&](const FormInput<Record> &input) {
            if (input.sentValue) {
                const std::optional<Json> value = input.sentValue(record);
                if (value && !(input.sentOnlyFilled && emptyValue(*value)))
                    writeJson(input, *value, body);
            } else if (input.shown) {
                writeValue(input, input.shown(record), body);
            }
        });
    }
    // `writeFrom` into a new object.
    Json bodyFrom(const Record &record) const {
        Json body = Json::object();
        writeFrom(record, body);
        return body;
    }
    // A form's repeated entries (the lines of a purchase), one object each as `writeFrom`
    // writes it, in their order.
    Json writeEach(const QList<Record> &records) const {
        Json entries = Json::array();
        for (const Record &record : records) {
            Json entry = Json::object();
            writeFrom(record, entry);
            entries.push_back(std::move(entry));
        }
        return entries;
    }

    // Takes a widget the form built and laid out itself as the named input: filled, read and
    // sent as the table says.
    void adopt(const QString &name, QWidget *widget) { m_built.insert(name, widget); }
    // Adopts every input the form built itself under `form`, found by the input's name as its
    // object name (a form whose fields all have their own layout).
    void adoptByName(const QWidget *form) {
        forEachInput([&](const FormInput<Record> &input) {
            if (!input.withoutInput)
                if (QWidget *widget = form->findChild<QWidget *>(input.name))
                    m_built.insert(input.name, widget);
        });
    }

private:
    void writeOne(const FormInput<Record> &input, Json &body, const FormValue &formValue) const {
        QWidget *widget = this->input(input.name);
        if (!widget && !input.withoutInput)
            return;
        if (!input.sent && input.formSends && formValue) {
            const Json value = formValue(input);
            if (!input.sentOnlyFilled || !emptyValue(value))
                writeJson(input, value, body);
        } else {
            writeValue(input, widget ? FormInputs::textOf(widget) : QString(), body);
        }
    }

    static bool emptyValue(const Json &value) {
        return value.is_null() || ((value.is_array() || value.is_object()) && value.empty()) ||
               (value.is_string() && value.template get_ref<const std::string &>().empty());
    }

    static void writeValue(const FormInput<Record> &input, const QString &text, Json &body) {
        if (!input.sent || (input.sentOnlyFilled && text.trimmed().isEmpty()) ||
            (input.standIn && text == *input.standIn))
            return;
        writeJson(input, input.sent(text), body);
    }

    static void writeJson(const FormInput<Record> &input, const Json &value, Json &body) {
        if (input.sentBracketed) {
            writeBracketed(body, input.sentKey, value);
            return;
        }
        body[input.sentKey] = value;
        for (const std::string &alias : input.aliasKeys)
            body[alias] = value;
    }

    QWidget *buildInput(const FormInput<Record> &input, QWidget *parent,
                        const CustomBuilder &custom) {
        if (QWidget *built = m_built.value(input.name))
            return built;
        if (input.withoutInput)
            return nullptr;
        QWidget *widget =
            input.kind == FormInputInfo::Kind::Custom
                ? (custom ? custom(input, FormInputs::labelOf(input, m_editing), parent) : nullptr)
                : FormInputs::build(input, m_editing, parent);
        if (widget)
            m_built.insert(input.name, widget);
        return widget;
    }

    template <class Visit> void forEachInput(const Visit &visit) const {
        for (const FormRow<Record> &row : m_rows) {
            if (row.left)
                visit(*row.left);
            if (row.right)
                visit(*row.right);
        }
    }

    QList<FormRow<Record>> m_rows;
    bool m_editing = false;
    QHash<QString, QPointer<QWidget>> m_built;
};
