// A form in a side panel, a dialog or a page, and the keys and clicks that close it: with nothing
// changed Escape (or a click beside the panel, or the close icon) closes it as before; once the
// user changed something it asks "Discard changes?" and keeps the form, typed values and all,
// unless told to discard. A save whose outcome is unknown may have kept what was typed: closing
// then asks nothing, until the user changes something again.

#include "composition/app_routes.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_save.h"
#include "records/store/write_outcome.h"
#include "screens/accounts/master_record_dialog.h"
#include "screens/accounts/tax_rate_screens.h"
#include "screens/billing/pay_payment_dialog.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/form_field.h"
#include "ui/overlay_barrier.h"
#include "ui/overlay_host.h"
#include "ui/overlay_route.h"
#include "ui/side_panel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace TestInput;

namespace {

enum class Edit {
    Nothing,
    TypedAndErased,
    FilledByTheForm,
    Typed,
    Ticked,
    SavedRefused,
    SavedUnknown,
    TypedAfterSavedUnknown
};

struct OpenPanel {
    QWidget *form = nullptr;
    AppTextField *name = nullptr;
    QCheckBox *tick = nullptr;
    std::shared_ptr<bool> closed = std::make_shared<bool>(false);
};

// Opens the panel and marks `closed` once it is gone (a function, not a coroutine lambda: the
// lambda is gone before the panel closes).
QCoro::Task<> openAndMarkClosed(QWidget *page, std::function<QWidget *(QWidget *)> builder,
                                std::shared_ptr<bool> closed) {
    // Held in a variable: GCC 12 mishandles temporaries inside a co_await expression.
    auto shown = showSidePanel(page, std::move(builder));
    co_await std::move(shown);
    *closed = true;
}

// An "Add Vehicle"-like form on the frame: a field and a tick.
QWidget *discardTestForm(QWidget *parent, OpenPanel *open) {
    auto *form = new QWidget(parent);
    open->form = form;
    RecordFormFrame *frame = RecordFormFrame::fill(form, QStringLiteral("Add Vehicle"));
    open->name = new AppTextField(frame->card());
    open->name->setObjectName(QStringLiteral("vehicleName"));
    open->tick = new QCheckBox(QStringLiteral("Washbay"), frame->card());
    open->tick->setObjectName(QStringLiteral("vehicleWashbay"));
    frame->addInputs(open->name, open->tick);
    frame->addButtons();
    return form;
}

// The form opened in a side panel from the window's page.
OpenPanel openForm(TestWindow &window) {
    OpenPanel open;
    const auto build = [&open](QWidget *parent) { return discardTestForm(parent, &open); };
    openAndMarkClosed(window.page(), build, open.closed);
    return open;
}

QCoro::Task<WriteOutcome> settledAs(WriteOutcome outcome) {
    co_return outcome;
}

// The form's save run to its end with this outcome (refused, or its outcome unknown).
void savedAs(QWidget *form, bool unknown) {
    WriteOutcome outcome(false, unknown ? QStringLiteral("It is not known whether it was saved.")
                                        : QStringLiteral("Refused."));
    outcome.unknown = unknown;
    RecordFormSave::Texts texts;
    texts.failed = QStringLiteral("Failed to add vehicle");
    runTask(RecordFormSave::run(
        form, [](bool) {}, settledAs(outcome), std::move(texts), true));
}

void pressEscape(QWidget *at) {
    QTest::keyClick(at, Qt::Key_Escape);
}

// Whether "Discard changes?" came up, with its two answers.
bool askedToDiscard(TestWindow &window) {
    if (!TestWait::until([&window] { return window.find(QStringLiteral("dialogConfirm")); }))
        return false;
    bool titled = false;
    for (QLabel *label : window.findAll<QLabel>(QString()))
        titled = titled || label->text() == QStringLiteral("Discard changes?");
    return titled &&
           window.find<QPushButton>(QStringLiteral("dialogConfirm"))->text() ==
               QStringLiteral("Discard") &&
           window.find<QPushButton>(QStringLiteral("dialogCancel"))->text() ==
               QStringLiteral("Keep editing");
}

void keepEditing(TestWindow &window) {
    // A second wait on the question's answer, begun after the form's own: the answer reaches
    // its waiters in turn, so once this one has it, the form has it too and may ask again.
    auto answered = std::make_shared<bool>(false);
    if (OverlayHost *host = OverlayHost::of(window.window()); host && host->topRoute())
        [](QCoro::Task<std::any> answer, std::shared_ptr<bool> done) -> QCoro::Task<> {
            co_await std::move(answer);
            *done = true;
        }(host->topRoute()->result(), answered);
    click(window.find(QStringLiteral("dialogCancel")));
    (void)TestWait::until([&answered] { return *answered; });
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class SidePanelDiscardTest : public QObject {
    Q_OBJECT
private slots:
    void escapeClosesAtOnceOnlyWhileNothingChanged_data() {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing touched") << Edit::Nothing << false;
        QTest::newRow("typed, then erased") << Edit::TypedAndErased << false;
        QTest::newRow("filled in by the form") << Edit::FilledByTheForm << false;
        QTest::newRow("typed") << Edit::Typed << true;
        QTest::newRow("ticked") << Edit::Ticked << true;
        QTest::newRow("typed, its save refused") << Edit::SavedRefused << true;
        // Perhaps saved: what was sent is not called unsaved; a change after it is.
        QTest::newRow("typed, its save's outcome unknown") << Edit::SavedUnknown << false;
        QTest::newRow("typed again after a save whose outcome is unknown")
            << Edit::TypedAfterSavedUnknown << true;
    }
    void escapeClosesAtOnceOnlyWhileNothingChanged() {
        QFETCH(Edit, edit);
        QFETCH(bool, asks);
        TestApp app;
        TestWindow &window = app.show([](QWidget *parent) { return new QWidget(parent); });
        OpenPanel open = openForm(window);
        QTRY_VERIFY(window.topPanel());
        QLineEdit *line = open.name->lineEdit();
        switch (edit) {
        case Edit::Nothing:
            line->setFocus();
            break;
        case Edit::TypedAndErased:
            typeInto(line, QStringLiteral("ab"));
            QTest::keyClick(line, Qt::Key_Backspace);
            QTest::keyClick(line, Qt::Key_Backspace);
            break;
        case Edit::FilledByTheForm:
            open.name->setText(QStringLiteral("Swift"));
            line->setFocus();
            break;
        case Edit::Typed:
            typeInto(line, QStringLiteral("Swift"));
            break;
        case Edit::Ticked:
            click(open.tick);
            break;
        case Edit::SavedRefused:
        case Edit::SavedUnknown:
            typeInto(line, QStringLiteral("Swift"));
            savedAs(open.form, edit == Edit::SavedUnknown);
            break;
        case Edit::TypedAfterSavedUnknown:
            typeInto(line, QStringLiteral("Swi"));
            savedAs(open.form, true);
            typeInto(line, QStringLiteral("ft"));
            break;
        }
        pressEscape(line);
        if (!asks) {
            QTRY_VERIFY(*open.closed);
            QVERIFY(!window.find(QStringLiteral("dialogConfirm")));
            return;
        }
        QVERIFY(askedToDiscard(window));

        // Keep editing: the form stays with what was typed.
        keepEditing(window);
        QVERIFY(!*open.closed);
        QVERIFY(window.topPanel());
        if (edit == Edit::Ticked)
            QVERIFY(open.tick->isChecked());
        else
            QCOMPARE(open.name->text(), QStringLiteral("Swift"));

        // Asked again, and discarded.
        pressEscape(line);
        QTRY_VERIFY(window.find(QStringLiteral("dialogConfirm")));
        click(window.find(QStringLiteral("dialogConfirm")));
        QTRY_VERIFY(*open.closed);
        QTRY_VERIFY(!window.topPanel());
    }

    // A click beside the panel is as easily made by mistake: it asks the same.
    void aClickBesideAChangedFormAsksToo() {
        TestApp app;
        TestWindow &window = app.show([](QWidget *parent) { return new QWidget(parent); });
        OpenPanel open = openForm(window);
        QTRY_VERIFY(window.topPanel());
        typeInto(open.name->lineEdit(), QStringLiteral("Swift"));
        auto *barrier = window.window()->findChild<OverlayBarrier *>();
        QVERIFY(barrier);
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(window.find(QStringLiteral("dialogCancel")));
        click(window.find(QStringLiteral("dialogCancel")));
        QTRY_VERIFY(!window.find(QStringLiteral("dialogCancel")));
        QVERIFY(!*open.closed);
        QCOMPARE(open.name->text(), QStringLiteral("Swift"));
    }

    // A form pushed as a page over a list: Escape closes it as it closes the panel, at once while
    // nothing was changed, else after asking. Book Service is such a page.
    void escapeOnAFormPageAsksAsThePanelDoes_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("tick");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("asks");
        const struct {
            const char *title;
            const char *route;
            const char *field;
            const char *tick;
        } forms[] = {{"form", "/form", "vehicleName", "vehicleWashbay"},
                     {"Book Service", "/service-add", "serviceTitle", "serviceWashbay"}};
        const struct {
            const char *title;
            Edit edit;
            bool asks;
        } edits[] = {{"nothing touched", Edit::Nothing, false},
                     {"typed", Edit::Typed, true},
                     {"ticked", Edit::Ticked, true}};
        for (const auto &form : forms)
            for (const auto &edit : edits)
                QTest::addRow("%s, %s", form.title, edit.title)
                    << QString::fromLatin1(form.route) << QString::fromLatin1(form.field)
                    << QString::fromLatin1(form.tick) << edit.edit << edit.asks;
    }
    void escapeOnAFormPageAsksAsThePanelDoes() {
        QFETCH(QString, route);
        QFETCH(QString, field);
        QFETCH(QString, tick);
        QFETCH(Edit, edit);
        QFETCH(bool, asks);
        TestApp app;
        OpenPanel open;
        TestWindow window(
            [&open](const RouteSettings &settings) {
                if (settings.name == QStringLiteral("/list"))
                    return Route(settings, [](QWidget *parent) { return new QLabel(parent); });
                if (settings.name == QStringLiteral("/form"))
                    return Route(settings, [&open](QWidget *parent) {
                        return discardTestForm(parent, &open);
                    });
                return AppRoutes::onGenerateInnerRoute(settings);
            },
            QStringLiteral("/list"), QSize(1366, 900));
        window.navigator()->pushNamed(route);
        QTRY_COMPARE(window.navigator()->depth(), 2);
        auto *name = window.find<AppTextField>(field);
        QVERIFY(name);
        QTRY_VERIFY(name->isVisible());
        // The form's own loads have ended before it is edited.
        QVERIFY(app.allAnswered());
        switch (edit) {
        case Edit::Typed:
            typeInto(name->lineEdit(), QStringLiteral("Swift"));
            break;
        case Edit::Ticked: {
            // By keyboard: the box may stand below the fold.
            auto *box = window.find<QCheckBox>(tick);
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_Space);
            QVERIFY(box->isChecked());
            break;
        }
        default:
            break;
        }
        const auto escape = [] {
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            pressEscape(focused);
        };
        escape();
        if (!asks) {
            QTRY_COMPARE(window.navigator()->depth(), 1);
            QVERIFY(!window.find(QStringLiteral("dialogConfirm")));
            return;
        }
        QVERIFY(askedToDiscard(window));
        keepEditing(window);
        QCOMPARE(window.navigator()->depth(), 2);
        if (edit == Edit::Typed)
            QCOMPARE(name->text(), QStringLiteral("Swift"));

        escape();
        QTRY_VERIFY(window.find(QStringLiteral("dialogConfirm")));
        click(window.find(QStringLiteral("dialogConfirm")));
        QTRY_COMPARE(window.navigator()->depth(), 1);
    }

