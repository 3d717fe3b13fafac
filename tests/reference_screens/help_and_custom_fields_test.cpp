/*
 * Drives two pieces of the interface as real widgets in shown windows: the tutorial screen and the
 * section of custom fields. The screen tests build the page inside a ShellWindow, click its
 * buttons and compare what the URL launcher recorded with what the snack bar says. The form tests
 * go through Section, which owns the window and collects the reports the form makes, so that
 * typing, choosing and picking can be compared with the reported JSON. Those reports pile up over
 * a whole test, and later checks build on the earlier edits. Popups and launches are awaited with
 * the QTRY macros, as they may need the event loop.
 */
#include "records/common/elided_label.h"
#include "records/lists/app_scaffold.h"
#include "screens/help/how_to_videos_screen.h"
#include "screens_fixtures.h"
#include "support/test_registry.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "widgets/app_header.h"
#include "widgets/custom_fields_form.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

using namespace ScreenFixtures;

namespace {

// The lightness of the darkest opaque pixel of the widget as drawn (255 when nothing is).
int darkest(QWidget *widget) {
    // The widget is painted as it stands, so a disabled button gives its disabled look. The loops
    // use the image's own size, which differs from the widget's on a scaled display.
    const QImage drawn = widget->grab().toImage();
    int least = 255;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            // Nearly transparent and half transparent pixels are left out, as their stored colour
            // is not what would be seen over the background.
            if (pixel.alpha() > 200)
                least = qMin(least, pixel.lightness());
        }
    return least;
}

} // namespace

// Both ways to build the screen are covered: with its built-in entries, and with a list handed in
// by the test so that an entry can hold a video.
class HowToVideosScreenTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheFourTutorialsInOrder() {
        TestApp app;
        ShellWindow window([](QWidget *parent) { return new HowToVideosScreen(parent); },
                           HowToVideosScreen::routeName);
        auto *screen = qobject_cast<HowToVideosScreen *>(window.page());
        QVERIFY(screen);
        const AppHeader::Fields &header = screen->scaffold()->header()->fields();
        QCOMPARE(header.title, QStringLiteral("How To Videos & Tutorials"));
        QCOMPARE(header.subtitle, std::optional<QString>("Kestrove ERP operator tutorials & "
                                                         "mechanics training guides"));
        QCOMPARE(screen->scaffold()->currentRoute(), std::optional<QString>("/how-to-videos"));

