// Quotations as a user goes through them against the development backend: a quotation added
// through the form, accepted on its status page, turned into a job card (its button then gone),
// and that job card in the job-card list.

#include "e2e_session.h"
#include "models/jobcard_model.h"
#include "providers/jobcard_provider.h"
#include "providers/quotation_provider.h"
#include "screens/quotation/quotation_form_screen.h"
#include "screens/quotation/quotation_list_screen.h"
#include "screens/quotation/quotation_row_view.h"
#include "screens/quotation/quotation_status_screen.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/form_field.h"
#include "ui/providers.h"
#include "ui/record_list_view.h"
#include "ui/type_ahead_field.h"
#include "widgets/root_layout.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// Takes the suggestion `choice` of the field after typing `typed` (its first one when empty).
bool quotationE2ePick(AppWindow &window, const char *name, const QString &typed,
                      const QString &choice = QString()) {
    // A missing field gives false, so the caller's QVERIFY fails at the pick instead of the test
    // crashing on a null pointer.
    auto *field = window.visible<TypeAheadField>(QString::fromLatin1(name));
    if (!field)
        return false;
    field->lineEdit()->setFocus();
    if (typed.isEmpty()) {
        // An emptied field offers every suggestion.
        TestInput::typeInto(field->lineEdit(), QStringLiteral("a"));
        // The letter typed above is taken out by a real key press, so the field goes through an
        // edit that ends with empty text. Leaving an empty field untouched would give it no text
        // change to react to.
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    } else {
        TestInput::typeInto(field->lineEdit(), typed);
    }
    // Suggestions may arrive after the typing, so the pick polls for them. With a choice given it
    // waits for that exact text and not just for a list with entries, because the list may still
    // hold the suggestions of an earlier, shorter input.
    if (!TestWait::until([&] {
            return choice.isEmpty() ? !field->suggestionTexts().isEmpty()
                                    : field->suggestionTexts().contains(choice);
        }))
        return false;
    QListWidget *list = field->suggestionList();
    // Both branches give null when nothing is there to take: item(0) on an empty list, and
    // value(0) on an empty result of findItems. The check below turns that into false.
    QListWidgetItem *item =
        choice.isEmpty() ? list->item(0) : list->findItems(choice, Qt::MatchExactly).value(0);
    if (!item)
        return false;
    // The text is copied before the click because taking a suggestion may clear or rebuild the
    // list, after which the item could no longer be read.
    const QString taken = item->text();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    // The pick counts only if the field now shows the text of the suggestion that was clicked.
    return field->text() == taken;
}

} // namespace