    // Every way out of a changed form or dialog asks the same question; an untouched one closes at
    // once. Pay Payment (a typed amount, a date typed into its calendar, a type chosen by keys)
    // by Escape and by its close icon, Add Tax Rate by Escape and its close button, Add Quotation
    // (a page) by its close icon and Escape.
    void everyWayOutOfAChangedFormAsks_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("leave");
        const struct {
            const char *form;
            QStringList changes;
            QStringList leaves;
        } cases[] = {
            {"pay", {"", "payAmount", "payDate", "payType"}, {"escape", "close"}},
            {"tax", {"", "taxNameField"}, {"escape", "close"}},
            {"quotation", {"", "quotationTitle"}, {"close", "escape"}},
        };
        for (const auto &form : cases)
            for (const QString &change : form.changes)
                for (const QString &leave : form.leaves)
                    QTest::addRow("%s, %s, %s", form.form,
                                  change.isEmpty() ? "untouched" : qPrintable(change),
                                  qPrintable(leave))
                        << QString::fromLatin1(form.form) << change << leave;
    }
    void everyWayOutOfAChangedFormAsks() {
        QFETCH(QString, form);
        QFETCH(QString, change);
        QFETCH(QString, leave);
        TestApp app;
        app.signIn();
        TestWindow window(
            [](const RouteSettings &settings) {
                if (settings.name == QStringLiteral("/list"))
                    return Route(settings, [](QWidget *parent) { return new QLabel(parent); });
                return AppRoutes::onGenerateInnerRoute(settings);
            },
            QStringLiteral("/list"), QSize(1366, 900));
        window.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.window()));
        QString closeName = QStringLiteral("panelClose");
        if (form == QLatin1String("pay")) {
            InvoiceModel invoice;
            invoice.id = QStringLiteral("31");
            invoice.invoiceNumber = QStringLiteral("INV-2026-031");
            PayPaymentDialog::show(window.page(), invoice);
        } else if (form == QLatin1String("tax")) {
            MasterRecordDialog::open(window.page(), TaxListScreen::masterKind(), false, {},
                                     TaxListScreen::writeOf(std::nullopt));
            closeName = QStringLiteral("masterDialogClose");
        } else {
            window.navigator()->pushNamed(QStringLiteral("/quotation-form"));
        }
        const auto closed = [&] {
            return form == QLatin1String("quotation") ? window.navigator()->depth() == 1
                                                      : window.openOverlays() == 0;
        };
        QTRY_VERIFY(!closed());
        // The form's own loads have ended before it is edited.
        QVERIFY(app.allAnswered());

        auto *field = change.isEmpty() ? nullptr : window.find<FormField>(change);
        QVERIFY(change.isEmpty() || field);
        if (auto *typed = qobject_cast<AppTextField *>(field)) {
            typeInto(typed->lineEdit(), QStringLiteral("500"));
        } else if (auto *date = qobject_cast<AppDatePicker *>(field)) {
            date->display()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(date->display(), Qt::Key_2);
            QTRY_VERIFY(date->isPopupOpen());
            QTest::keyClicks(date->dateEntry(), QStringLiteral("026-11-05"));
            QTest::keyClick(date->dateEntry(), Qt::Key_Return);
            QTRY_VERIFY(!date->isPopupOpen());
            QCOMPARE(date->text(), QStringLiteral("2026-11-05"));
            QTRY_COMPARE(QApplication::focusWidget(), date->display());
        } else if (auto *type = qobject_cast<AppDropdown *>(field)) {
            QComboBox *combo = type->comboBox();
            combo->setFocus(Qt::TabFocusReason);
            QTest::keyClick(combo, Qt::Key_Down);
            QTRY_VERIFY(combo->view()->isVisible());
            QTest::keyClick(combo->view(), Qt::Key_Down);
            QTest::keyClick(combo->view(), Qt::Key_Return);
            QTRY_VERIFY(type->value().has_value());
        }
        const QString typedValue = field ? field->valueText() : QString();
        const auto leaveForm = [&] {
            if (leave == QLatin1String("close")) {
                QWidget *button = nullptr;
                for (QWidget *candidate : window.findAll(closeName))
                    if (candidate->isVisible())
                        button = candidate;
                QVERIFY(button);
                click(button);
                return;
            }
            // The offscreen platform may hand a closed pop-up's window the focus late: the key
            // goes to the form's window, as on a desktop.
            QWidget *focused = QApplication::focusWidget();
            if (!focused || focused->window() != window.window())
                focused = window.window()->focusWidget();
            QVERIFY(focused);
            pressEscape(focused);
        };

        leaveForm();
        if (!field) {
            QTRY_VERIFY(closed());
            QVERIFY(!window.find(QStringLiteral("dialogConfirm")));
            return;
        }
        QVERIFY(askedToDiscard(window));
        keepEditing(window);
        QVERIFY(!closed());
        QCOMPARE(field->valueText(), typedValue);

        leaveForm();
        QTRY_VERIFY(window.find(QStringLiteral("dialogConfirm")));
        click(window.find(QStringLiteral("dialogConfirm")));
        QTRY_VERIFY(closed());
    }
};

KESTROVE_TEST(SidePanelDiscardTest)
#include "side_panel_discard_test.moc"