        // Title, category and duration are joined per card, so the one comparison below covers the
        // texts, their pairing, the order and the number of cards.
        QStringList shown;
        for (QWidget *card : screen->findChildren<QWidget *>("tutorialCard")) {
            shown.append(card->findChild<QLabel *>("tutorialTitle")->text() + " | " +
                         card->findChild<QLabel *>("tutorialCategory")->text() + " | " +
                         card->findChild<QLabel *>("tutorialDuration")->text());
        }
        QCOMPARE(shown,
                 QStringList({"How to create a new Job Card & assign Technician | Job Card | "
                              "4:15 min",
                              "Billing, GST Invoice Generation & WhatsApp Sharing | Invoicing | "
                              "3:40 min",
                              "Vehicle Inspection Checkpoints & Observation Library | Inspection "
                              "| 5:10 min",
                              "Managing Stock Adjustments & Spare Parts Inventory | Inventory | "
                              "4:00 min"}));
        // The page shows its entries without asking the server for anything.
        QVERIFY(app.fence());
        QVERIFY(app.server().requests().isEmpty());
    }

    // No entry claims to play what it does not have: a video's address goes to the browser
    // through the URL launcher; an entry without one says so and its button stays disabled.
    void theOpenButtonOpensTheVideoOrTheEntrySaysItHasNone_data() {
        QTest::addColumn<QString>("video");
        QTest::addColumn<bool>("launcherAnswer");
        QTest::addColumn<QStringList>("launched");
        QTest::addColumn<QString>("said"); // the snack bar, empty: none
        QTest::newRow("a video") << "https://videos.example.com/job-card.mp4" << true
                                 << QStringList{"https://videos.example.com/job-card.mp4"} << "";
        // The launcher is told to answer false, so nothing is recorded as launched and the user
        // gets a message instead.
        QTest::newRow("the browser cannot open it")
            << "https://videos.example.com/job-card.mp4" << false << QStringList{}
            << "Could not open the video";
        // The launcher would agree here, so it is the kind of address that leads to the refusal,
        // and the list of launches has to stay empty.
        QTest::newRow("not a web address")
            << "file:///etc/passwd" << true << QStringList{} << "Could not open the video";
    }
    void theOpenButtonOpensTheVideoOrTheEntrySaysItHasNone() {
        QFETCH(QString, video);
        QFETCH(bool, launcherAnswer);
        QFETCH(QStringList, launched);
        QFETCH(QString, said);
        TestApp app;
        // The answer must be in place before the click, since the launcher replies at once.
        app.plugins().urlLauncher->answer = launcherAnswer;
        // The first entry takes the row's address and the second an empty one, so both states of
        // the button are on one page.
        const QList<HowToVideosScreen::Tutorial> entries{
            {QStringLiteral("Job cards"), QStringLiteral("Job Card"), QStringLiteral("4:15 min"),
             QUrl(video)},
            {QStringLiteral("Billing"), QStringLiteral("Invoicing"), QStringLiteral("3:40 min"),
             QUrl()}};
        // The entries are captured by value, so the builder holds its own copy whenever the window
        // calls it.
        ShellWindow window(
            [entries](QWidget *parent) { return new HowToVideosScreen(entries, parent); },
            HowToVideosScreen::routeName);
        auto *screen = qobject_cast<HowToVideosScreen *>(window.page());
        QVERIFY(screen);
        const QList<QWidget *> cards = screen->findChildren<QWidget *>("tutorialCard");
        QCOMPARE(cards.size(), 2);
        // The label does not exist at all on a card with a video; it is not merely hidden or
        // empty.
        QVERIFY(!cards.at(0)->findChild<QLabel *>("tutorialNoVideo"));
        QCOMPARE(cards.at(1)->findChild<QLabel *>("tutorialNoVideo")->text(), "No video yet");
        QVERIFY(!screen->openButtons().at(1)->isEnabled());
        // The button without a video reads as greyed, as light as the page's muted marks (the
        // style's own disabled tint left it a mid grey that still looked ready to press).
        QVERIFY(darkest(screen->openButtons().at(0)) < 100);
        // Lightness runs from 0 to 255. A mid grey of about 128 fails both limits, so neither
        // button can pass with the other's look.
        QVERIFY(darkest(screen->openButtons().at(1)) > 160);
        // The disabled button is clicked first: if it launched anything, the extra entry would
        // break the comparison of the list below.
        click(screen->openButtons().at(1));
        click(screen->openButtons().at(0));
        // A function rather than a fixed list, because QTRY_COMPARE evaluates it again on every
        // attempt until the launch is recorded.
        const auto opened = [&app] {
            QStringList urls;
            for (const QUrl &url : app.plugins().urlLauncher->launched)
                urls << url.toString();
            return urls;
        };
        // Each branch waits for the result it expects and only then checks that the opposite one
        // did not happen. Checking the absence first could pass too early.
        if (said.isEmpty()) {
            QTRY_COMPARE(opened(), launched);
            // The launcher answers at once: a failure would show along with the launch.
            QCOMPARE(window.snackBarText(), QString());
        } else {
            QTRY_COMPARE(window.snackBarText(), said);
            QCOMPARE(opened(), launched);
        }
        // A depth of 1 means that the click did not put another page on top of this one.
        QCOMPARE(window.navigator->depth(), 1);
        QVERIFY(app.fence());
        QVERIFY(app.server().requests().isEmpty());
    }

    // The built-in entries hold no video: each says so, and nothing claims to play.
    void theBuiltInEntriesSayTheyHaveNoVideo() {
        TestApp app;
        ShellWindow window([](QWidget *parent) { return new HowToVideosScreen(parent); },
                           HowToVideosScreen::routeName);
        auto *screen = qobject_cast<HowToVideosScreen *>(window.page());
        // The count guards the two loops below, which would pass without checking anything if no
        // card or button were found.
        QCOMPARE(screen->openButtons().size(), 4);
        for (QWidget *card : screen->findChildren<QWidget *>("tutorialCard"))
            QCOMPARE(card->findChild<QLabel *>("tutorialNoVideo")->text(), "No video yet");
        for (QToolButton *open : screen->openButtons()) {
            QVERIFY(!open->isEnabled());
            click(open);
        }
        // A disabled button takes no click: anything it did would have happened within it.
        QVERIFY(!window.snackBarText().contains("Playing"));
        QVERIFY(app.plugins().urlLauncher->launched.isEmpty());
    }
};

