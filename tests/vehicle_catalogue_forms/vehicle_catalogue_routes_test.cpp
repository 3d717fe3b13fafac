// The four catalogue form routes open their forms, for adding without an argument and for editing
// with the record; a save closes the page, the close cross goes back with nothing sent.

#include "catalogue_form_fixtures.h"
#include "composition/app_routes.h"
#include "support/test_registry.h"
#include "ui/navigator.h"

#include <QTest>

using namespace CatalogueFixtures;

// Each case puts the real route generator in a window that starts on the how-to-videos page, keeps
// that page's pointer, pushes a catalogue route and polls until the form is on top. Going back is
// proved by the same pointer being the current page again, so a rebuilt start page would not pass.
class VehicleCatalogueRoutesTest : public QObject {
    Q_OBJECT
private slots:
    void routesOpenTheForms_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("withRecord");
        QTest::addColumn<QString>("title");
        QTest::newRow("type") << "/vehicle-type-add" << false << "Add Vehicle Type";
        QTest::newRow("type to edit") << "/vehicle-type-add" << true << "Edit Vehicle Type";
        QTest::newRow("brand") << "/vehicle-brand-add" << false << "Add Vehicle Brand";
        QTest::newRow("brand to edit") << "/vehicle-brand-add" << true << "Edit Vehicle Brand";
        QTest::newRow("model") << "/vehicle-model-add" << false << "Add Vehicle Model";
        QTest::newRow("model to edit") << "/vehicle-model-add" << true << "Edit Vehicle Model";
        QTest::newRow("colour") << "/vehicle-color-add" << false << "Add Paint Color";
        // The colour form's two titles differ in more than the verb ("Paint Color" when adding,
        // "Vehicle Color" when editing), so the table spells out whole titles.
        QTest::newRow("colour to edit") << "/vehicle-color-add" << true << "Edit Vehicle Color";
    }
    void routesOpenTheForms() {
        QFETCH(QString, route);
        QFETCH(bool, withRecord);
        QFETCH(QString, title);
        TestApp app;
        scriptHolder(app);
        TestWindow screen(&AppRoutes::onGenerateInnerRoute, QStringLiteral("/how-to-videos"),
                          QSize(1280, 800));
        QWidget *first = screen.page();
        // Each form edits its own record type, so the argument travels as std::any; for the adding
        // rows it stays empty, and the route must then open the form with its "Add" title.
        std::any record;
        if (withRecord) {
            if (route == QLatin1String("/vehicle-type-add"))
                record = editedType();
            else if (route == QLatin1String("/vehicle-brand-add"))
                record = editedBrand();
            else if (route == QLatin1String("/vehicle-model-add"))
                record = editedModel();
            else
                record = editedColor();
        }
        screen.navigator()->pushNamed(route, record);
        // The cast goes to the base all four forms share, so one check serves every row; the title
        // compared next tells which form it is.
        QTRY_VERIFY(qobject_cast<VehicleCatalogueForm *>(screen.page()));
        QCOMPARE(screen.textOf("panelTitle"), title);
        QVERIFY(TestInput::click(screen.page(), QStringLiteral("panelClose")));
        QTRY_COMPARE(screen.page(), first);
        QCOMPARE(writes(app).size(), 0);
    }

    void aSavedPageGoesBack() {
        TestApp app;
        scriptHolder(app);
        // Scripted before the click on save, so the answer is ready when the request comes. It
        // confirms the save without sending a record back.
        app.server().onJson("POST", "/vehicles/types", Json{{"status", true}});
        TestWindow screen(&AppRoutes::onGenerateInnerRoute, QStringLiteral("/how-to-videos"),
                          QSize(1280, 800));
        QWidget *first = screen.page();
        screen.navigator()->pushNamed(QStringLiteral("/vehicle-type-add"));
        // The concrete class is awaited here, since the name field typed into below is reached
        // through it.
        QTRY_VERIFY(qobject_cast<VehicleTypeFormScreen *>(screen.page()));
        auto *form = qobject_cast<VehicleTypeFormScreen *>(screen.page());
        QVERIFY(TestInput::type(form->nameField(), QStringLiteral("Van")));
        QVERIFY(TestInput::click(form, QStringLiteral("saveButton")));
        // The page closes only once the save is answered, hence the polling. The message is then
        // read from the window, as it has to outlive the form that caused it.
        QTRY_COMPARE(screen.page(), first);
        QTRY_COMPARE(screen.snackBarText(), QStringLiteral("Vehicle Type saved successfully"));
        QCOMPARE(writes(app).size(), 1);
    }
};

KESTROVE_TEST(VehicleCatalogueRoutesTest)

#include "vehicle_catalogue_routes_test.moc"
