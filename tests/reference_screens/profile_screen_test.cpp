/*
 * Drives the profile screen against a scripted server and checks what the user sees and what goes
 * over the wire. Apart from the bare check of pictureSource(), a test scripts its answers on its
 * own TestApp, opens a ProfileWindow, waits with loaded(), acts on the widgets and then reads the
 * recorded requests, the snack bar and the widgets again. The answers have to be scripted before
 * the window is built, because building it starts the first load. The loaded profile sits in the
 * ProfileProvider at the window's root and not in the screen, so a second screen in the same
 * window starts from it.
 */
#include "records/common/elided_label.h"
#include "records/lists/app_scaffold.h"
#include "screens/profile/profile_screen.h"
#include "screens_fixtures.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/busy_ring.h"
#include "ui/network_image_view.h"
#include "widgets/app_header.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace ScreenFixtures;

namespace {

// Wraps the given JSON text in the server's envelope, so that `data` ends up under "data" beside a
// true status. Every call builds a fresh object, which a test may go on to edit.
Json profileAnswer(const char *data) {
    Json answer = json(R"({"status":true})");
    answer["data"] = json(data);
    return answer;
}

// The profile most tests load. Gender 1 is shown as female, and both picture addresses are null,
// so the screen falls back to its placeholders. Tests compare against these very values, so a
// change here has to be carried into them.
const char *const kAsha = R"({"id":12,"firstname":"Asha","lastname":"Rao",
    "display_name":"Asha Rao","email":"asha@rao.in","mobile":"9876543210","gender":1,
    "dob":"1990-04-02","image_url":null,"cover_image_url":null})";

// Keeps the order of the request body, so comparing the result with a list checks the order of the
// parts and also that none is extra, missing or doubled.
QStringList partNames(const RecordedRequest &request) {
    QStringList names;
    for (const MultipartPart &part : request.parts)
        names.append(part.name);
    return names;
}

// Gives a marker text for a part that was not sent, which keeps it apart from a part sent empty. A
// cleared mobile number has to compare equal to an empty string; had its part been left out, the
// result would be "<absent>" and the comparison would fail.
QString partText(const RecordedRequest &request, const QString &name) {
    const MultipartPart *part = request.part(name);
    return part ? part->text() : QStringLiteral("<absent>");
}

// Opens the screen as the first page under its own route name, which is what lets the scaffold
// report "/profile" as its current route.
struct ProfileWindow : ShellWindow {
    ProfileWindow()
        : ShellWindow([](QWidget *parent) { return new ProfileScreen(parent); },
                      ProfileScreen::routeName) {}
    // Looks the page up at each call, so after a push it gives the newer screen and not the one a
    // test took earlier. The cast gives null when the page is of another type.
    ProfileScreen *screen() const { return qobject_cast<ProfileScreen *>(page()); }
    // The provider belongs to the window's root and outlives a single screen. Tests read isLoading
    // and errorMessage here, as the screen itself may show neither.
    ProfileProvider &holder() { return root.read<ProfileProvider>(); }
    // Waits for the first load to end.
    void loaded() { QTRY_VERIFY(!holder().isLoading && screen()->isVisible()); }
};

