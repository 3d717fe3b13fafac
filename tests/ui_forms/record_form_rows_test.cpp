/*
 * Checks that a form described as a table of rows shows a record's values in its inputs, reads
 * typed texts back into the record, validates them and writes the JSON body to send. The first
 * helpers pair a sample record with its rows and run the whole path: place, fill, type, read back,
 * write; another helper checks a single input in a one-row form. Data-driven slots feed these
 * helpers, while later slots drive tables directly for fields the form made itself, values with no
 * input, and bodies made from records alone. Bodies are compared as dumped text, so key order and
 * number format count as well as values. Frames, forms and tables are built anew on each run, so
 * cases share no widget state.
 */
#include "core/utils/money_text.h"
#include "models/product_model.h"
#include "models/report_model.h"
#include "models/supplier_model.h"
#include "models/vehicle_model.h"
#include "models/vehicle_sale_model.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_rows.h"
#include "support/test_json.h"
#include "support/test_registry.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "ui/form_field.h"

#include <QStringList>
#include <QTest>
#include <functional>

namespace {

// What a user sees of a table over one record type: the texts its inputs show for a record, and,
// once other texts are typed, the record read back (and the body written) from them.
struct Outcome {
    // Taken after the fill and before any typing, one text per input in row order, left before
    // right. An input that shows nothing still adds an empty text, so positions match the typed
    // list.
    QStringList shown;
    // The record after the read, flattened to one text by the walk's own describe function, so
    // that records of different types fit the same column.
    QString readBack;
    QString body;
};
using Walk = std::function<Outcome(const QStringList &typed)>;

// Fills the inputs of `rows` from `record`, types `typed` into them in row order, reads back.
template <class Record>
Outcome walk(QList<FormRow<Record>> rows, Record record, const QStringList &typed,
             const std::function<QString(const Record &)> &describe) {
    // The record comes in by value, so the walk can fill from it and read into it without touching
    // the caller's sample.
    RecordFormFrame frame(QStringLiteral("Form"), QStringLiteral("SUBMIT"), false);
    AppForm form;
    // The second argument is the editing flag, the same one checkOf passes on; a walk always
    // starts from an existing record, so it is true here.
    RecordFormRows<Record> table(rows, true);
    table.placeOn(&frame, &form);
    table.fill(record);
    Outcome outcome;
    // Typed texts are matched to inputs by position, not by name, so this list fixes their order.
    // A row may lack either side, and a section heading adds no name: the sale table has two rows
    // but only two names, both from its pair.
    QStringList names;
    for (const FormRow<Record> &row : table.rows())
        for (const auto &input : {row.left, row.right})
            if (input)
                names.append(input->name);
    // This has to run before the typing below, or it would report the typed texts instead of the
    // record's.
    for (const QString &name : names)
        outcome.shown.append(table.text(name));
    // Stops at the shorter list: a surplus typed text is ignored, and an input with no typed text
    // keeps what the fill put there.
    for (int i = 0; i < typed.size() && i < names.size(); ++i)
        FormInputs::setText(table.input(names.at(i)), typed.at(i));
    // Reads into the same record that filled the inputs. A value no row stores therefore keeps its
    // old content, which describe can then show.
    table.readInto(record);
    outcome.readBack = describe(record);
    Json body = Json::object();
    // The record is not passed here: the body comes from the inputs, so an input can send a value
    // even when it has no member to store it in.
    table.writeInto(body);
    outcome.body = QString::fromStdString(body.dump());
    return outcome;
}

// Neither input is given a key to send under, so this walk's body is expected to stay an empty
// object whatever is typed.
Walk saleWalk() {
    return [](const QStringList &typed) {
        using Row = FormRow<VehicleSaleModel>;
        using Input = FormInput<VehicleSaleModel>;
        VehicleSaleModel sale;
        sale.billNumber = QStringLiteral("B-7");
        sale.price = 1500.75;
        // Date, status and vehicle id have no row. They are set so that a read that reset the
        // record, instead of changing only the bound members, would alter the tail
        // "2025-02-03|Pending|3".
        sale.saleDate = QStringLiteral("2025-02-03");
        sale.status = QStringLiteral("Pending");
        sale.vehicleId = QStringLiteral("3");
        return walk<VehicleSaleModel>(
            {Row::section("Sale", "user"),
             Row::pair(
                 Input::text("bill", "Bill *").member(&VehicleSaleModel::billNumber),
                 Input::text("price", "Price").amount(&VehicleSaleModel::price, MoneyText::plain))},
            sale, typed, [](const VehicleSaleModel &s) {
                // What the rows do not bind stays as the record held it.
                return QStringList{s.billNumber, QString::number(s.price), s.saleDate, s.status,
                                   s.vehicleId.value_or(QStringLiteral("-"))}
                    .join(QLatin1Char('|'));
            });
    };
}

// Covers two ways of binding: an optional member bound directly, and a plate that goes through its
// own pair of functions for showing and storing.
Walk vehicleWalk() {
    return [](const QStringList &typed) {
        using Row = FormRow<VehicleModel>;
        using Input = FormInput<VehicleModel>;
        VehicleModel vehicle;
        vehicle.numberPlate = QStringLiteral("KA01");
        vehicle.modelYear = QStringLiteral("2019");
        // Bound by no row, so it must come out of the read as it went in.
        vehicle.chassisNo = QStringLiteral("CH-1");
        return walk<VehicleModel>(
            {Row::wide(Input::text("year", "Model Year").member(&VehicleModel::modelYear)),
             Row::placedByForm(Input::text("plate", "Plate")
                                   .shownAs([](const VehicleModel &v) { return v.numberPlate; })
                                   .storedAs([](VehicleModel &v, const QString &text) {
                                       // A storing function does its own clean-up. Typed " ka02 ab
                                       // " loses its outer blanks and is upper-cased to "KA02 AB";
                                       // the blank inside stays.
                                       v.numberPlate = text.trimmed().toUpper();
                                   }))},
            vehicle, typed, [](const VehicleModel &v) {
                // The word "none" makes a missing year distinguishable from an empty one: clearing
                // the year input must give a leading empty part, not "none".
                return QStringList{v.modelYear.value_or(QStringLiteral("none")), v.numberPlate,
                                   v.chassisNo}
                    .join(QLatin1Char('|'));
            });
    };
}

// The first input is both bound and sent, the second only sent. That separates what reaches the
// record from what reaches the body.
Walk complianceWalk() {
    return [](const QStringList &typed) {
        using Row = FormRow<ComplianceModel>;
        using Input = FormInput<ComplianceModel>;
        ComplianceModel tax;
        tax.registrationTax = 1200;
        // No input is bound to this value, so it reads back as 40.5 although the second input has
        // "x" typed into it and sends 0.0.
        tax.municipalRoadTax = 40.5;
        return walk<ComplianceModel>(
            {Row::pair(Input::text("rto", "RTO")
                           .amount(&ComplianceModel::registrationTax, MoneyText::plain)
                           .sentAsAmount("rto_tax"),
                       Input::text("mun", "Road").sentAsAmount("mun_tax"))},
            tax, typed, [](const ComplianceModel &c) {
                return QStringList{QString::number(c.registrationTax),
                                   QString::number(c.municipalRoadTax)}
                    .join(QLatin1Char('|'));
            });
    };
}

// Inputs sent under a second key: the value goes under both, the alias right after its key.
Walk productWalk() {
    // The margin has no member, so it is missing from the read-back text and can be seen only in
    // the body, where 12.5 must appear under both of its keys.
    return [](const QStringList &typed) {
        using Row = FormRow<ProductModel>;
        using Input = FormInput<ProductModel>;
        ProductModel product;
        product.productNo = QStringLiteral("P-1");
        product.name = QStringLiteral("Oil filter");
        return walk<ProductModel>(
            {Row::pair(Input::text("no", "Number")
                           .member(&ProductModel::productNo)
                           .sentAsText("product_no")
                           .alsoSentAs("p_no"),
                       Input::text("name", "Name").member(&ProductModel::name).sentAsText("name")),
             Row::placedByForm(Input::text("margin", "Margin")
                                   .sentAsAmount("markup_margin")
                                   .alsoSentAs("margin"))},
            product, typed, [](const ProductModel &p) {
                return QStringList{p.productNo, p.name}.join(QLatin1Char('|'));
            });
    };
}

// Chains two aliases on one input to show that a second alias adds a key and does not replace the
// first.
Walk supplierWalk() {
    return [](const QStringList &typed) {
        using Row = FormRow<SupplierModel>;
        using Input = FormInput<SupplierModel>;
        SupplierModel supplier;
        supplier.mobile = QStringLiteral("9847012345");
        return walk<SupplierModel>({Row::wide(Input::text("mobile", "Mobile")
                                                  .member(&SupplierModel::mobile)
                                                  .sentAsText("mobile")
                                                  .alsoSentAs("mobile_no")
                                                  .alsoSentAs("phone"))},
                                   supplier, typed,
                                   [](const SupplierModel &s) { return s.mobile; });
    };
}

// One input checked by a form built from a table.
struct CheckCase {
    // Gives the message the field shows, or nullopt when the form passes. Hiding the record type
    // behind a plain function lets one data column hold checks for sale, compliance and vehicle
    // inputs.
    std::function<std::optional<QString>(const QString &typed, bool editing)> run;
};

// Runs one input through a real form: place it alone in a table, type the text, validate, then
// read the field's error. The editing flag goes to the table because some checks depend on it.
template <class Record>
std::optional<QString> checkOf(FormInput<Record> input, const QString &typed, bool editing) {
    RecordFormFrame frame(QStringLiteral("Form"), QStringLiteral("SUBMIT"), false);
    AppForm form;
    RecordFormRows<Record> table({FormRow<Record>::pair(input)}, editing);
    table.placeOn(&frame, &form);
    FormInputs::setText(table.input(input.name), typed);
    // Validation must come before the error text is read, since the result and the shown message
    // are compared as two views of the same run.
    const bool valid = form.validate();
    // The template keyword is needed because the table's type depends on Record; without it the
    // compiler would read the angle bracket as a comparison.
    const QString shown = table.template inputAs<FormField>(input.name)->errorText();
    // A form that passes shows nothing, and one that fails shows why.
    if (valid != shown.isEmpty())
        return QStringLiteral("form and field disagree");
    // An empty error text becomes nullopt. The disagreement text returned above matches no
    // expected message, so such a case fails in the comparison and prints the reason.
    return shown.isEmpty() ? std::nullopt : std::optional<QString>(shown);
}

} // namespace

