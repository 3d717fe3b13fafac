// The fitness certificate at "/mot-detail": its defaults, the values of its map argument and the
// colour of its result badge, as the card draws them.

#include "composition/app_routes.h"
#include "core/app_theme.h"
#include "document_fixtures.h"
#include "records/common/elided_label.h"
#include "screens/compliance/mot_detail_screen.h"
#include "support/test_registry.h"

#include <QTest>

using namespace DocumentFixtures;

namespace {

// The certificate opened by its route, with the argument when one is given.
std::unique_ptr<TestWindow> openCertificate(const std::optional<Json> &argument) {
    // Without an argument the route gets an empty std::any rather than an empty map. These are
    // separate inputs, and the "empty map" row of the badge test covers the other one.
    return openRoute(QStringLiteral("/mot-detail"), argument ? std::any(*argument) : std::any());
}

} // namespace

// Opens the certificate through its route and reads back what the card draws, by line order, by
// the value next to a label, or by a text's colour. One test covers the screen without an
// argument; the two data-driven ones pass a JSON map and check how it replaces the defaults.
class MotDetailScreenTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithEveryDefault() {
        // Declared before the window so that it is destroyed after it, as locals go in reverse
        // order.
        TestApp app;
        auto screen = openCertificate(std::nullopt);
        // Retries for a while instead of checking once, so the test also holds when the page
        // appears only after events have been processed.
        QTRY_VERIFY(qobject_cast<MotDetailScreen *>(screen->page()));
        const DocumentCard *card = cardOf(*screen);
        QVERIFY(card);

        QCOMPARE(screen->find<ElidedLabel>("headerTitle")->text(), "MOT / Fitness Certificate");
        QCOMPARE(screen->find<ElidedLabel>("headerSubtitle")->text(),
                 "Vehicle roadworthiness inspection test report");
        // Built with only a title and a subtitle, in a window wide enough for the docked drawer:
        // no menu, back, refresh or add button.
        QVERIFY(!screen->find("headerMenu"));
        QVERIFY(!screen->find("headerBack"));
        QVERIFY(!screen->find("headerRefresh"));
        QVERIFY(!screen->find("headerAdd"));