// Replaces what the field holds: with everything selected, the first key typed overwrites the old
// text. An empty text has no keys to send and would leave the field as it was, so Backspace
// deletes the selection instead.
void retype(AppTextField *field, const QString &text) {
    field->lineEdit()->selectAll();
    field->lineEdit()->setFocus();
    if (text.isEmpty())
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    else
        QTest::keyClicks(field->lineEdit(), text);
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// and "_data" behind it. Tests that need the app build their own TestApp and window, so no script,
// request or profile carries over from one to the next.
class ProfileScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Follows one load from the spinner to the filled form: first the state while the answer is
    // pending, then a single authorised request, then each field, button, label and picture.
    void loadsTheProfileOnceAndFillsTheForm() {
        TestApp app;
        app.signIn();
        // The answer is held back for 200 ms. An immediate one could end the load before the
        // spinner and the hidden form had been looked at.
        app.server().on("GET", "/setting/profile", late(profileAnswer(kAsha), 200));
        ProfileWindow window;
        ProfileScreen *screen = window.screen();
        QVERIFY(screen);
        QCOMPARE(screen->scaffold()->header()->fields().title, QStringLiteral("Profile Setting"));
        QCOMPARE(screen->scaffold()->currentRoute(), std::optional<QString>("/profile"));
        // Only the spinner until the first profile is there.
        QTRY_VERIFY(screen->findChild<BusyRing *>("profileSpinner")->isVisible());
        // The form stays hidden as a whole during the first load, so nobody can type into fields
        // that the answer is about to fill.
        QVERIFY(!screen->firstNameField()->isVisible());

        window.loaded();
        QCOMPARE(app.server().requestsTo("GET", "/setting/profile").size(), 1);
        // The test signed in before opening the screen, so the request has to carry that token as
        // a bearer.
        QCOMPARE(
            app.server().requestsTo("GET", "/setting/profile").value(0).header("authorization"),
            QByteArray("Bearer test-token"));
        QVERIFY(screen->firstNameField()->isVisible());
        QCOMPARE(screen->firstNameField()->text(), QStringLiteral("Asha"));
        QCOMPARE(screen->lastNameField()->text(), QStringLiteral("Rao"));
        QCOMPARE(screen->emailField()->text(), QStringLiteral("asha@rao.in"));
        QCOMPARE(screen->mobileField()->text(), QStringLiteral("9876543210"));
        QCOMPARE(screen->dobField()->text(), QStringLiteral("1990-04-02"));
        // Gender 1 in the answer checks the female button. The other button is looked at too,
        // since the pair must show one choice.
        QVERIFY(screen->femaleButton()->isChecked());
        QVERIFY(!screen->maleButton()->isChecked());
        QCOMPARE(screen->nameLabel()->text(), QStringLiteral("Asha Rao"));
        QCOMPARE(screen->chosenFileLabel()->text(), QStringLiteral("No file chosen"));
        QCOMPARE(screen->dobField()->hint(), QStringLiteral("yyyy-mm-dd"));
        QCOMPARE(screen->confirmPasswordField()->hint(), QStringLiteral("Enter Confirm Password"));
        QCOMPARE(screen->newPasswordField()->lineEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(screen->confirmPasswordField()->lineEdit()->echoMode(), QLineEdit::Password);
        // No pictures on the profile: the local stand-ins, which load offline.
        QCOMPARE(screen->coverView()->source(), ProfileScreen::coverPlaceholder);
        // Null addresses lead to the placeholders. Their state is read without waiting, so they
        // must have finished loading by the time the profile has.
        QCOMPARE(screen->avatarView()->source(), ProfileScreen::avatarPlaceholder);
        QCOMPARE(screen->coverView()->state(), NetworkImageView::State::Loaded);
        QCOMPARE(screen->avatarView()->state(), NetworkImageView::State::Loaded);
        QCOMPARE(screen->coverView()->height(), 220);
        // The 130 by 130 size is that of the widget around the picture, not of the picture view
        // itself.
        QCOMPARE(screen->avatarView()->parentWidget()->size(), QSize(130, 130));
    }

    // Each row gives the gender in the answer, the button it should check and the value a save
    // without edits should send.
    void genderShownAndSent_data() {
        QTest::addColumn<QString>("gender"); // JSON text of the value, empty: absent
        QTest::addColumn<bool>("male");
        QTest::addColumn<bool>("female");
        QTest::addColumn<QString>("sent");
        // With no gender in the answer the male button is checked, and saving then sends "0"
        // although the user chose nothing.
        QTest::newRow("absent shows male") << "" << true << false << "0";
        QTest::newRow("female") << "1" << false << true << "1";
        // The value 2 matches neither button, so both stay unchecked, and the save has to return
        // 2. Falling back to 0 here would overwrite a value the form cannot show.
        QTest::newRow("another number shows no choice and goes back")
            << "2" << false << false << "2";
    }
    // Loads a profile with the row's gender and saves it untouched, so the sent value can only
    // come from what was loaded. The same answer serves the load and the save.
    void genderShownAndSent() {
        QFETCH(QString, gender);
        QFETCH(bool, male);
        QFETCH(bool, female);
        QFETCH(QString, sent);
        TestApp app;
        Json data = json(R"({"id":1,"firstname":"A","lastname":"B","email":"a@b.c"})");
        // The column holds JSON text, so "1" is parsed into the number 1. For an empty text the
        // key is left out altogether, which is a different case from a null value.
        if (!gender.isEmpty())
            data["gender"] = json(gender.toUtf8().constData());
        Json answer = json(R"({"status":true})");
        answer["data"] = data;
        app.server().onJson("GET", "/setting/profile", answer);
        app.server().onJson("POST", "/setting/profile/update", answer);
        ProfileWindow window;
        window.loaded();
        ProfileScreen *screen = window.screen();
        QCOMPARE(screen->maleButton()->isChecked(), male);
        QCOMPARE(screen->femaleButton()->isChecked(), female);

        click(screen->updateButton());
        // Waits until the request is recorded before at(0) reads it, since at() must not be called
        // on an empty list.
        QTRY_COMPARE(app.server().requestsTo("POST", "/setting/profile/update").size(), 1);
        QCOMPARE(
            partText(app.server().requestsTo("POST", "/setting/profile/update").at(0), "gender"),
            sent);
    }

    // Runs a whole save: pick a picture, edit, send, then check the parts, the state of the form
    // afterwards and a second save that follows from that state.
    void savesAsMultipartWithThePickedImage() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/setting/profile", profileAnswer(kAsha));
        // The reply differs from the form on purpose. It has another display name and a picture,
        // and it leaves out mobile, gender and birth date, so the checks at the end can tell what
        // follows the reply from what stays as typed.
        Json saved = profileAnswer(R"({"id":12,"firstname":"Asha","lastname":"Rao",
            "display_name":"Asha R.","email":"asha@rao.in","cover_image_url":null})");
        // Not in the raw string: moc misreads "//" inside one that spans lines.
        saved["data"]["image_url"] = "http://127.0.0.1:9/none.png";
        app.server().onJson("POST", "/setting/profile/update", saved);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("me.png"));
        // A real PNG is written to disk and read back as bytes. The upload is compared with those
        // bytes, so a picture encoded again or resized on the way would fail.
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The picker answers with this one path. The second save further down happens without
        // asking it again.
        app.plugins().filePicker->answers = {QStringList{path}};

        ProfileWindow window;
        window.loaded();
        ProfileScreen *screen = window.screen();
        click(screen->chooseFileButton());
        QTRY_COMPARE(screen->chosenFileLabel()->text(), QStringLiteral("me.png"));
        QCOMPARE(app.plugins().filePicker->calls.size(), 1);
        // The picker has to be asked for pictures only, and for a single file.
        QCOMPARE(app.plugins().filePicker->calls.at(0).kind, FilePicker::Kind::Image);
        QVERIFY(!app.plugins().filePicker->calls.at(0).allowMultiple);
        // The blanks around the name are there to show that the text is sent and kept untrimmed.
        retype(screen->firstNameField(), QStringLiteral(" Asha "));
        // Clears a field that was filled by the load. It must still go out, as an empty part, or
        // the server could not tell that the number was removed.
        retype(screen->mobileField(), QString());
        typeInto(screen->newPasswordField()->lineEdit(), QStringLiteral("n3w secret"));
        typeInto(screen->confirmPasswordField()->lineEdit(), QStringLiteral("n3w secret"));
        // Turns the loaded gender from 1 to 0, so the "0" checked below comes from this click.
        click(screen->maleButton());

        click(screen->updateButton());
        // The message appears after the reply, so once it is there the request has been recorded
        // and the list below can be read without another wait.
        QTRY_COMPARE(window.snackBarText(), QStringLiteral("Profile updated successfully!"));
        QCOMPARE(window.snackBarColour(), QColor(0xFF4CAF50));
        const QList<RecordedRequest> saves =
            app.server().requestsTo("POST", "/setting/profile/update");
        // `save` refers into this local list, which therefore has to stay alive as long as the
        // reference is used.
        QCOMPARE(saves.size(), 1);
        const RecordedRequest &save = saves.at(0);
        // Only the start is compared, because the header goes on with a boundary that separates
        // the parts.
        QVERIFY(save.header("content-type").startsWith("multipart/form-data"));
        QCOMPARE(save.header("authorization"), QByteArray("Bearer test-token"));
        // The whole list is pinned: the password goes once, without its confirmation, and the
        // picture comes last. A missing picture stops the test here, before part("image") is
        // dereferenced further down.
        QCOMPARE(partNames(save), QStringList({"firstname", "lastname", "email", "mobile", "gender",
                                               "dob", "password", "image"}));
        QCOMPARE(partText(save, "firstname"), QStringLiteral(" Asha "));
        QCOMPARE(partText(save, "mobile"), QString());
        QCOMPARE(partText(save, "gender"), QStringLiteral("0"));
        QCOMPARE(partText(save, "dob"), QStringLiteral("1990-04-02"));
        QCOMPARE(partText(save, "password"), QStringLiteral("n3w secret"));
        QCOMPARE(save.part("image")->fileName, QStringLiteral("me.png"));
        QCOMPARE(save.part("image")->data, bytes);
        // After the save: the passwords and the pick are forgotten, the rest stays as typed and
        // the band follows the saved profile.
        QVERIFY(screen->newPasswordField()->text().isEmpty());
        QVERIFY(screen->confirmPasswordField()->text().isEmpty());
        QCOMPARE(screen->chosenFileLabel()->text(), QStringLiteral("No file chosen"));
        // The label alone would not prove that the path was dropped. If it were still held, the
        // next save would upload the file again.
        QVERIFY(!screen->pickedImagePath());
        // The reply says "Asha" without blanks, yet the field keeps " Asha ": a save does not
        // refill the form.
        QCOMPARE(screen->firstNameField()->text(), QStringLiteral(" Asha "));
        // The name in the band changes from "Asha Rao" to the "Asha R." of the reply.
        QCOMPARE(screen->nameLabel()->text(), QStringLiteral("Asha R."));
        QCOMPARE(screen->avatarView()->source(), QStringLiteral("http://127.0.0.1:9/none.png"));
        QCOMPARE(screen->coverView()->source(), ProfileScreen::coverPlaceholder);

        // A second save without a new pick sends no file.
        click(screen->updateButton());
        QTRY_COMPARE(app.server().requestsTo("POST", "/setting/profile/update").size(), 2);
        // Index 1 is the second save. The password fields were emptied by the first one, and an
        // empty new password leaves its part out, unlike the empty mobile number, which is sent.
        const RecordedRequest again =
            app.server().requestsTo("POST", "/setting/profile/update").at(1);
        QVERIFY(!again.part("image"));
        QVERIFY(!again.part("password"));
    }

    // Three ways for a save to fail. A message from the server is shown word for word. A reply
    // without a profile, or with one that cannot be read, gives the general text; in the last row
    // the id is the text "12" where the other answers have a number.
    void aFailedSaveKeepsWhatWasTypedAndSaysWhy_data() {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("server refusal")
            << ScriptedResponse::json(json(R"({"message":"The email has already been taken."})"),
                                      422)
            << "The email has already been taken.";
        QTest::newRow("no profile in the reply")
            << ScriptedResponse::json(json(R"({"status":true})")) << "Failed to update profile.";
        QTest::newRow("unreadable profile")
            << ScriptedResponse::json(json(R"({"status":true,"data":{"id":"12"}})"))
            << "Failed to update profile.";
    }
    // Changes a field, both passwords and the picture before the refused save, so that each kind
    // of input is checked for surviving it.
    void aFailedSaveKeepsWhatWasTypedAndSaysWhy() {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, message);
        TestApp app;
        app.server().onJson("GET", "/setting/profile", profileAnswer(kAsha));
        app.server().on("POST", "/setting/profile/update", answer);
        // Declared before the window and so destroyed after it. The directory deletes its files
        // when it goes, and the save still needs the picked one.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("me.png"));
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(path));
        app.plugins().filePicker->answers = {QStringList{path}};
        ProfileWindow window;
        window.loaded();
        ProfileScreen *screen = window.screen();
        click(screen->chooseFileButton());
        QTRY_COMPARE(screen->chosenFileLabel()->text(), QStringLiteral("me.png"));
        retype(screen->emailField(), QStringLiteral("taken@rao.in"));
        typeInto(screen->newPasswordField()->lineEdit(), QStringLiteral("pw"));
        typeInto(screen->confirmPasswordField()->lineEdit(), QStringLiteral("pw"));

        click(screen->updateButton());
        QTRY_COMPARE(window.snackBarText(), message);
        QCOMPARE(window.snackBarColour(), QColor(0xFFF44336));
        // After a refusal nothing is cleared, in contrast to a successful save, so the user can
        // correct one value and send the rest again.
        QCOMPARE(screen->emailField()->text(), QStringLiteral("taken@rao.in"));
        QCOMPARE(screen->newPasswordField()->text(), QStringLiteral("pw"));
        QCOMPARE(screen->confirmPasswordField()->text(), QStringLiteral("pw"));
        QCOMPARE(screen->chosenFileLabel()->text(), QStringLiteral("me.png"));
        // The button is busy during a save and has to come back, or the user could not try again.
        QVERIFY(screen->updateButton()->isEnabled());
        // The band still shows the profile held before.
        QCOMPARE(screen->nameLabel()->text(), QStringLiteral("Asha Rao"));
    }

    // The two passwords are compared only when a new one is given. "secret" against "Secret"
    // counts as different, as letter case matters. A confirmation without a new password does not
    // block the save.
    void passwordsMustMatchWhenANewOneIsGiven_data() {
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("sent");
        QTest::newRow("new without confirmation") << "secret"
                                                  << "" << false;
        QTest::newRow("different") << "secret"
                                   << "Secret" << false;
        QTest::newRow("confirmation alone is ignored") << ""
                                                       << "secret" << true;
    }
    // Rows that must not be sent end at the early return; the remaining one goes on to look at the
    // request.
    void passwordsMustMatchWhenANewOneIsGiven() {
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(bool, sent);
        TestApp app;
        app.server().onJson("GET", "/setting/profile", profileAnswer(kAsha));
        app.server().onJson("POST", "/setting/profile/update", profileAnswer(kAsha));
        ProfileWindow window;
        window.loaded();
        ProfileScreen *screen = window.screen();
        if (!newPassword.isEmpty())
            typeInto(screen->newPasswordField()->lineEdit(), newPassword);
        if (!confirmation.isEmpty())
            typeInto(screen->confirmPasswordField()->lineEdit(), confirmation);

        click(screen->updateButton());
        if (!sent) {
            // Read without waiting: the mismatch has to be found within the click itself, before
            // anything is sent.
            QCOMPARE(window.snackBarText(), QStringLiteral("Passwords do not match"));
            QCOMPARE(window.snackBarColour(), QColor(0xFFF44336));
            // That no request came cannot be waited for. The fence goes first, so that the check
            // does not run ahead of a request sent by mistake.
            QVERIFY(app.fence());
            QVERIFY(app.server().requestsTo("POST", "/setting/profile/update").isEmpty());
            return;
        }
        QTRY_COMPARE(app.server().requestsTo("POST", "/setting/profile/update").size(), 1);
        const RecordedRequest save =
            app.server().requestsTo("POST", "/setting/profile/update").at(0);
        // The typed confirmation is dropped: neither it nor an empty password may reach the
        // server.
        QVERIFY(!save.part("password"));
        QVERIFY(!save.part("confirm_password"));
    }

    // The required check looks for empty text and does not trim, so a single blank passes.
    void requiredFieldsAcceptBlanksButNotEmptiness_data() {
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<bool>("sent");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a blank") << " " << true;
    }
    // For the blank, the request has to carry " " and not an empty text, so neither the check nor
    // the sending trims.
    void requiredFieldsAcceptBlanksButNotEmptiness() {
        QFETCH(QString, firstName);
        QFETCH(bool, sent);
        TestApp app;
        app.server().onJson("GET", "/setting/profile", profileAnswer(kAsha));
        app.server().onJson("POST", "/setting/profile/update", profileAnswer(kAsha));
        ProfileWindow window;
        window.loaded();
        ProfileScreen *screen = window.screen();
        retype(screen->firstNameField(), firstName);
        // Makes sure the loaded "Asha" was really replaced; otherwise the empty row would test a
        // filled field.
        QCOMPARE(screen->firstNameField()->text(), firstName);

        click(screen->updateButton());
        if (!sent) {
            // The error stands at the empty field alone. The last name still holds "Rao" from the
            // load and shows none.
            QCOMPARE(screen->firstNameField()->errorText(), QStringLiteral("Required"));
            QVERIFY(screen->lastNameField()->errorText().isEmpty());
            QVERIFY(app.fence());
            QVERIFY(app.server().requestsTo("POST", "/setting/profile/update").isEmpty());
            return;
        }
        QTRY_COMPARE(app.server().requestsTo("POST", "/setting/profile/update").size(), 1);
        QCOMPARE(
            partText(app.server().requestsTo("POST", "/setting/profile/update").at(0), "firstname"),
            firstName);
    }

    // A failed load also ends isLoading, so loaded() returns here as well. The form appears with
    // empty fields and placeholders, and the server's message is kept in the provider's
    // errorMessage without being shown in a snack bar.
    void aFailedFirstLoadLeavesAnEmptyFormAndNoMessage() {
        TestApp app;
        app.server().onJson("GET", "/setting/profile", json(R"({"message":"Server Error"})"), 500);
        ProfileWindow window;
        window.loaded();
        ProfileScreen *screen = window.screen();
        QVERIFY(screen->firstNameField()->isVisible());
        QVERIFY(screen->firstNameField()->text().isEmpty());
        QCOMPARE(screen->nameLabel()->text(), QStringLiteral("Loading..."));
        QCOMPARE(screen->coverView()->source(), ProfileScreen::coverPlaceholder);
        QCOMPARE(screen->avatarView()->source(), ProfileScreen::avatarPlaceholder);
        QVERIFY(window.snackBarText().isEmpty());
        QCOMPARE(window.holder().errorMessage, std::optional<QString>("Server Error"));
    }

    // Loads a profile, then pushes a second screen whose own load is slow and fails. What the
    // second screen shows can therefore only come from the profile the provider already holds.
    void aLaterVisitShowsTheHeldProfileAtOnce() {
        TestApp app;
        app.server().onJson("GET", "/setting/profile", profileAnswer(kAsha));
        ProfileWindow window;
        window.loaded();
        // The first answer is removed before the failing one is scripted, so the second load
        // cannot be served the good profile again.
        app.server().clearScript();
        app.server().on("GET", "/setting/profile", late(json(R"({"message":"down"})"), 200, 500));
        window.navigator->pushNamed(ProfileScreen::routeName);
        QTRY_COMPARE(window.navigator->depth(), 2);
        ProfileScreen *second = window.screen();
        // The checks up to the next wait describe the state during the load and have to run within
        // the 200 ms for which the answer is held back.
        QVERIFY(window.holder().isLoading);
        // The band at once, the fields once the load answers (a failure fills from the held one).
        QVERIFY(second->findChild<QWidget *>("profileContent")->isVisible());
        QCOMPARE(second->nameLabel()->text(), QStringLiteral("Asha Rao"));
        QVERIFY(second->firstNameField()->text().isEmpty());
        QVERIFY(second->updateButton()->isBusy());
        QVERIFY(!second->updateButton()->isEnabled());
        QTRY_VERIFY(!window.holder().isLoading);
        // The second load ended with status 500, and still the fields fill, from the held profile,
        // and the button is released.
        QCOMPARE(second->firstNameField()->text(), QStringLiteral("Asha"));
        QVERIFY(second->femaleButton()->isChecked());
        QVERIFY(second->updateButton()->isEnabled());
        QVERIFY(window.snackBarText().isEmpty());
    }

    // No address and an empty one give the placeholder. Addresses with http or https pass
    // unchanged. Anything else becomes "refused:" and not the placeholder, so a bad address can be
    // told from a missing one.
    void picturesOfTheProfileLoadOnlyOverTheWeb_data() {
        QTest::addColumn<QString>("address"); // "<none>" for none
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << "<none>" << ProfileScreen::avatarPlaceholder;
        QTest::newRow("empty") << "" << ProfileScreen::avatarPlaceholder;
        QTest::newRow("https") << "https://cdn.example/a.png"
                               << "https://cdn.example/a.png";
        QTest::newRow("http") << "http://cdn.example/a.png"
                              << "http://cdn.example/a.png";
        QTest::newRow("local path") << "/etc/hostname"
                                    << "refused:";
        QTest::newRow("file address") << "file:///etc/hostname"
                                      << "refused:";
        QTest::newRow("resource") << ":/images/login_img.png"
                                  << "refused:";
        QTest::newRow("no scheme") << "cdn.example/a.png"
                                   << "refused:";
    }
    // Calls the static function directly, with no window and no server. The next test follows the
    // refused addresses through to the screen.
    void picturesOfTheProfileLoadOnlyOverTheWeb() {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        const std::optional<QString> given =
            address == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(address);
        QCOMPARE(ProfileScreen::pictureSource(given, ProfileScreen::avatarPlaceholder), shown);
    }

    void aPictureAddressThatIsNotOnTheWebShowsABrokenPicture() {
        TestApp app;
        Json answer = profileAnswer(R"({"id":1,"firstname":"A","lastname":"B","email":"a@b.c"})");
        answer["data"]["cover_image_url"] = "/etc/hostname";
        answer["data"]["image_url"] = "file:///etc/hostname";
        app.server().onJson("GET", "/setting/profile", answer);
        ProfileWindow window;
        window.loaded();
        ProfileScreen *screen = window.screen();
        // Read without waiting: the refusal has to be settled once the profile has loaded. The
        // state is Failed and not Loaded, so no placeholder took the picture's place.
        QCOMPARE(screen->coverView()->state(), NetworkImageView::State::Failed);
        QCOMPARE(screen->avatarView()->state(), NetworkImageView::State::Failed);
        QVERIFY(screen->coverView()->findChild<QLabel *>("profileCoverBroken")->isVisible());
    }
};

// The .moc file is included below because the Q_OBJECT class is declared in a source file; without
// it the class would lack its meta-object code and the program would not link.
KESTROVE_TEST(ProfileScreenTest)

#include "profile_screen_test.moc"
