// The two vehicle routes open their screens: "/vehicle-list" the list, "/vehicle-detail" the
// detail of the vehicle it is given.

#include "composition/app_routes.h"
#include "screens/vehicles/vehicle_detail_screen.h"
#include "support/test_registry.h"
#include "ui/navigator.h"
#include "vehicle_screen_fixtures.h"

#include <QTest>

using namespace VehicleFixtures;

class VehicleRoutesTest : public QObject {
    Q_OBJECT
private slots:
    void routesOpenTheVehicleScreens() {
        TestApp app;
        scriptHolder(app, fleet());
        app.server().onJson("GET", "/vehicles/2",
                            Json::parse(R"({"data": {"vehicle": {"id": 2, "vehicle_brand": "Bajaj",
                                "modelname": "Pulsar"}}})"));
        TestWindow screen(&AppRoutes::onGenerateInnerRoute, QStringLiteral("/vehicle-list"),
                          QSize(1280, 800));
        QVERIFY(qobject_cast<VehicleListScreen *>(screen.page()));
        QTRY_COMPARE(rowCount(screen), 4);

        VehicleModel vehicle;
        vehicle.id = QStringLiteral("2");
        screen.navigator()->pushNamed(QStringLiteral("/vehicle-detail"), std::any(vehicle));
        QTRY_VERIFY(qobject_cast<VehicleDetailScreen *>(screen.page()));
        QTRY_COMPARE(screen.textOf("vehicleHeaderTitle"), "Bajaj Pulsar");
        // Its close button leaves the page.
        QVERIFY(TestInput::click(screen.window(), "vehicleDetailClose"));
        QTRY_VERIFY(qobject_cast<VehicleListScreen *>(screen.page()));
    }
};

KESTROVE_TEST(VehicleRoutesTest)
#include "vehicle_routes_test.moc"
