// The people lists on the record list frame: what each keystroke and notification costs (the rows
// are not made again), keyboard access and tooltips of the painted rows, and where a row's icons
// stand beside their texts.

#include "people_fixtures.h"
#include "people_kinds.h"
#include "records/lists/data_table_card.h"
#include "screen_window.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "ui/record_filter_proxy.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLayout>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace PeopleFixtures;
using namespace Rows;

namespace {

bool openListOfThree(TestApp &app, const QString &kind) {
    const PeopleKinds::Kind k = PeopleKinds::kind(kind);
    scriptList(app, k.path, threePeople());
    TestWindow &screen = app.show(k.list);
    if (!TestWait::until([&] { return rowCount(screen) == 3; }))
        return false;
    app.server().clearRequests();
    return true;
}

// The list's own rows, under the search.
QAbstractItemModel *rowsModel(TestWindow &screen) {
    auto *proxy = qobject_cast<QSortFilterProxyModel *>(screen.listView()->model());
    return proxy ? proxy->sourceModel() : nullptr;
}

void mouse(QWidget *target, QEvent::Type type, QPoint position, Qt::MouseButtons buttons) {
    QMouseEvent event(type, position, target->mapToGlobal(position),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

class PersonListFrameTest : public QObject {
    Q_OBJECT
private slots:
    void notificationsThatLeaveTheListAloneRebuildNothing() {
        TestApp app;
        QVERIFY(openListOfThree(app, "customers"));
        TestWindow &screen = *app.window();
        QSignalSpy resets(rowsModel(screen), &QAbstractItemModel::modelReset);
        scriptMetadata(app);
        // A metadata load, and a bare notification: the customers are the same list.
        runTask(screen.users().fetchMetadata());
        QVERIFY(screen.users().metadata());
        screen.users().notifyListeners();
        QCOMPARE(resets.size(), 0);
        QCOMPARE(shownNames(screen), (QStringList{"Asha Rao", "Bala Iyer", "Chitra Nair"}));

        // A change of the list itself reaches the rows: the one row deleted goes, the others
        // stay as they are.
        QSignalSpy removed(rowsModel(screen), &QAbstractItemModel::rowsRemoved);
        app.server().onJson("DELETE", "/users/customers/B", Json{{"status", true}});
        runTask([](UserProvider *users) -> QCoro::Task<> {
            co_await users->deleteCustomer(QStringLiteral("B"));
        }(&screen.users()));
        QCOMPARE(resets.size(), 0);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(shownNames(screen), (QStringList{"Asha Rao", "Chitra Nair"}));
    }

    void typingFiltersTheRowsHeld() {
        TestApp app;
        QVERIFY(openListOfThree(app, "employees"));
        TestWindow &screen = *app.window();
        QSignalSpy resets(rowsModel(screen), &QAbstractItemModel::modelReset);
        QVERIFY(TestInput::type(screen.find<AppTextField>("searchField"), "rao"));
        QCOMPARE(shownNames(screen), (QStringList{"Asha Rao"}));
        QCOMPARE(resets.size(), 0);
        QCOMPARE(qobject_cast<RecordFilterProxy *>(screen.listView()->model())->query(),
                 QStringLiteral("rao"));
        // The view is as tall as the rows shown: the page scrolls, not the list.
        RecordListView *view = screen.listView();
        QCOMPARE(view->height(), view->rowDelegate()->rowHeight());
    }

    // The rows leave presses and drags to the page: pulling down over them refreshes, and the
    // drag is no tap on the row it started on.
    void pullingDownOverTheRowsRefreshes() {
        TestApp app;
        QVERIFY(openListOfThree(app, "customers"));
        TestWindow &screen = *app.window();
        RecordListView *view = screen.listView();
        const QPoint start = view->partRect(ListRows::indexOf(view, "A"), Part::CheckBox).center();
        QWidget *viewport = view->viewport();
        mouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton);
        mouse(viewport, QEvent::MouseMove, start + QPoint(0, 100), Qt::LeftButton);
        mouse(viewport, QEvent::MouseMove, start + QPoint(0, 200), Qt::LeftButton);
        mouse(viewport, QEvent::MouseButtonRelease, start + QPoint(0, 200), Qt::NoButton);
        QTRY_COMPARE(app.server().requestsTo("GET", "/users/customers").size(), 1);
        QVERIFY(!isSelected(screen, "A"));
        QVERIFY(screen.find("selectionBar") == nullptr);
    }

    void keysActOnTheFocusedRow_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shows"); // what opens: "detail", "form", "confirm", "nothing"
        QTest::newRow("employees: Enter views") << "employees" << int(Qt::Key_Return) << "detail";
        QTest::newRow("employees: F2 edits") << "employees" << int(Qt::Key_F2) << "form";
        QTest::newRow("employees: Delete asks first")
            << "employees" << int(Qt::Key_Delete) << "confirm";
        QTest::newRow("customers: Enter views") << "customers" << int(Qt::Key_Enter) << "detail";
        QTest::newRow("admins: Delete is not offered")
            << "admins" << int(Qt::Key_Delete) << "nothing";
    }
    void keysActOnTheFocusedRow() {
        QFETCH(QString, kind);
        QFETCH(int, key);
        QFETCH(QString, shows);
        TestApp app;
        scriptMetadata(app);
        QVERIFY(openListOfThree(app, kind));
        TestWindow &screen = *app.window();
        RecordListView *view = screen.listView();
        view->setFocus();
        view->setCurrentIndex(ListRows::indexOf(view, "B"));
        QTest::keyClick(view, Qt::Key(key));
        if (shows == QLatin1String("detail")) {
            QTRY_VERIFY(screen.topPanel());
            QCOMPARE(screen.textOf("panelTitle"), QStringLiteral("Bala Iyer"));
        } else if (shows == QLatin1String("form")) {
            QTRY_VERIFY(screen.find("personFormScreen"));
        } else if (shows == QLatin1String("confirm")) {
            QTRY_VERIFY(screen.find("confirmDialog"));
            QCOMPARE(screen.textOf("dialogText"),
                     QStringLiteral("Are you sure you want to delete Bala Iyer?"));
        } else {
            // A key opens its panel or question while it is handled, so none can come later.
            QVERIFY(!screen.topPanel());
            QVERIFY(!screen.find("confirmDialog"));
        }
    }

    void spaceTicksTheFocusedRowAndATapOnTheRowViewsWhereTheKindSaysSo() {
        TestApp app;
        QVERIFY(openListOfThree(app, "customers"));
        TestWindow &screen = *app.window();
        RecordListView *view = screen.listView();
        view->setFocus();
        view->setCurrentIndex(ListRows::indexOf(view, "C"));
        QTest::keyClick(view, Qt::Key_Space);
        QVERIFY(isSelected(screen, "C"));
        QCOMPARE(screen.textOf("selectionCount"), QStringLiteral("1 item(s) selected"));
        // A customer row does nothing on a tap of its own.
        QVERIFY(clickInRow(screen, "A", "row"));
        // A tap opens its panel while it is handled, so none can come later.
        QVERIFY(!screen.topPanel());

        TestApp employees;
        QVERIFY(openListOfThree(employees, "employees"));
        QVERIFY(clickInRow(*employees.window(), "A", "row"));
        QTRY_VERIFY(employees.window()->topPanel());
        QCOMPARE(employees.window()->textOf("panelTitle"), QStringLiteral("Asha Rao"));
    }

    void buttonsTellTheirNames_data() {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("tip");
        QTest::newRow("view") << int(Part::View) << "View";
        QTest::newRow("edit") << int(Part::Edit) << "Edit";
        QTest::newRow("delete") << int(Part::Delete) << "Delete";
        QTest::newRow("elsewhere") << int(Part::Row) << "";
    }
    void buttonsTellTheirNames() {
        QFETCH(int, part);
        QFETCH(QString, tip);
        TestApp app;
        QVERIFY(openListOfThree(app, "accountants"));
        RecordListView *view = app.window()->listView();
        const QModelIndex index = ListRows::indexOf(view, "A");
        // Near the row's left end when the part is the row itself (the avatar is there).
        const QPoint at = Part(part) == Part::Row ? view->visualRect(index).topLeft() + QPoint(4, 4)
                                                  : view->partRect(index, Part(part)).center();
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &help);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
        QToolTip::hideText();
    }