        // The painted lines in order, so the check below fixes the title, the number and the badge
        // as the first three, not just their presence.
        const QStringList lines = linesOf(card);
        QCOMPARE(lines.mid(0, 3), (QStringList{"CERTIFICATE OF ROADWORTHINESS",
                                               "Test Number: MOT-2026-90412", "PASS"}));
        QCOMPARE(valueBeside(card, "Inspected Vehicle"), "Swift Dzire VXI (MH 12 AB 4589)");
        // The comparison above returns from the test on failure, so this is reached once the text
        // is known to be on the card and the result can be dereferenced.
        QVERIFY(paintedText(card, "Swift Dzire VXI (MH 12 AB 4589)")->bold);
        QCOMPARE(valueBeside(card, "Inspection Date"), "10 Feb 2026");
        QCOMPARE(valueBeside(card, "Certificate Expiry"), "09 Feb 2027");
        QCOMPARE(valueBeside(card, "Certified Testing Inspector"),
                 "Arvind K. Menon (Certified Inspector)");
        QCOMPARE(valueBeside(card, "Testing Station"),
                 "Brindlecott Central Workshop (Auth Bay #1)");
        QVERIFY(lines.contains("INSPECTION CHECKPOINTS & SYSTEM STATUS"));
        // Three of the numbered checkpoints, the first, a middle one and the sixth, stand for the
        // list here. The second is checked in the badge test.
        QCOMPARE(valueBeside(card, "1. Braking System & ABS Diagnostics"),
                 "OK / Efficient (92% efficiency)");
        QCOMPARE(valueBeside(card, "3. Exhaust Gas & Emissions (PUC Level)"),
                 "PASSED / 0.12% CO Level");
        QCOMPARE(valueBeside(card, "6. Chassis & Body Structural Integrity"),
                 "OK / No structural damage");
        // The checkpoint's value is drawn in the success colour, apart from the badge's own
        // colour.
        QCOMPARE(paintedText(card, "OK / No structural damage")->colour, AppTheme::successText);
        QVERIFY(lines.contains("Inspector Notes & Recommendations:"));
        QVERIFY(
            lines.contains("The vehicle has met all statutory roadworthiness criteria under the "
                           "Motor Vehicles Act. Rear brake pad wear recommended for check at "
                           "40,000 km."));
    }

    // Green only for exactly "Pass"; a failed result leaves the checkpoints as they are.
    void badgeFollowsTheResult_data() {
        // The argument is kept as JSON text and parsed in the test, so a row can also express
        // null, a wrong type or an empty map.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("green");
        QTest::newRow("Pass") << R"({"result": "Pass"})"
                              << "PASS" << true;
        // The one row whose badge text differs from "PASS".
        QTest::newRow("Fail") << R"({"result": "Fail"})"
                              << "FAIL" << false;
        // The badge is drawn in capitals whatever the case of the value, so "pass" and "Pass" look
        // alike and the colour alone tells them apart. The comparison with "Pass" is therefore
        // made before the text is capitalised.
        QTest::newRow("lower-case pass") << R"({"result": "pass"})"
                                         << "PASS" << false;
        QTest::newRow("capitals") << R"({"result": "PASS"})"
                                  << "PASS" << false;
        QTest::newRow("null keeps the default") << R"({"result": null})"
                                                << "PASS" << true;
        // A number is not turned into "0": a value of the wrong type counts as absent, and the
        // default result is green.
        QTest::newRow("not a text keeps the default") << R"({"result": 0})"
                                                      << "PASS" << true;
        QTest::newRow("empty map") << R"({})"
                                   << "PASS" << true;
    }
    void badgeFollowsTheResult() {
        QFETCH(QString, argument);
        QFETCH(QString, badge);
        QFETCH(bool, green);
        TestApp app;
        auto screen = openCertificate(Json::parse(argument.toStdString()));
        QTRY_VERIFY(cardOf(*screen));
        // The badge is looked up by its text, and the check that follows must come before the
        // colours are read, since the result may be empty.
        const std::optional<Painted> shown = paintedText(cardOf(*screen), badge);
        QVERIFY(shown);
        QCOMPARE(shown->colour, green ? AppTheme::successText : AppTheme::error);
        // Text and background have to change together, so a badge with mixed colours fails.
        QCOMPARE(shown->background, green ? AppTheme::successTint : AppTheme::errorTint);
        // Run for the "Fail" row as well, which is what shows that the checkpoints do not depend
        // on the result.
        QCOMPARE(valueBeside(cardOf(*screen), "2. Steering & Suspension Geometry"),
                 "OK / Tight alignment");
    }

    void argumentValuesAreShown_data() {
        QTest::addColumn<QString>("argument");
        // Left empty for the test number, which is drawn as one line with its label inside and has
        // no value beside it.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        // A JSON number is accepted for this field and printed without decimals when it is whole:
        // 90412, not 90412.0.
        QTest::newRow("number as a whole number") << R"({"number": 90412})"
                                                  << ""
                                                  << "Test Number: 90412";
        QTest::newRow("number as a real number") << R"({"number": 12.5})"
                                                 << ""
                                                 << "Test Number: 12.5";
        QTest::newRow("number as text") << R"({"number": "T-7"})"
                                        << ""
                                        << "Test Number: T-7";
        // The raw string needs the extra delimiter j because the value itself contains a closing
        // bracket followed by a quote, which would end a plain R"( string early.
        QTest::newRow("vehicle") << R"j({"vehicle": "Honda City (KL 07 CD 1234)"})j"
                                 << "Inspected Vehicle"
                                 << "Honda City (KL 07 CD 1234)";
        QTest::newRow("vehicle null") << R"({"vehicle": null})"
                                      << "Inspected Vehicle"
                                      << "Swift Dzire VXI (MH 12 AB 4589)";
        QTest::newRow("date") << R"({"date": "01 Mar 2026"})"
                              << "Inspection Date"
                              << "01 Mar 2026";
        QTest::newRow("expiry") << R"({"expiry": "28 Feb 2027"})"
                                << "Certificate Expiry"
                                << "28 Feb 2027";
        QTest::newRow("tester") << R"({"tester": "S. Iyer"})"
                                << "Certified Testing Inspector"
                                << "S. Iyer";
        // A list is not unpacked, even with a single text in it; the default inspector stays.
        QTest::newRow("tester not a text") << R"({"tester": ["S. Iyer"]})"
                                           << "Certified Testing Inspector"
                                           << "Arvind K. Menon (Certified Inspector)";
        // The map has no say over the station: the key is ignored and the fixed text is drawn.
        QTest::newRow("station is fixed") << R"({"station": "Elsewhere"})"
                                          << "Testing Station"
                                          << "Brindlecott Central Workshop (Auth Bay #1)";
    }
    void argumentValuesAreShown() {
        QFETCH(QString, argument);
        QFETCH(QString, label);
        QFETCH(QString, value);
        TestApp app;
        auto screen = openCertificate(Json::parse(argument.toStdString()));
        QTRY_VERIFY(cardOf(*screen));
        // The test number is the card's second line, index 1. value() gives an empty string if the
        // card has fewer lines, so the comparison fails instead of reading past the end.
        if (label.isEmpty())
            QCOMPARE(linesOf(cardOf(*screen)).value(1), value);
        else
            QCOMPARE(valueBeside(cardOf(*screen), label), value);
    }
};

KESTROVE_TEST(MotDetailScreenTest)
#include "mot_detail_screen_test.moc"
