// Before Submit, the part-sale form says what it will record: the lines' total to the paisa and
// the payment (a new sale is recorded as paid in full in cash; an edit keeps its own payment).

#include "models/part_sale_model.h"
#include "records/forms/item_row_editor.h"
#include "screens/sales/sales_part_form_screen.h"
#include "support/fake_rest_server.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"
#include "support/test_window.h"

#include <QLabel>
#include <QTest>

namespace {

// Lines written "quantity x price".
QList<ItemRowEditor::Line> saleLines(const QStringList &written) {
    // Cuts each entry at " x ": the part before it is the quantity, the part after it the price,
    // both kept as text, as a user would type them. "2 x 250.50" gives "2" and "250.50"; an entry
    // without the separator gives an empty price.
    QList<ItemRowEditor::Line> lines;
    for (const QString &entry : written) {
        ItemRowEditor::Line line;
        line.productId = QStringLiteral("4");
        line.quantityText = entry.section(QStringLiteral(" x "), 0, 0);
        line.priceText = entry.section(QStringLiteral(" x "), 1, 1);
        lines.append(line);
    }
    return lines;
}

} // namespace

class PartSaleSummaryTest : public QObject {
    Q_OBJECT
private slots:
    void theFormSaysWhatItWillRecord_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("payment"); // the edited sale's, empty for a new sale
        QTest::addColumn<QString>("shown");
        QTest::newRow("a new sale") << QStringList{"2 x 250.50"} << QString()
                                    << "Total: ₹501.00 • Recorded as paid in full, in Cash";
        // 3 x 0.10 is 0.30, and 99.99 more makes 100.29. Doubles hold neither 0.10 nor 99.99
        // exactly, so this row checks the total at two decimals.
        QTest::newRow("paise added whole") << QStringList{"3 x 0.10", "1 x 99.99"} << QString()
                                           << "Total: ₹100.29 • Recorded as paid in full, in Cash";
        QTest::newRow("an edited sale keeps its payment")
            << QStringList{"1 x 1249.60"} << "UPI"
            << "Total: ₹1249.60 • Payment as recorded: UPI";
    }
    void theFormSaysWhatItWillRecord() {
        QFETCH(QStringList, lines);
        QFETCH(QString, payment);
        QFETCH(QString, shown);
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/sales-part/metadata",
                            json(R"({"status": true, "data": {"bill_no": "SP000034"}})"));
        std::optional<PartSaleModel> sale;
        // An empty payment leaves the optional unset, which opens the form for a new sale.
        // Otherwise the sale is read with only an id and a bill number, and the row's payment mode
        // is set on it.
        if (!payment.isEmpty()) {
            sale = PartSaleModel::fromJson(json(R"({"id": 31, "bill_no": "SP000031"})"));
            sale->paymentMode = payment;
        }
        TestWindow &window = app.show(
            [sale](QWidget *parent) -> QWidget * { return new SalesPartFormScreen(sale, parent); });
        auto *form = window.window()->findChild<SalesPartFormScreen *>();
        QVERIFY(form);
        // The lines go to the row editor directly, without choosing products, and the summary is
        // then waited for. The label must also be visible, since a hidden one could hold the right
        // text.
        form->rows()->setLines(saleLines(lines));
        QTRY_COMPARE(window.textOf("partSaleSummary"), shown);
        QVERIFY(window.find<QLabel>(QStringLiteral("partSaleSummary"))->isVisible());
    }
};

KESTROVE_TEST(PartSaleSummaryTest)
#include "part_sale_summary_test.moc"