    // Every contact icon stands right before its text in the column layout.
    void contactIconsSitBesideTheirTexts_data() {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"staff", "accountants", "admins"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void contactIconsSitBesideTheirTexts() {
        QFETCH(QString, kind);
        TestApp app;
        QVERIFY(openListOfThree(app, kind));
        RecordListView *view = app.window()->listView();
        const QModelIndex index = ListRows::indexOf(view, "A");
        const QRect row = view->visualRect(index);
        const QRect content = view->rowDelegate()->contentRect(row, index);
        const QImage image = view->viewport()->grab(row).toImage();
        // The grey of the icons and their texts (fully inked pixels only: the edges of black
        // letters are greys too), counted per pixel column of the row's content.
        const QColor grey = AppTheme::mutedIcon;
        QList<int> columns;
        for (int x = content.left() - row.left(); x <= content.right() - row.left(); ++x) {
            bool inked = false;
            for (int y = 0; y < image.height() && !inked; ++y)
                inked = image.pixelColor(x, y).rgb() == grey.rgb();
            if (inked)
                columns << x;
        }
        QVERIFY(!columns.isEmpty());
        // From the first icon on, no blank wider than the gaps between one item and the next.
        int widestGap = 0;
        for (int i = 1; i < columns.size(); ++i)
            widestGap = qMax(widestGap, columns.at(i) - columns.at(i - 1) - 1);
        QVERIFY2(widestGap <= 16, qPrintable(QString::number(widestGap)));
    }

    void theCardPaintsItsShadowWithoutAGraphicsEffect() {
        auto *card = new DataTableCard({.title = QStringLiteral("Customers")});
        std::unique_ptr<QWidget> owner(card);
        card->resize(400, 200);
        QVERIFY(!card->graphicsEffect());
        QImage image(card->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        card->render(&image, {}, {}, QWidget::DrawChildren);
        // Just below the frame a faint shade; far below it nothing.
        const int frameBottom = card->height() - 13;
        QVERIFY(qAlpha(image.pixel(200, frameBottom + 2)) > 0);
        QCOMPARE(qAlpha(image.pixel(200, card->height() - 1)), 0);
        QCOMPARE(QColor(image.pixel(200, 100)), QColor(Qt::white));
    }

    // The rounded ends are drawn once per width: a card made narrower draws them anew, as a card
    // made at that width does.
    void aResizedCardDrawsItsEndsAtItsNewWidth() {
        const auto rendered = [](DataTableCard *card) {
            QImage image(card->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            card->render(&image, {}, {}, {});
            return image;
        };
        auto *resized = new DataTableCard({});
        std::unique_ptr<QWidget> ownsResized(resized);
        resized->resize(400, 600);
        rendered(resized);
        resized->resize(300, 600);
        auto *fresh = new DataTableCard({});
        std::unique_ptr<QWidget> ownsFresh(fresh);
        fresh->resize(300, 600);
        const QImage after = rendered(resized);
        const QImage expected = rendered(fresh);
        for (int y : {0, 5, 10, 590, 595})
            for (int x = 0; x < 300; ++x)
                QVERIFY2(after.pixel(x, y) == expected.pixel(x, y),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        // The right border stands at the new right edge, below the corner.
        QVERIFY(qAlpha(after.pixel(299, 20)) > 0);
    }

    void aTallCardPaintsItsSidesAsAShortOne() {
        // The frame alone: no title, and the rows of the heading's divider left out below.
        int divider = -1;
        const auto rendered = [&divider](int height) {
            auto *card = new DataTableCard({});
            std::unique_ptr<QWidget> owner(card);
            card->resize(400, height);
            card->layout()->activate();
            divider = card->dividerLines().value(0, -1);
            QImage image(card->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            card->render(&image, {}, {}, {});
            return image;
        };
        // Short enough to be drawn as one rounded frame; the tall one is filled between corners.
        // Antialiased edges may round one step apart.
        const QImage tallCard = rendered(3000);
        const QImage shortCard = rendered(70);
        QVERIFY(divider >= 0);
        const auto same = [](QRgb a, QRgb b) {
            return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2 &&
                   qAbs(qBlue(a) - qBlue(b)) <= 2 && qAbs(qAlpha(a) - qAlpha(b)) <= 2;
        };
        const int middle = divider == 30 ? 31 : 30;
        for (int x = 0; x < 400; ++x)
            QVERIFY2(same(tallCard.pixel(x, 1500), shortCard.pixel(x, middle)),
                     qPrintable(QString::number(x)));
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 400; ++x) {
                if (y != divider)
                    QVERIFY2(same(tallCard.pixel(x, y), shortCard.pixel(x, y)),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                if (69 - y != divider)
                    QVERIFY2(same(tallCard.pixel(x, 2999 - y), shortCard.pixel(x, 69 - y)),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
    }
};

KESTROVE_TEST(PersonListFrameTest)
#include "person_list_frame_test.moc"
