// The paint colour form: the preview circle read from the hex text, and the colour picker it
// opens (from the field or the circle), which writes "#" and six upper-case digits on every move.

#include "catalogue_form_fixtures.h"
#include "screens/vehicles/color_preview_circle.h"
#include "support/test_registry.h"
#include "ui/color_picker_dialog.h"
#include "ui/hue_slider.h"
#include "ui/saturation_value_area.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace CatalogueFixtures;

namespace {

// The optional record is captured by value, so the builder owns its copy whenever it is run. An
// empty optional opens the form for adding, a filled one for editing.
OpenForm openColor(TestApp &app, std::optional<VehicleColor> color) {
    return openForm(app,
                    [color](QWidget *parent) { return new VehicleColorFormScreen(color, parent); });
}

// Gives null when the open form is of another class, which is why the tests verify the result
// before they use it.
VehicleColorFormScreen *colorForm(const OpenForm &open) {
    return qobject_cast<VehicleColorFormScreen *>(open.form.data());
}

// Searches anew at each call instead of keeping a pointer, so the tests can poll it both ways:
// until the dialog appears and until it is gone after closing.
ColorPickerDialog *picker(TestWindow &screen) {
    return screen.find<ColorPickerDialog>(QStringLiteral("colorPickerDialog"));
}

} // namespace