// Qt Test keeps data columns as QVariant values, so types used in addColumn and QFETCH must be
// known to the meta-type system. The macro has to stand at global scope, after the unnamed
// namespace is closed.
Q_DECLARE_METATYPE(Walk)
Q_DECLARE_METATYPE(CheckCase)
Q_DECLARE_METATYPE(std::optional<QString>)

class RecordFormRowsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this slot with the one of the same name without "_data" and runs that once per
    // row. Values are streamed in the order the columns are added, and their types must match.
    void fillsFromARecordAndReadsBack_data() {
        QTest::addColumn<Walk>("walk");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<QString>("body");
        // Texts are written back trimmed; amounts as the number typed, 0 for none.
        QTest::newRow("sale") << saleWalk()
                              << QStringList{QStringLiteral("  B-8 "), QStringLiteral(" 99.5")}
                              << QStringList{QStringLiteral("B-7"), QStringLiteral("1500.75")}
                              << QStringLiteral("B-8|99.5|2025-02-03|Pending|3")
                              << QStringLiteral("{}");
        // An empty text replaces "B-7", so the read-back starts with nothing before the first bar.
        // The price "abc" is no number and reads as 0 instead of leaving 1500.75 in place.
        QTest::newRow("sale, nothing typed")
            << saleWalk() << QStringList{QString(), QStringLiteral("abc")}
            << QStringList{QStringLiteral("B-7"), QStringLiteral("1500.75")}
            << QStringLiteral("|0|2025-02-03|Pending|3") << QStringLiteral("{}");
        // An optional text read back empty is an empty text, not none; a placed-by-form input is
        // filled and read all the same.
        QTest::newRow("vehicle") << vehicleWalk()
                                 << QStringList{QString(), QStringLiteral(" ka02 ab ")}
                                 << QStringList{QStringLiteral("2019"), QStringLiteral("KA01")}
                                 << QStringLiteral("|KA02 AB|CH-1") << QStringLiteral("{}");
        // The body holds the sent keys in row order; an input without a member shows nothing.
        QTest::newRow("compliance")
            << complianceWalk() << QStringList{QStringLiteral("1500"), QStringLiteral("x")}
            << QStringList{QStringLiteral("1200"), QString()} << QStringLiteral("1500|40.5")
            << QStringLiteral(R"({"rto_tax":1500.0,"mun_tax":0.0})");
        // A text goes trimmed under its key and each alias, in the order the table names them.
        QTest::newRow("product, aliases")
            << productWalk()
            << QStringList{QStringLiteral(" P-2 "), QStringLiteral("Air filter"),
                           QStringLiteral("12.5")}
            << QStringList{QStringLiteral("P-1"), QStringLiteral("Oil filter"), QString()}
            << QStringLiteral("P-2|Air filter")
            << QStringLiteral(
                   R"({"product_no":"P-2","p_no":"P-2","name":"Air filter","markup_margin":12.5,"margin":12.5})");
        // The trailing blank is gone from the record and from all three keys alike, so the aliases
        // repeat the cleaned value and not the raw text.
        QTest::newRow("supplier, two aliases")
            << supplierWalk() << QStringList{QStringLiteral("9847000000 ")}
            << QStringList{QStringLiteral("9847012345")} << QStringLiteral("9847000000")
            << QStringLiteral(
                   R"({"mobile":"9847000000","mobile_no":"9847000000","phone":"9847000000"})");
    }

    // A form that mixes the table's inputs with its own writes the named ones where it wants
    // them: in the order named, aliases included, unknown names skipped.
    void namedInputsAreWrittenInTheOrderNamed() {
        using Row = FormRow<ProductModel>;
        using Input = FormInput<ProductModel>;
        // No record is involved: the inputs are typed into directly, and neither has a member, as
        // only the writing is under test.
        RecordFormFrame frame(QStringLiteral("Form"), QStringLiteral("SUBMIT"), false);
        AppForm form;
        RecordFormRows<ProductModel> table(
            {Row::pair(Input::text("no", "Number").sentAsText("product_no").alsoSentAs("p_no"),
                       Input::text("name", "Name").sentAsText("name"))},
            false);
        table.placeOn(&frame, &form);
        FormInputs::setText(table.input(QStringLiteral("no")), QStringLiteral("P-9"));
        FormInputs::setText(table.input(QStringLiteral("name")), QStringLiteral(" Belt "));
        Json body = Json::object();
        // Put in before the table writes, to show that existing entries are kept and that the
        // table's keys are added after them.
        body["branch_id"] = "2";
        // The names reverse the row order, so "name" must come before "product_no". The expected
        // text also relies on Json keeping insertion order: sorted keys would put "p_no" ahead of
        // "product_no".
        table.writeInto(body, {"name", "missing", "no"});
        QCOMPARE(
            QString::fromStdString(body.dump()),
            QStringLiteral(R"({"branch_id":"2","name":"Belt","product_no":"P-9","p_no":"P-9"})"));
    }
    void fillsFromARecordAndReadsBack() {
        QFETCH(Walk, walk);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        QFETCH(QString, readBack);
        QFETCH(QString, body);
        // Here walk is the function fetched from the row; the local variable hides the template of
        // the same name above.
        const Outcome outcome = walk(typed);
        // QCOMPARE leaves the slot at the first mismatch, so a wrong fill is reported before the
        // read-back and body that follow from it.
        QCOMPARE(outcome.shown, shown);
        QCOMPARE(outcome.readBack, readBack);
        QCOMPARE(outcome.body, body);
    }

    void checksShowTheFirstFailingMessage_data() {
        QTest::addColumn<CheckCase>("check");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<std::optional<QString>>("message");
        using Sale = FormInput<VehicleSaleModel>;
        using Tax = FormInput<ComplianceModel>;
        using Vehicle = FormInput<VehicleModel>;
        // Wraps an input in a CheckCase by capturing a copy, so one configured input can serve
        // several rows. The two lambdas below do the same for the other record types, because
        // checkOf must be instantiated for each.
        const auto sale = [](Sale input) {
            return CheckCase{[input](const QString &typed, bool editing) {
                return checkOf(input, typed, editing);
            }};
        };
        const auto tax = [](Tax input) {
            return CheckCase{[input](const QString &typed, bool editing) {
                return checkOf(input, typed, editing);
            }};
        };
        const auto vehicle = [](Vehicle input) {
            return CheckCase{[input](const QString &typed, bool editing) {
                return checkOf(input, typed, editing);
            }};
        };
        const QString required = QStringLiteral("Please enter bill number");
        // The message serves both as the configured text and as the expected result. Three blanks
        // must count as nothing entered, so the check has to look at the trimmed text.
        const CheckCase bill = sale(Sale::text("bill", "Bill *").required(required));
        QTest::newRow("required, blanks")
            << bill << QStringLiteral("   ") << false << std::optional<QString>(required);
        QTest::newRow("required, given")
            << bill << QStringLiteral("B-1") << false << std::optional<QString>();

        // Two checks on one input. An empty text must stop at "Required", while "12x" passes that
        // one and is caught by the number check.
        const CheckCase amount =
            tax(Tax::text("rto", "").required("Required").number("Enter a valid amount"));
        QTest::newRow("amount, empty")
            << amount << QString() << true << std::optional<QString>(QStringLiteral("Required"));
        QTest::newRow("amount, not a number")
            << amount << QStringLiteral("12x") << true
            << std::optional<QString>(QStringLiteral("Enter a valid amount"));
        // Blanks around a number are accepted, in line with the reading of " 99.5" as 99.5 in the
        // sale walk.
        QTest::newRow("amount, spaced")
            << amount << QStringLiteral(" 12.5 ") << true << std::optional<QString>();
        // The number check on its own lets an empty text through; an amount becomes compulsory
        // only by adding required.
        const CheckCase optionalAmount =
            sale(Sale::text("discount", "Discount").number("Please enter a valid amount"));
        QTest::newRow("optional amount, empty")
            << optionalAmount << QString() << false << std::optional<QString>();

        // The same empty text gives opposite results depending on the editing flag alone: a
        // message when adding, none when editing.
        const CheckCase password = vehicle(
            Vehicle::password("password", "Password *").requiredWhenAdding("Enter Password"));
        QTest::newRow("required when adding, adding")
            << password << QString() << false
            << std::optional<QString>(QStringLiteral("Enter Password"));
        QTest::newRow("required when adding, editing")
            << password << QString() << true << std::optional<QString>();

        // An empty text breaks both rules, so the row for it shows that the check named first
        // supplies the message.
        const CheckCase mobile = vehicle(Vehicle::text("mobile", "Mobile *")
                                             .required("Enter Mobile No.")
                                             .exactly(10, "Must be exactly 10 digits"));
        QTest::newRow("required before length")
            << mobile << QString() << false
            << std::optional<QString>(QStringLiteral("Enter Mobile No."));
        // Seven characters as typed and five once trimmed, so it fails by either count.
        QTest::newRow("length") << mobile << QStringLiteral(" 12345 ") << false
                                << std::optional<QString>(
                                       QStringLiteral("Must be exactly 10 digits"));
        // Twelve characters as typed but ten once trimmed. It passes only if the length is taken
        // after trimming.
        QTest::newRow("length, trimmed")
            << mobile << QStringLiteral(" 9876543210 ") << false << std::optional<QString>();

        const CheckCase email = vehicle(Vehicle::text("email", "Email *")
                                            .required("Enter Email")
                                            .holding(QLatin1Char('@'), "Enter valid email"));
        // The text is not empty, so required is satisfied and the failure comes from the missing
        // "@" alone.
        QTest::newRow("holding") << email << QStringLiteral("a.example") << false
                                 << std::optional<QString>(QStringLiteral("Enter valid email"));

        // A check supplied by the form returns its message to fail the input, or nullopt to pass
        // it.
        const CheckCase own =
            vehicle(Vehicle::text("odometer", "Odometer")
                        .checkedBy([](const QString &text) -> std::optional<QString> {
                            if (text.contains(QLatin1Char('-')))
                                return QStringLiteral("Enter whole kilometres");
                            return std::nullopt;
                        }));
        QTest::newRow("own check")
            << own << QStringLiteral("-4") << false
            << std::optional<QString>(QStringLiteral("Enter whole kilometres"));
        QTest::newRow("own check passes")
            << own << QStringLiteral("4") << false << std::optional<QString>();

        // The typed "7" is the first part of the item pair, not the label, and it must count as a
        // choice. An empty text leaves nothing chosen and triggers the required message.
        const CheckCase choice = sale(Sale::dropdown("customer", "Customer *")
                                          .withItems({{"7", "Asha (98)"}})
                                          .required("Please select customer"));
        QTest::newRow("dropdown, none")
            << choice << QString() << false
            << std::optional<QString>(QStringLiteral("Please select customer"));
        QTest::newRow("dropdown, chosen")
            << choice << QStringLiteral("7") << false << std::optional<QString>();
    }
    void checksShowTheFirstFailingMessage() {
        QFETCH(CheckCase, check);
        QFETCH(QString, typed);
        QFETCH(bool, editing);
        QFETCH(std::optional<QString>, message);
        // Comparing optionals keeps "no message" apart from any text, so a check that wrongly
        // fires and one that wrongly stays silent both fail here.
        QCOMPARE(check.run(typed, editing), message);
    }

    // A field the form built itself is read and sent as the table says; an input left empty can
    // stay out of the body; a record no input shows (stored values sent again) goes through the
    // same table, each input sending what it would show.
    void sendsTheBodyTheTableDescribes_data() {
        // One pair of typed texts is checked twice: the typed body comes from the inputs, the
        // stored body from a record read from those inputs. They differ by the price, which only
        // the record holds.
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("vehicle");
        QTest::addColumn<QString>("typedBody");
        QTest::addColumn<QString>("storedBody");
        QTest::newRow("both typed")
            << QStringLiteral(" B-9 ") << QStringLiteral(" 4 ")
            << QStringLiteral(R"({"bill_no":"B-9","vehicle_id":"4"})")
            << QStringLiteral(R"({"bill_no":"B-9","vehicle_id":"4","price":1500.75})");
        // Two blanks count as empty, so the vehicle key is dropped from both bodies, not sent as
        // an empty text.
        QTest::newRow("vehicle left empty")
            << QStringLiteral("B-9") << QStringLiteral("  ")
            << QStringLiteral(R"({"bill_no":"B-9"})")
            << QStringLiteral(R"({"bill_no":"B-9","price":1500.75})");
        // The bill row does not say unlessEmpty, so its key still goes with an empty text while
        // the vehicle's key disappears.
        QTest::newRow("nothing typed")
            << QString() << QString() << QStringLiteral(R"({"bill_no":""})")
            << QStringLiteral(R"({"bill_no":"","price":1500.75})");
    }
    void sendsTheBodyTheTableDescribes() {
        QFETCH(QString, bill);
        QFETCH(QString, vehicle);
        QFETCH(QString, typedBody);
        QFETCH(QString, storedBody);
        using Row = FormRow<VehicleSaleModel>;
        using Input = FormInput<VehicleSaleModel>;
        RecordFormFrame frame(QStringLiteral("Form"), QStringLiteral("SUBMIT"), false);
        AppForm form;
        RecordFormRows<VehicleSaleModel> table(
            {Row::placedByForm(Input::text("bill", "Bill")
                                   .member(&VehicleSaleModel::billNumber)
                                   .sentAsText("bill_no")),
             Row::pair(Input::text("vehicle", "Vehicle")
                           .member(&VehicleSaleModel::vehicleId)
                           .sentAsText("vehicle_id")
                           .unlessEmpty()),
             Row::placedByForm(Input::custom("price", QString())
                                   .shownAs([](const VehicleSaleModel &sale) {
                                       // This text is what sentAsAmount turns into a number when
                                       // the body is made from a record: 1500.75 is shown as
                                       // "1500.75" and sent as 1500.75. No widget is ever supplied
                                       // for this input, so the typed body has no price.
                                       return MoneyText::plain(sale.price);
                                   })
                                   .sentAsAmount("price"))},
            false);
        // Declared after the frame, so it is destroyed first and removes itself from its parent
        // card. In the other order the card would try to delete an object that lives on the stack.
        AppTextField own(frame.card());
        // Deliberately different from the input's name: the link to "bill" is made by the adopt
        // call, not by the object name.
        own.setObjectName(QStringLiteral("ownBill"));
        // Adopting comes before placing, so the table already has a widget for "bill" when it
        // places its rows. The comparison below confirms that it keeps this one.
        table.adopt(QStringLiteral("bill"), &own);
        table.placeOn(&frame, &form);
        QCOMPARE(table.input(QStringLiteral("bill")), &own);
        own.setText(bill);
        FormInputs::setText(table.input(QStringLiteral("vehicle")), vehicle);

        Json typed = Json::object();
        table.writeInto(typed);
        QCOMPARE(QString::fromStdString(typed.dump()), typedBody);

        // Only the price is set by hand. The read adds bill and vehicle from the inputs and leaves
        // the price alone, which gives the record all three values before it is written.
        VehicleSaleModel sale;
        sale.price = 1500.75;
        table.readInto(sale);
        QCOMPARE(sale.billNumber, bill.trimmed());
        Json stored = Json::object();
        table.writeFrom(sale, stored);
        QCOMPARE(QString::fromStdString(stored.dump()), storedBody);
    }

    // A form that built and laid out every field itself hands them to the table by their object
    // names, however deep they sit; a text sent as typed keeps its blanks, one sent as text goes
    // trimmed; a row no field is named after is not sent.
    void adoptsFieldsByNameAndSendsThemAsTyped_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("body");
        // The two inputs get the same kind of blanks but differ in how they are sent, so one row
        // shows both treatments side by side.
        QTest::newRow("blanks") << QStringLiteral(" E 7 ") << QStringLiteral(" KA01 ")
                                << QStringLiteral(R"({"engineno":" E 7 ","number_plate":"KA01"})");
        // Neither row says unlessEmpty, so both keys are expected with empty texts.
        QTest::newRow("nothing typed")
            << QString() << QString() << QStringLiteral(R"({"engineno":"","number_plate":""})");
    }
    void adoptsFieldsByNameAndSendsThemAsTyped() {
        QFETCH(QString, engine);
        QFETCH(QString, plate);
        QFETCH(QString, body);
        using Row = FormRow<VehicleModel>;
        using Input = FormInput<VehicleModel>;
        // A plain widget stands in for the form, and nothing is placed: adopting by name needs
        // only a widget tree. The fields and the box are owned by their parents and go when this
        // one does.
        QWidget form;
        auto *engineField = new AppTextField(&form);
        engineField->setObjectName(QStringLiteral("engine"));
        // Puts the plate one level deeper than the engine, so a search limited to direct children
        // would miss it.
        auto *box = new QWidget(&form);
        auto *plateField = new AppTextField(box);
        plateField->setObjectName(QStringLiteral("plate"));
        RecordFormRows<VehicleModel> table(
            {Row::placedByForm(Input::custom("engine", QString()).sentAsTyped("engineno")),
             Row::placedByForm(Input::custom("plate", QString()).sentAsText("number_plate")),
             Row::placedByForm(Input::custom("missing", QString()).sentAsTyped("missing"))},
            false);
        // Has to run after the object names are set, since they are what the search goes by.
        table.adoptByName(&form);
        QCOMPARE(table.input(QStringLiteral("plate")), plateField);
        // A name with no matching field yields a null input, so callers must check before using
        // it. Its key is also expected to be absent from the body.
        QVERIFY(!table.input(QStringLiteral("missing")));
        engineField->setText(engine);
        plateField->setText(plate);
        Json sent = Json::object();
        table.writeInto(sent);
        QCOMPARE(QString::fromStdString(sent.dump()), body);
    }

    // A value no input shows (a stored price, a flag always 0) is sent in its row's place all the
    // same, and never built; a value the form gives while it is empty stays out where the row says
    // so.
    void keptValuesNeedNoInput_data() {
        // The value the form gives for the description. The last three rows show what counts as
        // empty for unlessEmpty: an empty list, an empty text and a null value all drop the key.
        QTest::addColumn<Json>("given");
        QTest::addColumn<QString>("body");
        QTest::newRow("a list") << Json::array({"Dent"})
                                << QStringLiteral(R"({"bill_no":"B-1","description":["Dent"],)"
                                                  R"("price":12.5,"internal":0})");
        QTest::newRow("an empty list")
            << Json::array() << QStringLiteral(R"({"bill_no":"B-1","price":12.5,"internal":0})");
        QTest::newRow("an empty text")
            << Json("") << QStringLiteral(R"({"bill_no":"B-1","price":12.5,"internal":0})");
        QTest::newRow("none") << Json()
                              << QStringLiteral(R"({"bill_no":"B-1","price":12.5,"internal":0})");
    }
    void keptValuesNeedNoInput() {
        QFETCH(Json, given);
        QFETCH(QString, body);
        using Row = FormRow<VehicleSaleModel>;
        using Input = FormInput<VehicleSaleModel>;
        RecordFormFrame frame(QStringLiteral("Form"), QStringLiteral("SUBMIT"), false);
        AppForm form;
        RecordFormRows<VehicleSaleModel> table(
            {Row::pair(Input::text("bill", "Bill").sentAsText("bill_no")),
             Row::placedByForm(Input::kept("descriptions").sentByForm("description").unlessEmpty()),
             Row::placedByForm(Input::kept("price").sentByForm("price")),
             Row::placedByForm(Input::kept("internal")
                                   .sentAs("internal", [](const QString &) { return Json(0); }))},
            false);
        table.placeOn(&frame, &form);
        // Placing the rows has already run, so a null here shows that a kept value gets no widget
        // even then.
        QVERIFY(!table.input(QStringLiteral("price")));
        FormInputs::setText(table.input(QStringLiteral("bill")), QStringLiteral("B-1"));
        Json sent = Json::object();
        // The table asks this function for the values the form must supply, telling them apart by
        // input name. The bill still comes from its widget, and "internal" stays 0 because its row
        // makes its own value and ignores the text it is handed.
        table.writeInto(sent, [&given](const FormInput<VehicleSaleModel> &input) {
            return input.name == QLatin1String("price") ? Json(12.5) : given;
        });
        QCOMPARE(QString::fromStdString(sent.dump()), body);
    }

    // A page whose values are settings it holds sends each under its row's key as the record
    // holds it (a text as it stands, a switch as a number), and leaves out what it holds none of.
    void settingsGoAsTheRecordHoldsThem_data() {
        // An optional column, so that a vehicle never set and one set to an empty text can be told
        // apart: the first leaves its key out, the second sends "".
        QTest::addColumn<std::optional<QString>>("vehicle");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("body");
        // The blanks in " 3 " survive, unlike in rows sent as text. The bill goes under its key
        // and its alias, both built from one value.
        QTest::newRow("all held")
            << std::optional<QString>(QStringLiteral(" 3 ")) << QStringLiteral("Paid")
            << QStringLiteral("B-7")
            << QStringLiteral(R"({"vehicle_id":" 3 ","paid":1,"bill_no":"B-7","bill":"B-7",)"
                              R"("price":12.5})");
        // An empty bill makes its function return nullopt, which removes the alias along with the
        // key. The switch has no such case and goes as 0.
        QTest::newRow("none held") << std::optional<QString>() << QStringLiteral("Pending")
                                   << QString() << QStringLiteral(R"({"paid":0,"price":12.5})");
        QTest::newRow("an empty text still goes")
            << std::optional<QString>(QString()) << QString() << QString()
            << QStringLiteral(R"({"vehicle_id":"","paid":0,"price":12.5})");
    }
    void settingsGoAsTheRecordHoldsThem() {
        QFETCH(std::optional<QString>, vehicle);
        QFETCH(QString, status);
        QFETCH(QString, bill);
        QFETCH(QString, body);
        using Row = FormRow<VehicleSaleModel>;
        using Input = FormInput<VehicleSaleModel>;
        // The table is const and never placed on a form: making a body from a record needs no
        // widgets.
        const RecordFormRows<VehicleSaleModel> table(
            {Row::setting("vehicle_id", &VehicleSaleModel::vehicleId),
             Row::setting(
                 "paid",
                 [](const VehicleSaleModel &sale) { return Json(sale.status == "Paid" ? 1 : 0); }),
             Row::placedByForm(
                 Input::kept("bill")
                     .sentFrom("bill_no",
                               [](const VehicleSaleModel &sale) -> std::optional<Json> {
                                   // The row decides for itself what counts as not held; returning
                                   // nullopt drops the value without unlessEmpty.
                                   if (sale.billNumber.isEmpty())
                                       return std::nullopt;
                                   return Json(sale.billNumber.toStdString());
                               })
                     .alsoSentAs("bill")),
             Row::placedByForm(Input::kept("price")
                                   .shownAs([](const VehicleSaleModel &sale) {
                                       return MoneyText::plain(sale.price);
                                   })
                                   .sentAsAmount("price"))},
            false);
        VehicleSaleModel sale;
        sale.vehicleId = vehicle;
        sale.status = status;
        sale.billNumber = bill;
        sale.price = 12.5;
        QCOMPARE(QString::fromStdString(table.bodyFrom(sale).dump()), body);
        // Values of a record are not what a form's inputs send.
        Json typed = Json::object();
        // The rows that take their value from a record add nothing here. The price row converts a
        // text, and with no input that text is empty, so it is expected to send 0.0 and not the
        // record's 12.5.
        table.writeInto(typed);
        QCOMPARE(QString::fromStdString(typed.dump()), QStringLiteral(R"({"price":0.0})"));
    }

    // A repeated entry's table writes one object per entry, each value made from the entry in its
    // row's place (or sent as its input would show it), one left out while empty where the row
    // says so.
    void writesEachEntryFromItsTable_data() {
        // How many of the two prepared sales are written, counted from the front.
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("body");
        QTest::newRow("none") << 0 << QStringLiteral("[]");
        QTest::newRow("one") << 1
                             << QStringLiteral(
                                    R"([{"vehicle_id":4,"bill_no":"B-1","price":1500.5}])");
        // The second sale sets neither vehicle nor price. Its missing vehicle drops the key, while
        // its price is still sent, as the 0.0 it starts with.
        QTest::newRow("two, one without a vehicle")
            << 2
            << QStringLiteral(R"([{"vehicle_id":4,"bill_no":"B-1","price":1500.5},)"
                              R"({"bill_no":"B-2","price":0.0}])");
    }
    void writesEachEntryFromItsTable() {
        QFETCH(int, entries);
        QFETCH(QString, body);
        using Row = FormRow<VehicleSaleModel>;
        using Input = FormInput<VehicleSaleModel>;
        using S = VehicleSaleModel;
        const RecordFormRows<S> table(
            {Row::placedByForm(Input::kept("vehicle")
                                   .sentFrom("vehicle_id",
                                             [](const S &sale) {
                                                 // A held id is sent as a number, so the text "4"
                                                 // becomes 4. Without one the function returns a null
                                                 // value, which unlessEmpty on this row then leaves
                                                 // out.
                                                 return sale.vehicleId
                                                            ? Json(sale.vehicleId->toLongLong())
                                                            : Json();
                                             })
                                   .unlessEmpty()),
             Row::placedByForm(
                 Input::text("bill", "Bill").member(&S::billNumber).sentAsText("bill_no")),
             Row::keptFrom("price", [](const S &sale) { return Json(sale.price); })},
            false);
        QList<S> sales(2);
        // The blanks show that an entry's text is trimmed, as it would be when read from an input:
        // the body has "B-1".
        sales[0].billNumber = QStringLiteral(" B-1 ");
        sales[0].price = 1500.5;
        sales[0].vehicleId = QStringLiteral("4");
        sales[1].billNumber = QStringLiteral("B-2");
        // Taking zero entries passes an empty list, which must give an empty array and not null.
        QCOMPARE(QString::fromStdString(table.writeEach(sales.mid(0, entries)).dump()), body);
    }

    // Rows placed by the form are built, filled and checked, and the form puts them itself;
    // every other input sits on the frame's card in row order.
    void buildsEachInputOnceAndChecksInRowOrder() {
        using Row = FormRow<VehicleSaleModel>;
        using Input = FormInput<VehicleSaleModel>;
        RecordFormFrame frame(QStringLiteral("Form"), QStringLiteral("SUBMIT"), false);
        AppForm form;
        RecordFormRows<VehicleSaleModel> table(
            {Row::pair(Input::text("a", "A").required("A?"), Input::text("b", "B")),
             Row::placedByForm(Input::text("c", "C").required("C?")),
             Row::wide(Input::text("d", "D").required("D?"))},
            false);
        // Built by hand before the rows are placed. The later comparison of pointers shows that
        // placing reuses this widget and does not make a second one.
        QWidget *c = table.build(QStringLiteral("c"), frame.card());
        QCOMPARE(c->objectName(), QStringLiteral("c"));
        table.placeOn(&frame, &form);
        QCOMPARE(table.input(QStringLiteral("c")), c);
        // The form's registered fields must follow row order, not the order of building: the input
        // built first comes second. The one without a check is absent from the list.
        QList<QWidget *> checked;
        for (Validatable *field : form.fields())
            checked.append(field->validatableWidget());
        QCOMPARE(checked, (QList<QWidget *>{table.input(QStringLiteral("a")), c,
                                            table.input(QStringLiteral("d"))}));
        // An input with no check is still built and labelled, even though the form does not
        // validate it.
        QCOMPARE(table.inputAs<FormField>(QStringLiteral("b"))->label(), QStringLiteral("B"));
        QVERIFY(!table.input(QStringLiteral("missing")));
    }
};
KESTROVE_TEST(RecordFormRowsTest)

#include "record_form_rows_test.moc"