class QuotationE2eTest : public QObject {
    Q_OBJECT
private slots:
    // One long slot, because every step needs what the one before it left: the row count, then the
    // id and job number of the new quotation, then its approval.
    void aQuotationIsAcceptedAndBecomesAJobCard() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 900)), qPrintable(session.error()));
        AppWindow &window = session.window();

        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/quotation-list"));
        QTRY_VERIFY(qobject_cast<QuotationListScreen *>(window.topPage()));
        auto *list = qobject_cast<QuotationListScreen *>(window.topPage());
        RecordListView *view = list->listView();
        // The count below is the baseline for seeded + 1 after the save, so it must not be taken
        // while the list is still empty.
        QTRY_VERIFY(ListRows::count(view) >= 10);
        const int seeded = ListRows::count(view);

        // A new quotation for a customer and one of the customer's vehicles.
        QVERIFY(TestInput::click(window.window(), QStringLiteral("addButton")));
        QTRY_VERIFY(window.visible<QuotationFormScreen>());
        QTRY_VERIFY(
            !window.visible<AppDropdown>(QStringLiteral("quotationBranch"))->items().isEmpty());
        // The customer comes before the vehicle, since the vehicles offered belong to the customer
        // chosen. The typed text only narrows the list; the suggestion itself must match "Aarav
        // Sharma" exactly.
        QVERIFY(quotationE2ePick(window, "quotationCustomer", QStringLiteral("aarav"),
                                 QStringLiteral("Aarav Sharma")));
        // No text and no choice: the first vehicle offered is taken, whichever it is.
        QVERIFY(quotationE2ePick(window, "quotationVehicle", QString()));
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("quotationCharge")),
                                  QStringLiteral("2750")));
        QVERIFY(TestInput::type(window.visible<AppTextField>(QStringLiteral("quotationDetails")),
                                QStringLiteral("Clutch overhaul (e2e)")));
        auto *save = window.visible<QAbstractButton>(QStringLiteral("saveButton"));
        QVERIFY(save);
        save->click();
        QStringList errors;
        // Field errors are gathered before any wait for the save, so a refused form fails at once
        // with a list such as quotationCharge=message instead of as a timeout on the snack bar.
        for (FormField *input : window.window()->findChildren<FormField *>())
            if (input->hasError())
                errors << input->objectName() + QLatin1Char('=') + input->errorText();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char(','))));
        // The sign-in's welcome may still show.
        QTRY_VERIFY(!session.snackText().isEmpty() &&
                    !session.snackText().startsWith(QLatin1String("Welcome")));
        QCOMPARE(session.snackText(), QStringLiteral("Quotation saved successfully!"));
        QTRY_COMPARE(ListRows::count(view), seeded + 1);
        QuotationProvider &holder = Providers::of(list)->read<QuotationProvider>();
        QString id;
        QString jobNo;
        // The form does not hand back an id, so the new quotation is found by its details text.
        // The id addresses its row from here on, wherever the list places it, and the job number
        // is kept to recognise the job card at the end. A missing job number becomes an empty
        // string and fails the check below.
        for (const QuotationModel &quotation : holder.quotations())
            if (quotation.detail == QStringLiteral("Clutch overhaul (e2e)")) {
                id = quotation.id;
                jobNo = quotation.jobNo.value_or(QString());
            }
        QVERIFY(!id.isEmpty());
        QVERIFY(!jobNo.isEmpty());
        const RecordRowDelegate::Part jobCard =
            RecordRowDelegate::ownPart(QuotationListScreen::CreateJobCard);
        // Checked before the approval, so that the button's later appearance can be put down to
        // the change of status.
        QVERIFY(!ListRows::offers(view, id, jobCard));

        // Accepted on its status page.
        QVERIFY(ListRows::click(view, id,
                                RecordRowDelegate::ownPart(QuotationListScreen::UpdateStatus)));
        QTRY_VERIFY(window.visible<QWidget>(QStringLiteral("statusSubmit")));
        // No status is chosen here: the page is submitted as it opened, and the message checked
        // next shows that this means Approved.
        QVERIFY(TestInput::click(window.window(), QStringLiteral("statusSubmit")));
        QTRY_COMPARE(session.snackText(),
                     QStringLiteral("Quotation Status Updated Successfully to Approved"));
        QTRY_VERIFY(qobject_cast<QuotationListScreen *>(window.topPage()));
        QTRY_COMPARE(ListRows::text(view, id, &QuotationRowView::status), "Approved");

        // Its job card, once.
        QTRY_VERIFY(ListRows::offers(view, id, jobCard));
        QVERIFY(ListRows::click(view, id, jobCard));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Job Card created successfully!"));
        // The button goes once the job card exists, so the same row no longer offers to create a
        // second one.
        QTRY_VERIFY(!ListRows::offers(view, id, jobCard));

        // The job card in the job-card list.
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/jobcard-list"));
        // The provider is reached through the quotation list, which stays alive beneath the page
        // just pushed. The card is matched by the job number read from the quotation before it was
        // accepted, which shows that the number carries over.
        JobCardProvider &jobCards = Providers::of(list)->read<JobCardProvider>();
        QTRY_VERIFY(std::any_of(jobCards.jobCards().cbegin(), jobCards.jobCards().cend(),
                                [&](const JobCardModel &card) { return card.jobNo == jobNo; }));
    }
};

KESTROVE_TEST(QuotationE2eTest)
#include "quotation_e2e_test.moc"