namespace {

// The second argument is the same for all definitions here; tests vary the id, label, type,
// required flag and options.
CustomFieldModel definition(const QString &id, const QString &label, const QString &type,
                            bool isRequired = false, QStringList options = {}) {
    return CustomFieldModel(id, QStringLiteral("Customer"), label, type, isRequired,
                            std::move(options));
}

// A section shown in a window of its own, with the reports it made.
struct Section {
    // Owns everything shown: the form is a child of this window and is deleted with it, so the
    // plain pointer below must not be deleted or used after the section is gone.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    CustomFieldsForm *form;
    // Kept as text, because the form reports the same object every time and its contents change
    // with later edits.
    QList<QString> reports;
    // Just addresses, to compare identity. They are valid while the form lives.
    QList<const Json *> reportedObjects;

    // The report callback holds a pointer to this section, so a section has to stay where it was
    // built; moving it would leave the callback writing to the old place.
    Section(QList<CustomFieldModel> fields, std::optional<Json> initial = std::nullopt) {
        auto *layout = new QVBoxLayout(window.get());
        form = new CustomFieldsForm(
            std::move(fields), std::move(initial),
            [this](const Json &answers) {
                reports.append(dumped(answers));
                reportedObjects.append(&answers);
            },
            window.get());
        layout->addWidget(form);
        layout->addStretch(1);
        window->resize(500, 900);
        window->show();
        // Focus and popups need a window that is really on screen. If it does not appear in time
        // the test goes on, and this warning explains the failures that may follow.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("window not exposed");
    }
    // Gives null when the input is of another type. Callers use the result directly, so the type
    // asked for must match the definition.
    template <class T> T *input(const QString &id) const {
        return qobject_cast<T *>(form->inputFor(id));
    }
};

} // namespace

class CustomFieldsFormTest : public QObject {
    Q_OBJECT
private slots:
    // With no definitions the section hides itself, makes no title and validates, so it cannot
    // hold back a form it is part of.
    void anEmptyListShowsNothing() {
        Section section({});
        QVERIFY(!section.form->isVisible());
        QVERIFY(!section.form->findChild<QLabel *>("customFieldsTitle"));
        QVERIFY(section.form->inputs().isEmpty());
        QVERIFY(section.form->validate());
    }