// The form's hex text is the one value the tests follow: the preview circle is read from it, the
// picker starts from it and writes back to it, and the save sends it. Cases open the form on a
// chosen stored code, act through the field, circle or picker, and compare the text with the
// preview, the picker's readouts and the request body.
class VehicleColorFormTest : public QObject {
    Q_OBJECT
private slots:
    void previewFollowsTheHexText_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QColor>("preview");
        QTest::newRow("six digits") << "#1E3A8A" << QColor(0x1E, 0x3A, 0x8A);
        QTest::newRow("lower case, blanks around") << "  #ff8000 " << QColor(0xFF, 0x80, 0x00);
        // The text puts alpha in front while the QColor constructor takes it last: "80" becomes
        // the fourth argument and "FF", "00", "00" the first three.
        QTest::newRow("eight digits: alpha first") << "#80FF0000" << QColor(0xFF, 0x00, 0x00, 0x80);
        QTest::newRow("every # left out") << "##00FF00" << QColor(0x00, 0xFF, 0x00);
        QTest::newRow("five digits: black") << "#12345" << QColor(0, 0, 0);
        QTest::newRow("not hex: black") << "#GG0000" << QColor(0, 0, 0);
        // Six characters long, so a length check alone would let it pass, and a number parser that
        // accepts a sign would read 0x12345. It has to be refused digit by digit.
        QTest::newRow("a sign is no digit: black") << "+12345" << QColor(0, 0, 0);
        QTest::newRow("only #: black") << "#" << QColor(0, 0, 0);
    }
    void previewFollowsTheHexText() {
        QFETCH(QString, stored);
        QFETCH(QColor, preview);
        TestApp app;
        scriptHolder(app);
        VehicleColor color = editedColor();
        color.hexCode = stored;
        OpenForm open = openColor(app, color);
        VehicleColorFormScreen *form = colorForm(open);
        QVERIFY(form);
        // The field keeps the stored text exactly, blanks and malformed codes included; only the
        // circle interprets it.
        QCOMPARE(form->hexField()->text(), stored);
        QCOMPARE(form->preview()->color(), preview);
        QCOMPARE(form->preview()->size(), QSize(50, 50));
    }

    void addingStartsOnBlack() {
        TestApp app;
        scriptHolder(app);
        OpenForm open = openColor(app, std::nullopt);
        VehicleColorFormScreen *form = colorForm(open);
        QVERIFY(form);
        QCOMPARE(form->hexField()->label(), QStringLiteral("Hex Code *"));
        // A new colour starts with a full code instead of a blank, so the circle has a valid text
        // to show.
        QCOMPARE(form->hexField()->text(), QStringLiteral("#000000"));
        QCOMPARE(form->preview()->color(), QColor(0, 0, 0));
        // Typing does not change the code: it is picked.
        QTest::keyClicks(form->hexField()->lineEdit(), QStringLiteral("12"));
        QCOMPARE(form->hexField()->text(), QStringLiteral("#000000"));
    }

    void pickerWritesSixUpperCaseDigitsOnEveryMove() {
        TestApp app;
        scriptHolder(app);
        VehicleColor color = editedColor();
        // Lower case and eight digits, both unlike what the picker writes, so any write on opening
        // would change the text and be noticed below.
        color.hexCode = QStringLiteral("#80ff0000");
        OpenForm open = openColor(app, color);
        VehicleColorFormScreen *form = colorForm(open);
        QVERIFY(form);
        TestWindow &screen = *open.screen;

        // A click on the field opens the picker.
        QTest::mouseClick(form->hexField()->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(picker(screen));
        ColorPickerDialog *dialog = picker(screen);
        QCOMPARE(screen.textOf("colorPickerTitle"), QStringLiteral("Pick a color"));
        QCOMPARE(dialog->area()->size(), QSize(300, 240));
        QCOMPARE(dialog->hueSlider()->width(), 300 - 40 - 12); // beside the picked colour
        // It starts at the field's colour, without its alpha, and leaves the field alone.
        QCOMPARE(screen.textOf("rgbReadout"), QStringLiteral("255, 0, 0"));
        QCOMPARE(form->hexField()->text(), QStringLiteral("#80ff0000"));

        // Anchored at both ends, so a code with alpha digits or a lower-case letter fails.
        const QRegularExpression sixUpper(QStringLiteral("^#[0-9A-F]{6}$"));
        QStringList written;
        // Reads the field directly after a move, without polling: the pick must have been written
        // by the time the mouse call returns.
        auto record = [&] {
            written << form->hexField()->text();
            QVERIFY2(sixUpper.match(written.last()).hasMatch(), qPrintable(written.last()));
        };
        // Left edge, halfway down: no saturation, half value -> grey.
        SaturationValueArea *area = dialog->area();
        QTest::mouseClick(area, Qt::LeftButton, {}, area->pointOf(0, 0.5));
        record();
        // The exact grey depends on which pixel stands for half the height, so the circle is
        // compared with the form's own reading of the text instead of a fixed colour.
        QCOMPARE(form->preview()->color(), previewOf(written.last()));
        // Dragged to the top right: full red.
        QTest::mousePress(area, Qt::LeftButton, {}, area->pointOf(0.5, 0.5));
        // The button is still down when the text is recorded next, which proves that the drag
        // itself writes and not just the release.
        QTest::mouseMove(area, area->pointOf(1, 1));
        record();
        QTest::mouseRelease(area, Qt::LeftButton, {}, area->pointOf(1, 1));
        QCOMPARE(written.last(), QStringLiteral("#FF0000"));
        // The hue slider at its middle: cyan.
        HueSlider *slider = dialog->hueSlider();
        // Half of the slider's width is 180 degrees. Saturation and value stay at the full 100 per
        // cent the drag left, so the result is pure cyan.
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, 12));
        record();
        QCOMPARE(written.last(), QStringLiteral("#00FFFF"));
        QCOMPARE(form->preview()->color(), QColor(0, 255, 255));
        QCOMPARE(screen.textOf("rgbReadout"), QStringLiteral("0, 255, 255"));
        QCOMPARE(screen.textOf("hsvReadout"), QStringLiteral("180°, 100%, 100%"));
        // The same colour has another last figure here: HSL lightness is value × (1 − saturation /
        // 2), so 1 × (1 − 0.5) gives 50 per cent.
        QCOMPARE(screen.textOf("hslReadout"), QStringLiteral("180°, 100%, 50%"));
        QCOMPARE(written.size(), 3);

        // "Got it" only closes; the last pick stays and is what the save sends.
        QVERIFY(TestInput::click(dialog, QStringLiteral("colorPickerDone")));
        QTRY_VERIFY(!picker(screen));
        QCOMPARE(form->hexField()->text(), QStringLiteral("#00FFFF"));
        app.server().onJson("PUT", "/vehicles/colors/2", Json{{"status", true}});
        QVERIFY(TestInput::click(form, QStringLiteral("saveButton")));
        QTRY_COMPARE(writes(app).size(), 1);
        // In the body the name goes under "color" and the hex code under "c_name". The name was
        // not touched, so it is sent as it was loaded.
        COMPARE_JSON(writes(app).constFirst().json(),
                     (Json{{"color", "Red"}, {"c_name", "#00FFFF"}}));
    }

    // The picker's keys move it as the mouse does, each step written at once.
    void keysMoveThePickerToo() {
        TestApp app;
        scriptHolder(app);
        OpenForm open = openColor(app, std::nullopt);
        VehicleColorFormScreen *form = colorForm(open);
        QVERIFY(form);
        TestWindow &screen = *open.screen;
        QTest::mouseClick(form->preview(), Qt::LeftButton);
        QTRY_VERIFY(picker(screen));
        ColorPickerDialog *dialog = picker(screen);
        // From black: up to 10 per cent value (grey whatever the hue).
        SaturationValueArea *area = dialog->area();
        area->setFocus();
        for (int step = 0; step < 10; ++step)
            QTest::keyClick(area, Qt::Key_Up);
        // Ten steps of one per cent: 255 × 0.10 is 25.5, rounded to 26, which is 1A in each
        // channel.
        QCOMPARE(form->hexField()->text(), QStringLiteral("#1A1A1A"));
        // A touch of saturation on the red hue.
        QTest::keyClick(area, Qt::Key_Right);
        // One per cent saturation lowers green and blue to 25.5 × 0.99 = 25.245, rounded to 25 or
        // 19 in hex, while red stays at 1A.
        QCOMPARE(form->hexField()->text(), QStringLiteral("#1A1919"));
        QTest::keyClick(dialog->hueSlider(), Qt::Key_Right);
        // One degree of hue is too little to change the rounded hex text, so the readout is
        // checked. It also shows that the picker keeps its own saturation: read back from #1A1919
        // it would be 1/26, about 4 per cent, not 1.
        QCOMPARE(screen.textOf("hsvReadout"), QStringLiteral("1°, 1%, 10%"));
    }

    // Either stored text would look different after a write by the picker, the first in upper case
    // and the second without its alpha digits, so an unchanged field means nothing was written.
    void gotItAtOnceLeavesTheField_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("opener");
        QTest::newRow("from the circle, lower case") << "#1e3a8a"
                                                     << "colorPreview";
        QTest::newRow("from the field, eight digits") << "#801E3A8A"
                                                      << "colorHex";
    }
    void gotItAtOnceLeavesTheField() {
        QFETCH(QString, stored);
        QFETCH(QString, opener);
        TestApp app;
        scriptHolder(app);
        VehicleColor color = editedColor();
        color.hexCode = stored;
        OpenForm open = openColor(app, color);
        VehicleColorFormScreen *form = colorForm(open);
        QVERIFY(form);
        TestWindow &screen = *open.screen;
        // The two branches are pointers to unrelated widget classes, so both are cast to QWidget
        // to give the conditional one type.
        QWidget *target = opener == QLatin1String("colorHex")
                              ? static_cast<QWidget *>(form->hexField()->lineEdit())
                              : static_cast<QWidget *>(form->preview());
        QTest::mouseClick(target, Qt::LeftButton);
        QTRY_VERIFY(picker(screen));
        // 1E, 3A and 8A are 30, 58 and 138. Both rows give this, as the leading 80 of the second
        // is alpha and is left out.
        QCOMPARE(screen.textOf("rgbReadout"), QStringLiteral("30, 58, 138"));
        QVERIFY(TestInput::click(picker(screen), QStringLiteral("colorPickerDone")));
        QTRY_VERIFY(!picker(screen));
        QCOMPARE(form->hexField()->text(), stored);
        // The form stays open.
        QVERIFY(!open.outcome->closed);
    }

    void blankCodeIsRequired() {
        TestApp app;
        scriptHolder(app);
        VehicleColor color = editedColor();
        // Blanks instead of an empty text: the required check must not take them for a code.
        color.hexCode = QStringLiteral("  ");
        OpenForm open = openColor(app, color);
        VehicleColorFormScreen *form = colorForm(open);
        QVERIFY(form);
        QVERIFY(TestInput::click(form, QStringLiteral("saveButton")));
        QTRY_COMPARE(form->hexField()->errorText(), QStringLiteral("Required"));
        // The name is filled, so the complaint belongs to the code field alone.
        QCOMPARE(form->nameField()->errorText(), QString());
        QVERIFY(app.fence());
        QCOMPARE(writes(app).size(), 0);
    }

private:
    // Uses the form's own reading of a hex text, for the place where the picked colour is not
    // known beforehand.
    static QColor previewOf(const QString &text) { return VehicleColorFormScreen::previewOf(text); }
};

KESTROVE_TEST(VehicleColorFormTest)

#include "vehicle_color_form_test.moc"
