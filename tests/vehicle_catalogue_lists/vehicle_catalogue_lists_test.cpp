// The four vehicle catalogue lists through their real widgets against the fake server: what each
// list shows and counts, the empty texts, the paint swatches, the form panels and the reload after
// a save, the immediate delete and its truthful outcome, and the reload of all four catalogues
// when any list opens.

#include "catalogue_list_fixtures.h"
#include "core/app_theme.h"
#include "records/common/elided_label.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"
#include "ui/navigator.h"
#include "ui/record_list_view.h"
#include "ui/refreshable_scroll_area.h"
#include "widgets/vehicle_catalogue_row_delegate.h"

#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace CatalogueFixtures;
using Part = RecordRowDelegate::Part;
using Row = VehicleCatalogueRowView;

namespace {

// `colour` as it shows painted over white.
QColor overWhite(const QColor &colour) {
    // Blends one channel over white by its alpha; the added 127 makes the integer division round
    // to the nearest. For channel 30 at alpha 128: (3840 + 32385 + 127) / 255 gives 142. At alpha
    // 255 the channel comes back unchanged, at alpha 0 the result is 255.
    const auto mix = [&](int channel) {
        return (channel * colour.alpha() + 255 * (255 - colour.alpha()) + 127) / 255;
    };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

// Allows each channel to be off by up to 3, as painting may round a blend differently from
// overWhite. Alpha is not compared, because both sides are already blended colours.
bool near(const QColor &a, const QColor &b) {
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 &&
           qAbs(a.blue() - b.blue()) <= 3;
}

// The colour on screen at the middle of the row's swatch.
QColor swatchPixel(TestWindow &screen, const QString &id) {
    // The swatch is located with the delegate's own geometry, from the row's rectangle to its
    // content and then the swatch in it, so the test follows a change of layout. These are
    // viewport coordinates, while the picture is taken of the whole window, so the centre is
    // mapped across before the pixel is read.
    RecordListView *view = screen.listView();
    const QModelIndex index = ListRows::indexOf(view, id);
    const QRect content = view->rowDelegate()->contentRect(view->visualRect(index), index);
    const QPoint centre = VehicleCatalogueRowDelegate::swatchRect(content).center();
    const QPoint inWindow = view->viewport()->mapTo(screen.window(), centre);
    // The window position is used directly as an image position, which holds while one logical
    // pixel is one image pixel.
    return screen.window()->grab().toImage().pixelColor(inWindow);
}

} // namespace

// A case scripts the fake server, opens a page with openList, acts on its widgets and then
// compares the shown rows, the card's count and the server's request log. openList returns only
// after the holder's start-up loads and the page's own reload, so a clearRequests after it starts
// the count at zero. Where a request must not follow, the log is read after fence or allAnswered,
// since a look straight after the action could come too early.
class VehicleCatalogueListsTest : public QObject {
    Q_OBJECT
private slots:
    // What the four lists share: the frame with its add button, the card counting what the holder
    // holds, one row per entry in the holder's order with Edit and Delete only.
    void eachListShowsItsCatalogue_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("addTooltip");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("subtitles");
        QTest::newRow("types") << "types"
                               << "Vehicle Types"
                               << "Add Vehicle Type"
                               << "Manage vehicle categories (2)" << QStringList{"1", "2"}
                               << QStringList{"Car", "Bike"} << QStringList{"", ""};
        QTest::newRow("brands") << "brands"
                                << "Vehicle Brands"
                                << "Add Vehicle Brand"
                                << "Manage supported car and bike manufacturing brands (2)"
                                << QStringList{"11", "12"} << QStringList{"Honda", "Hyundai"}
                                << QStringList{"Category: Bike", "Category: Car"};
        // The two models name their brand under different keys, "brand_name" and "vehicle_brand";
        // both must end up in the subtitle.
        QTest::newRow("models") << "models"
                                << "Vehicle Models"
                                << "Add Vehicle Model"
                                << "Manage model names linked to respective brands (2)"
                                << QStringList{"21", "22"} << QStringList{"Activa 6G", "Creta"}
                                << QStringList{"Brand: Honda", "Brand: Hyundai"};
        QTest::newRow("colors") << "colors"
                                << "Vehicle Paint Colors"
                                << "Add Paint Color"
                                << "Manage body paint color tags (2)" << QStringList{"31", "32"}
                                << QStringList{"Pearl White", "Ocean Blue"}
                                << QStringList{"#F5F5F0", "#1E5AA8"};
    }
    void eachListShowsItsCatalogue() {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, addTooltip);
        QFETCH(QString, subtitle);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, subtitles);
        TestApp app;
        // Gives null when the two rows or the expected loads do not arrive in time, so the pointer
        // is verified before use.
        TestWindow *screen = openList(app, kind, 2);
        QVERIFY(screen);
        auto *header = screen->find<ElidedLabel>("headerTitle");
        QVERIFY(header);
        QCOMPARE(header->text(), title);
        QCOMPARE(screen->cardTitle(), title);
        auto *add = screen->find<QToolButton>("headerAdd");
        QVERIFY(add);
        QCOMPARE(add->toolTip(), addTooltip);
        QVERIFY(screen->find("headerRefresh"));
        QCOMPARE(cardSubtitle(*screen), subtitle);
        // The centred text belongs to an empty catalogue and must be absent while there are rows.
        QVERIFY(!screen->find("centredText"));
        RecordListView *view = screen->listView();
        QCOMPARE(shownIds(*screen), ids);
        QCOMPARE(ListRows::texts(view, &Row::title), titles);
        QCOMPARE(ListRows::texts(view, &Row::subtitle), subtitles);
        // Only the colours lead with a swatch.
        const std::optional<Row> first = ListRows::row<Row>(view, ids.first());
        QVERIFY(first);
        // Compares two truths, so it also fails when a types, brands or models row carries a
        // swatch.
        QCOMPARE(first->swatch.has_value(), kind == "colors");
        for (const QString &id : ids) {
            QVERIFY(!ListRows::offers(view, id, Part::View));
            QVERIFY(ListRows::offers(view, id, Part::Edit));
            QVERIFY(ListRows::offers(view, id, Part::Delete));
        }
        // A click on the row itself opens nothing and sends nothing.
        app.server().clearRequests();
        // The log was cleared just before, so any request counted below can only come from this
        // click.
        QVERIFY(ListRows::click(view, ids.first(), Part::Row));
        QVERIFY(app.fence());
        QCOMPARE(screen->openOverlays(), 0);
        QCOMPARE(app.server().requests().size(), 0);
    }

    void anEmptyCatalogueShowsZeroAndItsEmptyText_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("empty");
        QTest::newRow("types") << "types"
                               << "Manage vehicle categories (0)"
                               << "No vehicle types configured";
        QTest::newRow("brands") << "brands"
                                << "Manage supported car and bike manufacturing brands (0)"
                                << "No vehicle brands configured";
        QTest::newRow("models") << "models"
                                << "Manage model names linked to respective brands (0)"
                                << "No vehicle models configured";
        QTest::newRow("colors") << "colors"
                                << "Manage body paint color tags (0)"
                                << "No paint colors configured";
    }
    void anEmptyCatalogueShowsZeroAndItsEmptyText() {
        QFETCH(QString, kind);
        QFETCH(QString, subtitle);
        QFETCH(QString, empty);
        TestApp app;
        const Catalogues nothing{none(), none(), none(), none()};
        // Zero rows is already true before anything is loaded, so here it is openList's wait for
        // the load counts that makes sure the page is empty because of the answers.
        TestWindow *screen = openList(app, kind, 0, nothing);
        QVERIFY(screen);
        QCOMPARE(cardSubtitle(*screen), subtitle);
        QCOMPARE(screen->textOf("centredText"), empty);
        // An empty catalogue has no list view at all; the text takes its place.
        QVERIFY(!screen->listView());
        // No loading indicator at any time.
        QVERIFY(!screen->find("progressSpinner"));
        QVERIFY(!screen->find("centredProgress"));
    }

    void pullToRefreshReloadsAnEmptyList() {
        TestApp app;
        const Catalogues nothing{none(), none(), none(), none()};
        TestWindow *screen = openList(app, "models", 0, nothing);
        QVERIFY(screen);
        app.server().clearRequests();
        // The empty answers are dropped before the filled ones are scripted, so the refresh has
        // something new to bring.
        app.server().clearScript();
        scriptHolder(app);
        auto *page = qobject_cast<RecordListPage *>(screen->page());
        // The refresh is started on the page's scroll area, which is there even while no list view
        // exists.
        QVERIFY(page);
        runTask(page->scrollArea()->triggerRefresh());
        // Compared without polling, since the refresh task has been run to its end. One load of
        // each catalogue is expected although the page shows models alone.
        QCOMPARE(catalogueLoads(app), (QList<int>{1, 1, 1, 1}));
        QTRY_COMPARE(shownIds(*screen), (QStringList{"21", "22"}));
        QCOMPARE(cardSubtitle(*screen), "Manage model names linked to respective brands (2)");
        QVERIFY(!screen->find("centredText"));
    }

    void swatchesFollowTheColourCode_data() {
        QTest::addColumn<Json>("code");
        QTest::addColumn<QString>("shownCode");
        QTest::addColumn<QColor>("colour");
        const QColor blue(0x1E, 0x5A, 0xA8);
        const QColor grey = AppTheme::swatchUnknown;
        QTest::newRow("with #") << Json("#1E5AA8") << "#1E5AA8" << blue;
        QTest::newRow("without #") << Json("1E5AA8") << "#1E5AA8" << blue;
        QTest::newRow("small letters") << Json("#1e5aa8") << "#1e5aa8" << blue;
        // The text already starts with "#", so it is shown as it came, while the colour is read
        // with both signs left out.
        QTest::newRow("two #") << Json("##1E5AA8") << "##1E5AA8" << blue;
        // The text starts with a blank and not with "#", so a sign is put in front of that blank.
        // The blanks stay in the shown code but do not count when the colour is read.
        QTest::newRow("blanks around") << Json(" 1E5AA8 ") << "# 1E5AA8 " << blue;
        QTest::newRow("8 digits, half alpha")
            << Json("#801E5AA8") << "#801E5AA8" << QColor(0x1E, 0x5A, 0xA8, 0x80);
        // The leading FF is full alpha. The expected QColor is built from a plain RGB number,
        // which Qt takes as opaque, so the two match.
        QTest::newRow("8 digits, opaque") << Json("FFC62828") << "#FFC62828" << QColor(0xC62828);
        QTest::newRow("5 digits") << Json("#12345") << "#12345" << grey;
        QTest::newRow("7 digits") << Json("#1234567") << "#1234567" << grey;
        QTest::newRow("not hex") << Json("#GGHHII") << "#GGHHII" << grey;
        // Six characters long, and base-16 number parsers often accept the "0x" prefix; as "x" is
        // no hex digit, the swatch must be the unknown grey.
        QTest::newRow("number prefix") << Json("0x1234") << "#0x1234" << grey;
        QTest::newRow("sign") << Json("+12345") << "#+12345" << grey;
        // Only blanks at the ends are ignored. With the inner one removed this would be six valid
        // digits and show blue.
        QTest::newRow("blank inside") << Json("1E5 AA8") << "#1E5 AA8" << grey;
        // An empty code is not the same as a missing one: it gets its "#" and is unreadable, hence
        // grey, while the next row, without any code, falls back to white.
        QTest::newRow("empty") << Json("") << "#" << grey;
        QTest::newRow("no code: white") << Json() << "#FFFFFF" << QColor(Qt::white);
    }
    void swatchesFollowTheColourCode() {
        QFETCH(Json, code);
        QFETCH(QString, shownCode);
        QFETCH(QColor, colour);
        Json color{{"id", 31}, {"color", "Sample"}};
        // A null in the table means the key is left out of the record altogether, not sent as
        // null.
        if (!code.is_null())
            color["color_code"] = code;
        Catalogues catalogues;
        catalogues.colors = Json{{"data", Json::array({color})}};
        TestApp app;
        TestWindow *screen = openList(app, "colors", 1, catalogues);
        QVERIFY(screen);
        RecordListView *view = screen->listView();
        QCOMPARE(ListRows::text(view, "31", &Row::subtitle), shownCode);
        const std::optional<Row> row = ListRows::row<Row>(view, "31");
        QVERIFY(row && row->swatch);
        const QColor held = *row->swatch;
        // Held exactly, alpha included. Comparing rgba values leaves out the way each QColor was
        // specified, which QColor's own equality would take into account.
        QCOMPARE(held.rgba(), colour.rgba());
        // And on screen, over the white card.
        const QColor painted = swatchPixel(*screen, "31");
        QVERIFY2(near(painted, overWhite(colour)),
                 qPrintable(painted.name() + " shown for " + overWhite(colour).name()));
    }

    void editAndAddOpenTheKindsFormInASidePanel_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        QTest::newRow("types") << "types"
                               << "2";
        QTest::newRow("brands") << "brands"
                                << "12";
        QTest::newRow("models") << "models"
                                << "21";
        QTest::newRow("colors") << "colors"
                                << "32";
    }
    void editAndAddOpenTheKindsFormInASidePanel() {
        QFETCH(QString, kind);
        QFETCH(QString, id);
        TestApp app;
        TestWindow *screen = openList(app, kind, 2);
        QVERIFY(screen);
        const char *formClass = kindNamed(kind).form;

        QVERIFY(ListRows::click(screen->listView(), id, Part::Edit));
        QTRY_VERIFY(panelForm(*screen));
        // The class is compared by name, so the table needs no compile-time type for each form;
        // QCOMPARE compares the characters of two C strings and not their addresses.
        QCOMPARE(panelForm(*screen)->metaObject()->className(), formClass);
        QCOMPARE(panelForm(*screen)->property("recordId").toString(), id);
        // 650 pixels wide on this 1280-pixel window, over a barrier labelled "Dismiss".
        QCOMPARE(screen->topPanel()->width(), 650);
        auto *barrier = screen->find("overlayBarrier");
        QVERIFY(barrier);
        QCOMPARE(barrier->accessibleName(), "Dismiss");
        QVERIFY(TestInput::click(screen->window(), "panelClose"));
        // The edit panel must be gone before the add button is clicked, or panelForm could still
        // find the old form and the checks below would look at that one.
        QTRY_COMPARE(screen->openOverlays(), 0);

        QVERIFY(TestInput::click(screen->window(), "headerAdd"));
        QTRY_VERIFY(panelForm(*screen));
        QCOMPARE(panelForm(*screen)->metaObject()->className(), formClass);
        // The property exists on an adding form too, as panelForm finds the form by it; it is just
        // empty.
        QCOMPARE(panelForm(*screen)->property("recordId").toString(), QString());
        QCOMPARE(screen->openOverlays(), 1);
    }

    void onlyAPanelClosedWithTrueReloads_data() {
        QTest::addColumn<QString>("closing");
        QTest::addColumn<int>("loads");
        QTest::newRow("close icon") << "close" << 0;
        QTest::newRow("barrier") << "barrier" << 0;
        QTest::newRow("saved") << "saved" << 1;
    }
    void onlyAPanelClosedWithTrueReloads() {
        QFETCH(QString, closing);
        QFETCH(int, loads);
        TestApp app;
        TestWindow *screen = openList(app, "brands", 2);
        QVERIFY(screen);
        app.server().clearRequests();
        QVERIFY(ListRows::click(screen->listView(), "11", Part::Edit));
        QTRY_VERIFY(panelForm(*screen));
        if (closing == "close") {
            QVERIFY(TestInput::click(screen->window(), "panelClose"));
        } else if (closing == "barrier") {
            QWidget *barrier = screen->find("overlayBarrier");
            QVERIFY(barrier);
            QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            // Closes the panel with the result true but without a save request, so the reload is
            // tied to that result alone and the total below stays at a multiple of four.
            Navigator::popFrom(panelForm(*screen), true);
        }
        QTRY_COMPARE(screen->openOverlays(), 0);
        // A reload asks for all four catalogues, nothing else.
        QTRY_COMPARE(catalogueLoads(app), (QList<int>{loads, loads, loads, loads}));
        QVERIFY(app.allAnswered());
        // For the rows that expect no load, the polled check above passes at once. This second
        // look, after all requests are answered, catches a reload that starts late or runs twice.
        QCOMPARE(catalogueLoads(app), (QList<int>{loads, loads, loads, loads}));
        QCOMPARE(app.server().requests().size(), 4 * loads);
    }

    // A save whose answer brought the server's record into the holder's list loads nothing
    // again; one the server only confirmed reloads the catalogues to learn what it stored.
    void aSaveReloadsOnlyWithoutTheServersRecord_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("loads");
        QTest::addColumn<QString>("title"); // the reload shows the server's list as scripted
        QTest::newRow("the record") << R"({"status": true, "data": {"id": 11,
                                         "vehicle_brand": "Honda Motors", "vehicle_type": "Bike",
                                         "vehicle_type_id": 2}})"
                                    << 0 << "Honda Motors";
        // The fake list is not changed by the PUT, so a reload brings "Honda" back. The title thus
        // tells which source the row came from: the save's answer or the list loaded again.
        QTest::newRow("status only") << R"({"status": true})" << 1 << "Honda";
    }
    void aSaveReloadsOnlyWithoutTheServersRecord() {
        QFETCH(QString, answer);
        QFETCH(int, loads);
        QFETCH(QString, title);
        TestApp app;
        TestWindow *screen = openList(app, "brands", 2);
        QVERIFY(screen);
        // Scripts only the PUT; the list answers given by openList remain in force for a possible
        // reload.
        app.server().onJson("PUT", "/vehicles/brands/11", Json::parse(answer.toStdString()));
        app.server().clearRequests();
        QVERIFY(ListRows::click(screen->listView(), "11", Part::Edit));
        QTRY_VERIFY(panelForm(*screen));
        auto *name = panelForm(*screen)->findChild<AppTextField *>(QStringLiteral("catalogueName"));
        QVERIFY(name);
        name->setText(QStringLiteral("Honda Motors"));
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(screen->openOverlays(), 0);
        QTRY_COMPARE(catalogueLoads(app), (QList<int>{loads, loads, loads, loads}));
        QVERIFY(app.allAnswered());
        QCOMPARE(catalogueLoads(app), (QList<int>{loads, loads, loads, loads}));
        // One PUT, and four list loads if there was a reload: 1 request in the first row, 5 in the
        // second.
        QCOMPARE(app.server().requests().size(), 1 + 4 * loads);
        const auto row = ListRows::row<VehicleCatalogueRowView>(screen->listView(), "11");
        QVERIFY(row);
        QCOMPARE(row->title, title);
    }

    void openingAnyListReloadsAllFourCatalogues_data() {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"types", "brands", "models", "colors"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void openingAnyListReloadsAllFourCatalogues() {
        QFETCH(QString, kind);
        TestApp app;
        // Another list first, so that the holder's own start-up loads are over.
        TestWindow *screen = openList(app, kind == "types" ? "colors" : "types", 2);
        QVERIFY(screen);
        app.server().clearRequests();
        // The server has changed the catalogues meanwhile.
        app.server().clearScript();
        // Wraps a single record in the "data" array the list answers use.
        const auto one = [](Json entry) { return Json{{"data", Json::array({std::move(entry)})}}; };
        // The ids and names differ from those of the first answers, so data left over from the
        // earlier load cannot satisfy the checks below.
        app.server().onJson("GET", "/vehicles/types/list",
                            one(Json{{"id", 3}, {"vehicle_type", "Van"}}));
        app.server().onJson("GET", "/vehicles/brands/list",
                            one(Json{{"id", 13}, {"vehicle_brand", "Tata"}}));
        app.server().onJson("GET", "/vehicles/models/list",
                            one(Json{{"id", 23}, {"brand_name", "Tata"}, {"model_name", "Ace"}}));
        app.server().onJson("GET", "/vehicles/colors/list",
                            one(Json{{"id", 33}, {"color", "Red"}, {"color_code", "#FF0000"}}));
        screen->navigator()->pushPage(kindNamed(kind).build(nullptr));
        QTRY_COMPARE(catalogueLoads(app), (QList<int>{1, 1, 1, 1}));
        // The list opened before had two rows, so a count of one can only come from the new page
        // with the new answers.
        QTRY_COMPARE(rowCount(*screen), 1);
        // Just the four lists: opening a page asks again for neither the vehicles nor the
        // metadata, which the holder loads at start-up.
        QCOMPARE(app.server().requests().size(), 4);
        // Every catalogue is the server's new one, not only the list's own.
        auto &vehicles = screen->root().read<VehicleProvider>();
        // Read from the provider at the window's root and not from the page, as the page shows
        // only one of the four catalogues.
        QCOMPARE(vehicles.types().constFirst().name, "Van");
        QCOMPARE(vehicles.brands().constFirst().name, "Tata");
        QCOMPARE(vehicles.models().constFirst().modelName, "Ace");
        QCOMPARE(vehicles.colors().constFirst().name, "Red");
        QVERIFY(cardSubtitle(*screen).endsWith("(1)"));
    }

    // The row leaves at once, without a question. Only the server's confirmation keeps it away
    // and says nothing; otherwise the row is back in its place and the red bar tells why.
    void deleteIsImmediateAndTellsOnlyAFailure_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::addColumn<QString>("message");
        QTest::newRow("type confirmed")
            << "types"
            << "1" << 200 << Json{{"success", true}} << QStringList{"2"} << QString();
        // A 200 answer with "status" does not confirm this delete, though a brand's save accepts
        // it; the confirmed row above answers with "success".
        QTest::newRow("brand not confirmed") << "brands"
                                             << "11" << 200 << Json{{"status", true}}
                                             << QStringList{"11", "12"} << "Failed to delete";
        QTest::newRow("model refused")
            << "models"
            << "21" << 422 << Json{{"message", "Model is used by 3 vehicles"}}
            << QStringList{"21", "22"} << "Model is used by 3 vehicles";
        // The answer carries no message, so the general text is shown. The refused model above
        // shows the server's own words.
        QTest::newRow("colour server failure")
            << "colors"
            << "31" << 500 << Json::object() << QStringList{"31", "32"} << "Failed to delete";
    }
    void deleteIsImmediateAndTellsOnlyAFailure() {
        QFETCH(QString, kind);
        QFETCH(QString, id);
        QFETCH(int, status);
        QFETCH(Json, reply);
        QFETCH(QStringList, rowsAfter);
        QFETCH(QString, message);
        TestApp app;
        TestWindow *screen = openList(app, kind, 2);
        QVERIFY(screen);
        const QString path = kindNamed(kind).path + "/" + id;
        ScriptedResponse answer = ScriptedResponse::json(reply, status);
        // The delay keeps the answer back long enough to see the list without the row. With an
        // instant refusal the row could be back before the check looks.
        answer.delayMs = 200;
        app.server().on("DELETE", path, answer);
        const QStringList before = shownIds(*screen);

        QVERIFY(ListRows::click(screen->listView(), id, Part::Delete));
        // No confirmation: the row is gone before the server answers.
        QTRY_VERIFY(!shownIds(*screen).contains(id));
        QCOMPARE(screen->openOverlays(), 0);
        // The card's count drops together with the row, still before the answer.
        QVERIFY(cardSubtitle(*screen).endsWith("(1)"));
        QTRY_COMPARE(app.server().requestsTo("DELETE", path).size(), 1);
        // A confirmed delete shows nothing that could be waited for, so the answer itself is
        // awaited and the bar must then be empty. A failure is awaited through its message.
        if (message.isEmpty()) {
            QVERIFY(app.allAnswered());
            QVERIFY(screen->snackText().isEmpty());
        } else {
            QTRY_VERIFY(!screen->snackText().isEmpty());
            QCOMPARE(screen->snackText(), message);
            QCOMPARE(screen->snackColour(), AppTheme::error);
        }
        // Compares the order as well: a restored "11" must stand before "12" again and not at the
        // end.
        QCOMPARE(shownIds(*screen), rowsAfter);
        // Applies to the failed deletes, where the count must return along with the row.
        if (rowsAfter == before)
            QVERIFY(cardSubtitle(*screen).endsWith("(2)"));
    }

    void aRefusalAfterTheListClosedShowsNothing() {
        TestApp app;
        TestWindow *screen = openList(app, "types", 2);
        QVERIFY(screen);
        ScriptedResponse refusal =
            ScriptedResponse::json(Json{{"message", "This brand is used by 2 models"}}, 422);
        // Long enough for the page to be closed while the refusal is still on its way.
        refusal.delayMs = 300;
        app.server().on("DELETE", "/vehicles/brands/11", refusal);
        screen->navigator()->pushPage(kindNamed("brands").build(nullptr));
        // Three of each: the holder's start-up load, the types page's reload and now the brands
        // page's own.
        QTRY_COMPARE(catalogueLoads(app), (QList<int>{3, 3, 3, 3}));
        QTRY_VERIFY(ListRows::indexOf(screen->listView(), "11").isValid());
        QVERIFY(ListRows::click(screen->listView(), "11", Part::Delete));
        // The request has to reach the server before the page is closed, so that the refusal is
        // certain to arrive after it.
        QTRY_COMPARE(app.server().requestsTo("DELETE", "/vehicles/brands/11").size(), 1);
        QVERIFY(screen->navigator()->pop());
        // Waits until the refusal is in; only then does an empty bar mean that it was kept quiet.
        QVERIFY(app.allAnswered());
        // The holder has the brand back; the closed list says nothing.
        QCOMPARE(screen->root().read<VehicleProvider>().brands().constFirst().id, "11");
        QVERIFY(screen->snackText().isEmpty());
        // The types list underneath is on top again and untouched by the brand's delete and
        // return.
        QCOMPARE(shownIds(*screen), (QStringList{"1", "2"}));
    }
};

KESTROVE_TEST(VehicleCatalogueListsTest)
#include "vehicle_catalogue_lists_test.moc"