    // The text after "text:" is the number of lines. The type names are matched in either case,
    // "Select" is another name for a dropdown, and a type without an input of its own, such as
    // "Checkbox" or "email", becomes a single line of text.
    void oneInputPerDefinitionByItsType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("input"); // what the user gets
        QTest::newRow("textarea") << "textarea"
                                  << "text:3";
        QTest::newRow("Textarea") << "Textarea"
                                  << "text:3";
        QTest::newRow("date") << "date"
                              << "date";
        QTest::newRow("Date") << "Date"
                              << "date";
        QTest::newRow("dropdown") << "dropdown"
                                  << "dropdown";
        QTest::newRow("Select") << "Select"
                                << "dropdown";
        QTest::newRow("number") << "number"
                                << "number";
        QTest::newRow("Textbox") << "Textbox"
                                 << "text:1";
        QTest::newRow("Checkbox") << "Checkbox"
                                  << "text:1";
        QTest::newRow("Radio") << "Radio"
                               << "text:1";
        QTest::newRow("email") << "email"
                               << "text:1";
    }
    void oneInputPerDefinitionByItsType() {
        QFETCH(QString, type);
        QFETCH(QString, input);
        // Options are given for every type, so the type alone decides what is built, even when
        // options are present.
        Section section({definition("7", "Colour", type, false, {"Red", "Blue"})});
        QCOMPARE(section.form->findChild<QLabel *>("customFieldsTitle")->text(),
                 QStringLiteral("Additional Custom Fields"));
        FormField *field = section.form->inputFor("7");
        QVERIFY(field);
        // The label ends in a space because the star of a required field would follow it: "Colour
        // " here, "Licence *" in the next test.
        QCOMPARE(field->label(), QStringLiteral("Colour "));
        // Stays empty if none of the casts below fits, so an unexpected kind of input fails the
        // final comparison.
        QString kind;
        if (auto *text = qobject_cast<AppTextField *>(field)) {
            // A field of several lines has no line edit, so the pointer is tested before its hints
            // are read.
            const bool numeric = text->lineEdit() && (text->lineEdit()->inputMethodHints() &
                                                      Qt::ImhFormattedNumbersOnly);
            kind = numeric ? QStringLiteral("number")
                           : QStringLiteral("text:") + QString::number(text->lineCount());
            // Holds for number fields too: they differ from plain text by the keyboard hint and
            // not by their input kind.
            QCOMPARE(text->inputKind(), AppTextField::InputKind::Text);
        } else if (auto *picker = qobject_cast<AppDatePicker *>(field)) {
            kind = QStringLiteral("date");
            // A date cannot be typed; it comes from the calendar, which keeps its format fixed.
            QVERIFY(picker->display()->isReadOnly());
        } else if (auto *dropdown = qobject_cast<AppDropdown *>(field)) {
            kind = QStringLiteral("dropdown");
            // The option's text serves as both value and label, and nothing is selected until the
            // user chooses.
            QCOMPARE(dropdown->items(), QList<DropdownItem>({{"Red", "Red"}, {"Blue", "Blue"}}));
            QVERIFY(!dropdown->value());
        }
        QCOMPARE(kind, input);
    }

    void requiredDefinitionsEndInAStarAndMustNotBeEmpty() {
        Section section({definition("1", "Licence", "Text", true),
                         definition("2", "Notes", "textarea", false),
                         definition("3", "Tier", "dropdown", true, {"Gold", "Silver"}),
                         definition("4", "Since", "date", true)});
        QCOMPARE(section.form->inputFor("1")->label(), QStringLiteral("Licence *"));
        QCOMPARE(section.form->inputFor("2")->label(), QStringLiteral("Notes "));
        // The whole section joins the form as one field, so one call to validate() reaches all its
        // inputs.
        AppForm form;
        form.addField(section.form);

        QVERIFY(!form.validate());
        // Validation does not stop at the first failure: the three empty required fields show
        // their errors together, while the optional one stays quiet.
        QCOMPARE(section.form->inputFor("1")->errorText(), QStringLiteral("Required field"));
        QVERIFY(section.form->inputFor("2")->errorText().isEmpty());
        QCOMPARE(section.form->inputFor("3")->errorText(), QStringLiteral("Required field"));
        QCOMPARE(section.form->inputFor("4")->errorText(), QStringLiteral("Required field"));

        // Blanks are a value.
        typeInto(section.input<AppTextField>("1")->lineEdit(), QStringLiteral("  "));
        QComboBox *combo = section.input<AppDropdown>("3")->comboBox();
        combo->setFocus();
        // Down opens the list on its first item; Enter chooses it.
        QTest::keyClick(combo, Qt::Key_Down);
        // The list may open a moment later, and Enter sent before that would not reach it.
        QTRY_VERIFY(combo->view()->isVisible());
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QCOMPARE(section.input<AppDropdown>("3")->value(), std::optional<QString>("Gold"));
        // Still false because the date is empty. The new run clears the errors of the two fields
        // filled in since and keeps the third.
        QVERIFY(!form.validate());
        QVERIFY(section.form->inputFor("1")->errorText().isEmpty());
        QVERIFY(section.form->inputFor("3")->errorText().isEmpty());
        QCOMPARE(section.form->inputFor("4")->errorText(), QStringLiteral("Required field"));
    }

    void startsFromTheStoredAnswersByIdThenLabel() {
        // Covers the lookup order: "1" is found by id, "2" is null under its id and so falls back
        // to the label Nickname, and Plan and Tier are found by label because their ids 4 and 5
        // are not stored.
        const Json stored = json(R"({"1":"by id","Nickname":"by label","2":null,"3":12,
                                    "Plan":"Platinum","Tier":"Gold"})");
        Section section({definition("1", "Code", "Text"), definition("2", "Nickname", "Text"),
                         definition("3", "Visits", "number"),
                         definition("4", "Plan", "dropdown", false, {"Basic", "Pro"}),
                         definition("5", "Tier", "select", false, {"Gold", "Silver"}),
                         definition("6", "Missing", "Text")},
                        stored);
        QCOMPARE(section.input<AppTextField>("1")->text(), QStringLiteral("by id"));
        QCOMPARE(section.input<AppTextField>("2")->text(), QStringLiteral("by label"));
        QCOMPARE(section.input<AppTextField>("3")->text(), QStringLiteral("12"));
        // A stored answer that is not among the options selects nothing.
        QVERIFY(!section.input<AppDropdown>("4")->value());
        QCOMPARE(section.input<AppDropdown>("5")->value(), std::optional<QString>("Gold"));
        QCOMPARE(section.input<AppTextField>("6")->text(), QString());
        // Nothing is reported at start.
        QVERIFY(section.reports.isEmpty());
        // The answers are keyed by id in the order of the definitions, whatever key they were
        // stored under. 12 is still a number, "Platinum" survives although the dropdown shows
        // nothing, and a field without a stored answer holds an empty text.
        QCOMPARE(dumped(section.form->answers()),
                 QStringLiteral(R"({"1":"by id","2":"by label","3":12,"4":"Platinum",)"
                                R"("5":"Gold","6":""})"));

        // The first report carries every answer, the untouched ones as they were stored.
        typeInto(section.input<AppTextField>("6")->lineEdit(), QStringLiteral("x"));
        QCOMPARE(section.reports,
                 QStringList({R"({"1":"by id","2":"by label","3":12,"4":"Platinum",)"
                              R"("5":"Gold","6":"x"})"}));
        // An edited number goes as text.
        typeInto(section.input<AppTextField>("3")->lineEdit(), QStringLiteral("5"));
        // Typing adds to the end of the existing text, so 12 followed by 5 gives "125", now
        // quoted. The untouched answers keep their stored form.
        QCOMPARE(section.reports.last(),
                 QStringLiteral(R"({"1":"by id","2":"by label","3":"125","4":"Platinum",)"
                                R"("5":"Gold","6":"x"})"));
        // Always the section's own map.
        QCOMPARE(section.reportedObjects.first(), &section.form->answers());
        QCOMPARE(section.reportedObjects.last(), &section.form->answers());
    }

    void everyEditAndChoiceIsReported() {
        Section section({definition("n", "Notes", "textarea"),
                         definition("p", "Plan", "dropdown", false, {"Basic", "Pro"})});
        QPlainTextEdit *notes = section.input<AppTextField>("n")->textEdit();
        QVERIFY(notes);
        notes->setFocus();
        QTest::keyClicks(notes, QStringLiteral("ok"));
        // Every key press makes its own report, and each report holds all the answers, including
        // the plan that has not been chosen yet.
        QCOMPARE(section.reports, QStringList({R"({"n":"o","p":""})", R"({"n":"ok","p":""})"}));
        QComboBox *combo = section.input<AppDropdown>("p")->comboBox();
        combo->setFocus();
        // Down opens the list (nothing reported), Down moves to "Pro", Enter chooses it.
        QTest::keyClick(combo, Qt::Key_Down);
        QTRY_VERIFY(combo->view()->isVisible());
        // Opening the list is not a choice, so the last report is still the one from typing.
        QCOMPARE(section.reports.last(), QStringLiteral(R"({"n":"ok","p":""})"));
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QCOMPARE(section.reports.last(), QStringLiteral(R"({"n":"ok","p":"Pro"})"));
    }

    void aPickedDateIsWrittenAndReportedAsYearMonthDay() {
        Section section({definition("d", "Since", "date")}, json(R"({"d":"2019-07-01"})"));
        auto *picker = section.input<AppDatePicker>("d");
        QCOMPARE(picker->text(), QStringLiteral("2019-07-01"));
        QTest::mouseClick(picker->display(), Qt::LeftButton);
        QTRY_VERIFY(picker->isPopupOpen());
        // The calendar starts on today, within 2000-01-01 .. 2100-01-01.
        QCOMPARE(picker->calendar()->selectedDate(), QDate::currentDate());
        QCOMPARE(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
        QCOMPARE(picker->calendar()->maximumDate(), QDate(2100, 1, 1));
        // Moving the selection is not yet a pick: nothing is reported until Enter confirms it.
        picker->calendar()->setSelectedDate(QDate(2024, 3, 5));
        QVERIFY(section.reports.isEmpty());
        // The key goes to the table inside the calendar, the child that handles the keyboard.
        QTest::keyClick(picker->calendar()->findChild<QTableView *>(), Qt::Key_Return);
        QCOMPARE(picker->text(), QStringLiteral("2024-03-05"));
        QCOMPARE(section.reports, QStringList({R"({"d":"2024-03-05"})"}));
    }

    void twoDefinitionsWithOneIdShareTheirAnswer() {
        Section section({definition("x", "First", "Text"), definition("x", "Second", "Text")},
                        json(R"({"x":"same"})"));
        // Two inputs are made although the answers hold a single entry for the id.
        QCOMPARE(section.form->inputs().size(), 2);
        auto *second = qobject_cast<AppTextField *>(section.form->inputs().at(1));
        QCOMPARE(second->text(), QStringLiteral("same"));
        typeInto(section.input<AppTextField>("x")->lineEdit(), QStringLiteral("!"));
        // The edit shows up in the other input as well, yet one report is made: updating the
        // second field does not count as another edit.
        QCOMPARE(second->text(), QStringLiteral("same!"));
        QCOMPARE(section.reports, QStringList({R"({"x":"same!"})"}));
    }

    void newDefinitionsOrStoredAnswersStartOverWithoutAReport() {
        const QList<CustomFieldModel> fields = {definition("1", "Code", "Text"),
                                                definition("2", "Plan", "Text")};
        Section section(fields, json(R"({"1":"A1"})"));
        typeInto(section.input<AppTextField>("1")->lineEdit(), QStringLiteral("B"));
        typeInto(section.input<AppTextField>("2")->lineEdit(), QStringLiteral("Pro"));
        // One report per key: one for "B" and three for "Pro".
        QCOMPARE(section.reports.size(), 4);

        // The definitions and stored answers are the same as at the start, and still the typed
        // text is dropped: "A1B" goes back to "A1" and "Pro" to empty.
        section.form->setFields(fields, json(R"({"1":"A1"})"));
        QCOMPARE(section.input<AppTextField>("1")->text(), QStringLiteral("A1"));
        QCOMPARE(section.input<AppTextField>("2")->text(), QString());
        QCOMPARE(dumped(section.form->answers()), QStringLiteral(R"({"1":"A1","2":""})"));
        // The count is unchanged, so starting over made no report; a listener cannot mistake it
        // for an edit by the user.
        QCOMPARE(section.reports.size(), 4);

        // A shorter list keeps the answers of the ids it no longer lists.
        section.form->setFields({definition("2", "Plan", "Text")}, std::nullopt);
        // Id 1 has no input any more, but the report below still carries its "A1" from the earlier
        // answers, next to the newly typed "Z".
        QCOMPARE(section.form->inputs().size(), 1);
        typeInto(section.input<AppTextField>("2")->lineEdit(), QStringLiteral("Z"));
        QCOMPARE(section.reports.last(), QStringLiteral(R"({"1":"A1","2":"Z"})"));
    }
};

// The include at the end is needed because these classes use Q_OBJECT in a source file: their
// generated meta-object code has to be compiled here, after the class definitions.
KESTROVE_TEST(HowToVideosScreenTest)
KESTROVE_TEST(CustomFieldsFormTest)

#include "help_and_custom_fields_test.moc"
