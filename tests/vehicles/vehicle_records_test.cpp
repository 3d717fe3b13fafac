// The vehicle and catalogue records: keys read in order, defaults, text forms, the owner's name,
// the odometer cleaning, the detail merge, the strict list reads, and the keys written in order.

#include "core/utils/json_reader.h"
#include "models/vehicle_model.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QTest>
#include <stdexcept>

namespace {

using TestJson::j;

// The fields a reader sets, by name; a field holding none shows as null.
Json view(const VehicleModel &v) {
    // A Json value starts as null, so this stays null when the vehicle holds no list. Turning it
    // into an array before the loop keeps an empty list, shown as [], apart from an absent one.
    Json descriptions;
    if (v.descriptions) {
        descriptions = Json::array();
        for (const QString &d : *v.descriptions)
            descriptions.push_back(j(d));
    }
    // The keys are the struct's field names, not the wire names, so what arrives as `modelname` is
    // checked as `model`. The odometer goes in as a bare number and must be expected as one, while
    // ids and prices are expected as text.
    return Json{{"id", j(v.id)},
                {"customerId", j(v.customerId)},
                {"customerName", j(v.customerName)},
                {"vehicleType", j(v.vehicleType)},
                {"brand", j(v.brand)},
                {"model", j(v.model)},
                {"numberPlate", j(v.numberPlate)},
                {"chassisNo", j(v.chassisNo)},
                {"engineNo", j(v.engineNo)},
                {"fuelType", j(v.fuelType)},
                {"color", j(v.color)},
                {"modelYear", j(v.modelYear)},
                {"odometerReading", v.odometerReading},
                {"price", j(v.price)},
                {"dom", j(v.dom)},
                {"branchId", j(v.branchId)},
                {"branchName", j(v.branchName)},
                {"imageUrl", j(v.imageUrl)},
                {"lastServiceDate", j(v.lastServiceDate)},
                {"upcomingServiceDate", j(v.upcomingServiceDate)},
                {"gearbox", j(v.gearbox)},
                {"gearboxNo", j(v.gearboxNo)},
                {"engineSize", j(v.engineSize)},
                {"keyNo", j(v.keyNo)},
                {"numberOfGears", j(v.numberOfGears)},
                {"description", j(v.description)},
                {"engine", j(v.engine)},
                {"descriptions", descriptions},
                {"notes", j(v.notes)}};
}

// Only the fields `expected` names are compared.
void compareSome(const Json &actual, const Json &expected) {
    const QStringList wrong = mismatches(actual, expected);
    // QVERIFY2 returns from the function it stands in, which here is this helper. The calling test
    // carries on after a failed compare, so steps placed after compareSome() must not rely on its
    // having passed.
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

} // namespace

// QTest runs the private slots as tests, but a slot ending in `_data` only fills the table for the
// slot of the same name without the ending, which then runs once per row. Renaming one of a pair
// alone leaves QFETCH without data.
class VehicleRecordsTest : public QObject {
    Q_OBJECT
private slots:
    // Two groups of fields are told apart here: those with a fixed fallback, where an empty text
    // is itself the value, and optionals that stay unset. A reader that turned a missing `price`
    // into an empty text would fail the second check.
    void emptyObjectGivesTheDefaults() {
        const Json all = view(VehicleModel::fromJson(Json::object()));
        compareSome(all, Json{{"id", ""},
                              {"customerName", "Owner"},
                              {"vehicleType", "Car"},
                              {"brand", "Maruti Suzuki"},
                              {"fuelType", "Petrol"},
                              {"color", "White"},
                              {"odometerReading", 0},
                              {"model", ""},
                              {"numberPlate", ""},
                              {"chassisNo", ""},
                              {"engineNo", ""}});
        // at() throws for a key that view() does not write, so a name added to this list has to be
        // added there as well. The name doubles as the failure message and so tells which optional
        // was set.
        for (const char *optional :
             {"modelYear", "price", "dom", "branchId", "branchName", "imageUrl", "lastServiceDate",
              "upcomingServiceDate", "gearbox", "gearboxNo", "engineSize", "keyNo", "numberOfGears",
              "description", "engine", "descriptions", "notes"})
            QVERIFY2(all.at(optional).is_null(), optional);
    }

    void readsKeysInOrder_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");
        // A key that is present ends the search even when its text is empty: `vehicle_type` gives
        // "" and "Bike" is not reached. Likewise `modelname` is asked before `model_name`, so the
        // model is "Swift" and not "x".
        QTest::newRow("first key wins, even empty")
            << Json{{"vehicle_type", ""},
                    {"vehicleType", "Bike"},
                    {"modelname", "Swift"},
                    {"model_name", "x"}}
            << Json{{"vehicleType", ""}, {"model", "Swift"}};
        // Null differs from an empty text: the search moves on to `vehicleType` and finds "Bike".
        // With no further brand key in the payload, the brand falls back to its default.
        QTest::newRow("null counts as absent")
            << Json{{"vehicle_type", nullptr}, {"vehicleType", "Bike"}, {"vehicle_brand", nullptr}}
            << Json{{"vehicleType", "Bike"}, {"brand", "Maruti Suzuki"}};
        QTest::newRow("camel-case forms")
            << Json{{"customerId", 4},      {"numberPlate", "MH12"},  {"chassisNo", "C1"},
                    {"engineNo", "E1"},     {"fuelType", "Diesel"},   {"branchId", 2},
                    {"branchName", "Pune"}, {"imageUrl", "http://i"}, {"modelName", "City"}}
            << Json{{"customerId", "4"},    {"numberPlate", "MH12"},  {"chassisNo", "C1"},
                    {"engineNo", "E1"},     {"fuelType", "Diesel"},   {"branchId", "2"},
                    {"branchName", "Pune"}, {"imageUrl", "http://i"}, {"model", "City"}};
        // `nogears` and `gearno` are both sent with different values, and 5 must win over 6.
        // Numbers sent for text fields, such as the year 2019, come out as their digits.
        QTest::newRow("snake-case forms and the rest")
            << Json{{"chassis_no", "C2"},
                    {"engine_no", "E2"},
                    {"year", 2019},
                    {"keyno", "K"},
                    {"nogears", 5},
                    {"gearno", 6},
                    {"gearboxno", "G1"},
                    {"enginesize", "1.2"},
                    {"last_service_date", "2024-01-01"},
                    {"upcoming_service_date", "2024-06-01"},
                    {"dom", "01/31/2019"},
                    {"engine", "K12"}}
            << Json{{"chassisNo", "C2"},
                    {"engineNo", "E2"},
                    {"modelYear", "2019"},
                    {"keyNo", "K"},
                    {"numberOfGears", "5"},
                    {"gearboxNo", "G1"},
                    {"engineSize", "1.2"},
                    {"lastServiceDate", "2024-01-01"},
                    {"upcomingServiceDate", "2024-06-01"},
                    {"dom", "01/31/2019"},
                    {"engine", "K12"}};
        // A real number keeps its fraction as text, so 1500.0 gives "1500.0" and not "1500", and a
        // flag gives the word "true".
        QTest::newRow("text forms of numbers and flags")
            << Json{{"id", 15}, {"price", 1500.0}, {"color", true}, {"modelyear", 12.5}}
            << Json{{"id", "15"}, {"price", "1500.0"}, {"color", "true"}, {"modelYear", "12.5"}};
        QTest::newRow("fuel_id does not name the fuel")
            << Json{{"fuel_id", 2}} << Json{{"fuelType", "Petrol"}};
        // The two keys treat a list differently: `description` and `notes` are joined with a comma
        // and a space into one text, while `descriptions` keeps its items. A null item is not
        // dropped but becomes the text "null".
        QTest::newRow("description list joined, descriptions kept as a list")
            << Json{{"description", {"a", "b"}},
                    {"descriptions", {"x", nullptr}},
                    {"notes", {"n1", 2}}}
            << Json{{"description", "a, b"}, {"descriptions", {"x", "null"}}, {"notes", "n1, 2"}};
        QTest::newRow("descriptions as plain text stays absent")
            << Json{{"descriptions", "plain"}} << Json{{"descriptions", nullptr}};
    }
    void readsKeysInOrder() {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        compareSome(view(VehicleModel::fromJson(input)), expected);
    }

    // Two fallbacks are in play: a `customer_name` that is present but empty gives "Customer",
    // while a payload with no usable name gives "Owner". The flat keys are asked before the nested
    // `customer` object.
    void ownerName_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("owner");
        QTest::newRow("customer_name") << Json{{"customer_name", "Asha"}} << "Asha";
        QTest::newRow("customerName second") << Json{{"customerName", "Ravi"}} << "Ravi";
        QTest::newRow("empty customer_name") << Json{{"customer_name", ""}} << "Customer";
        // A null last name must leave no trailing space, so the result is "Mira"; with "Iyer"
        // present the two parts are joined by one space.
        QTest::newRow("nested with null lastname")
            << Json{{"customer", {{"name", "Mira"}, {"lastname", nullptr}}}} << "Mira";
        QTest::newRow("nested full name")
            << Json{{"customer", {{"name", "Mira"}, {"lastname", "Iyer"}}}} << "Mira Iyer";
        QTest::newRow("empty nested") << Json{{"customer", Json::object()}} << "Owner";
        QTest::newRow("name beats nested")
            << Json{{"customer_name", "A"}, {"customer", {{"name", "B"}}}} << "A";
    }
    void ownerName() {
        QFETCH(Json, input);
        QFETCH(QString, owner);
        QCOMPARE(VehicleModel::fromJson(input).customerName, owner);
    }

    // QTest checks the type of each streamed value against its column, so the plain numbers are
    // cast to qint64; an int would not match. The rows also use a different key nearly each time,
    // which covers the key names along with the cleaning.
    void odometer_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<qint64>("km");
        // The comma, the space and the letters are dropped before the number is read: "45,000 km"
        // becomes 45000.
        QTest::newRow("text with comma and unit")
            << Json{{"odometer_reading", "45,000 km"}} << qint64(45000);
        QTest::newRow("real cut toward zero") << Json{{"km", 12.9}} << qint64(12);
        QTest::newRow("first key wins") << Json{{"odometerKm", 7}, {"odo", 9}} << qint64(7);
        // The sign goes the same way as other characters that are not part of the number, so a
        // negative reading of -50 comes out as 50 and not as 0.
        QTest::newRow("minus sign lost") << Json{{"odometer", -50}} << qint64(50);
        // Full stops survive the cleaning, so "1.2.3" still holds two of them and does not form a
        // number. The result is 0, the same as for a text without digits.
        QTest::newRow("two full stops") << Json{{"odometerreading", "1.2.3"}} << qint64(0);
        QTest::newRow("no digit") << Json{{"km_reading", "n/a"}} << qint64(0);
        // The text is far above the largest qint64, 9223372036854775807. The reading has to stop
        // at that limit and neither wrap round to a negative number nor drop to 0.
        QTest::newRow("beyond range held at the largest")
            << Json{{"odometerreading", "99999999999999999999999"}}
            << std::numeric_limits<qint64>::max();
    }
    void odometer() {
        QFETCH(Json, input);
        QFETCH(qint64, km);
        QCOMPARE(VehicleModel::fromJson(input).odometerReading, km);
    }

    void writesKeysInOrder() {
        VehicleModel v = VehicleModel::fromJson(Json{{"id", 3}, {"customer_id", 4}});
        // The object is kept in a named variable because items() refers to it without owning it;
        // looping over items() of a temporary would read a destroyed object.
        Json out = v.toJson();
        QStringList keys;
        for (const auto &[key, value] : out.items())
            keys.append(QString::fromStdString(key));
        // The expected names are not in alphabetical order, so this holds only while Json keeps
        // keys in the order they were added. The list has its own parentheses because the
        // preprocessor would otherwise split the macro's arguments at the commas inside the
        // braces.
        QCOMPARE(keys,
                 (QStringList{"id", "customer_id", "customer_name", "vehicle_type", "vehicle_brand",
                              "modelname", "number_plate", "chassisno", "engineno", "fuel_type",
                              "color", "modelyear", "odometerreading"}));
        // An unset model year is still written, as null, whereas an unset price or key number
        // leaves its key out, as the list above shows.
        QVERIFY(out.at("modelyear").is_null());
        QVERIFY(out.at("odometerreading").is_number_integer());

        v.price = "10";
        v.keyNo = "K";
        v.description = QString();
        v.descriptions = QStringList{"a", "b"};
        v.notes = QString();
        v.engine = "E";
        out = v.toJson();
        keys.clear();
        for (const auto &[key, value] : out.items())
            keys.append(QString::fromStdString(key));
        // The first 13 keys are the fixed ones checked above, so mid(13) leaves the optional ones.
        // `notes` was set to an empty text and its key is missing here, although an empty
        // `description` is written.
        QCOMPARE(keys.mid(13),
                 (QStringList{"price", "key_no", "description", "description[]", "engine"}));
        // `description` goes out as a list of one item even when its text is empty, while the kept
        // list goes out separately under `description[]`.
        QVERIFY(out.at("description") == Json::array({""}));
        QVERIFY(out.at("description[]") == Json::array({"a", "b"}));
        v.notes = "oil";
        QVERIFY(v.toJson().at("notes[]") == Json::array({"oil"}));
    }

    void namesAndCopies() {
        VehicleModel v;
        v.brand = "Honda";
        v.numberPlate = "MH12";
        // The space between brand and model is there even when the model is empty, which gives two
        // spaces before the bracket. Trimming the name would change this text.
        QCOMPARE(v.displayName(), QStringLiteral("Honda  (MH12)"));
        v.model = "City";
        QCOMPARE(v.vehicleName(), QStringLiteral("Honda City"));
        QCOMPARE(v.displayName(), QStringLiteral("Honda City (MH12)"));
        // copyWith() is given a new id here and the rest is carried over; comparing displayName()
        // covers the brand, the model and the plate at once.
        const VehicleModel copy = v.copyWith("VEH-1");
        QCOMPARE(copy.id, QStringLiteral("VEH-1"));
        QCOMPARE(copy.displayName(), v.displayName());
    }

    // Values beside `vehicle` take precedence over those inside it: the brand "Honda" replaces
    // "Old". What is given only inside, such as the id 9, is kept. The lists mix objects, plain
    // texts and empty entries to show which of them survive.
    void detailMerge() {
        const Json payload = Json::parse(R"({
            "vehicle": {"id": 9, "vehicle_brand": "Old", "color": "Blue", "notes": "x"},
            "vehicle_brand": "Honda", "customer_name": null, "branch_name": "Pune",
            "colors": [{"color": ""}, {"color": "Red"}, "Green"],
            "images": [{"image": "a.png"}, {"image_url": "b.png", "image": "c.png"}, ""],
            "descriptions": [{"vehicle_description": "d1"}, {"other": 1}],
            "notes": [{"note": "n1"}, {"notes": "n2"}],
            "services": [{"id": 1}, 5]
        })");
        const VehicleDetailDataModel d = VehicleDetailDataModel::fromJson(payload);
        QCOMPARE(d.colors, (QStringList{"Red", "Green"}));
        // `image_url` is preferred over `image` within one object, so the second entry gives
        // "b.png" and not "c.png". The empty text at the end is dropped.
        QCOMPARE(d.images, (QStringList{"a.png", "b.png"}));
        QCOMPARE(d.descriptions, QStringList{"d1"});
        QCOMPARE(d.services.size(), 2);
        // A service that is not an object is replaced by an empty one and not left out, so the
        // list keeps its length and positions: 5 becomes {}.
        QVERIFY(d.services.at(1) == Json::object());
        QCOMPARE(d.vehicle.id, QStringLiteral("9"));
        QCOMPARE(d.vehicle.brand, QStringLiteral("Honda"));
        // The first non-empty entry of `colors` becomes the vehicle's own colour and replaces
        // "Blue"; the first image is taken for `imageUrl` in the same way.
        QCOMPARE(d.vehicle.color, QStringLiteral("Red"));
        QCOMPARE(d.vehicle.imageUrl, std::optional<QString>("a.png"));
        QCOMPARE(d.vehicle.branchName, std::optional<QString>("Pune"));
        // The items of the `notes` list are joined into one text, "n1, n2", which replaces the "x"
        // held by the nested vehicle.
        QCOMPARE(d.vehicle.notes, std::optional<QString>("n1, n2"));
        QCOMPARE(d.vehicle.descriptions, std::optional<QStringList>(QStringList{"d1"}));
    }

    // With no `vehicle` object the top level alone describes the vehicle, and the usual defaults
    // fill the gaps. A null list counts as an empty one, in contrast to a list key holding text,
    // which fails in the next test.
    void detailWithoutVehicleUsesTopLevelNames() {
        const VehicleDetailDataModel d =
            VehicleDetailDataModel::fromJson(Json{{"vehicle_brand", "Tata"}, {"images", nullptr}});
        QCOMPARE(d.vehicle.brand, QStringLiteral("Tata"));
        QCOMPARE(d.vehicle.vehicleType, QStringLiteral("Car"));
        QVERIFY(d.images.isEmpty());
    }

    void detailListThatIsNotAListFails() {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 VehicleDetailDataModel::fromJson(Json{{"services", "x"}}));
    }

    void catalogueReaders() {
        const VehicleBrand plain = VehicleBrand::fromJson(Json{{"id", 1}, {"name", "Honda"}});
        QCOMPARE(plain.vehicleType, QStringLiteral("Car"));
        QVERIFY(!plain.vehicleTypeId);
        QCOMPARE(plain.name, QStringLiteral("Honda"));
        const VehicleBrand typed = VehicleBrand::fromJson(Json{{"vehicaltypes", 3}});
        QCOMPARE(typed.vehicleTypeId, std::optional<QString>("3"));
        const VehicleModelItem model =
            VehicleModelItem::fromJson(Json{{"vehicle_brand", "Tata"}, {"modelName", "Nexon"}});
        QCOMPARE(model.brandName, QStringLiteral("Tata"));
        QCOMPARE(model.modelName, QStringLiteral("Nexon"));
        // The reader puts a '#' in front of a bare code. No key at all gives white, but an empty
        // code is still a value and ends up as a lone "#".
        QCOMPARE(VehicleColor::fromJson(Json{{"c_name", "00FF00"}}).hexCode,
                 QStringLiteral("#00FF00"));
        QCOMPARE(VehicleColor::fromJson(Json::object()).hexCode, QStringLiteral("#FFFFFF"));
        QCOMPARE(VehicleColor::fromJson(Json{{"color_code", ""}}).hexCode, QStringLiteral("#"));
        QCOMPARE(FuelTypeModel::fromJson(Json{{"id", 2}, {"fuel_type", "Diesel"}}).name,
                 QStringLiteral("Diesel"));
    }

    // Some values are written under two keys, such as the type's name under `vehicle_type` and
    // `name`. Both must be kept in step when a writer changes.
    void catalogueWritesRoundTrip() {
        const VehicleTypeModel type{"4", "Bike"};
        QVERIFY(type.toJson() == Json::parse(R"({"id":"4","vehicle_type":"Bike","name":"Bike"})"));
        QCOMPARE(VehicleTypeModel::fromJson(type.toJson()).name, QStringLiteral("Bike"));
        const VehicleBrand brand{"2", "Honda", "Car", std::nullopt};
        QVERIFY(brand.toJson() == Json::parse(R"({"id":"2","vehicle_brand":"Honda","name":"Honda",
                                "vehicle_type":"Car","vehicle_type_id":null})"));
        const VehicleColor color{"5", "Red", "#FF0000"};
        QVERIFY(color.toJson() ==
                Json::parse(R"({"id":"5","color":"Red","name":"Red","color_code":"#FF0000",
                                "hexCode":"#FF0000"})"));
        // A code that already begins with '#' must not get a second one, or each write and read
        // would make it longer.
        QCOMPARE(VehicleColor::fromJson(color.toJson()).hexCode, QStringLiteral("#FF0000"));
        // The braces stand inside parentheses so that QVERIFY receives one argument; commas within
        // bare braces would split it.
        QVERIFY(VehicleModelItem({"1", "2", "Tata", "Nexon"}).toJson() ==
                Json::parse(R"({"id":"1","brand_id":"2","brand_name":"Tata",
                                "model_name":"Nexon"})"));
        QVERIFY(FuelTypeModel({"1", "CNG"}).toJson() ==
                Json::parse(R"({"id":"1","fuel_type":"CNG"})"));
    }

    // Lists missing from the payload come out empty and do not fail, and the extra `customers`
    // list does no harm to the read.
    void metadataReads() {
        const VehicleMetadataModel m = VehicleMetadataModel::fromJson(Json::parse(R"({
            "vehicle_types": [{"id": 1, "vehicle_type": "Car"}],
            "vehicle_brands": [{"id": 2, "vehicle_brand": "Honda"}],
            "colors": [{"id": 3, "color": "Red", "color_code": "FF0000"}],
            "customers": [{"id": 1}]
        })"));
        QCOMPARE(m.vehicleTypes.size(), 1);
        QCOMPARE(m.vehicleBrands.constFirst().name, QStringLiteral("Honda"));
        QCOMPARE(m.colors.constFirst().hexCode, QStringLiteral("#FF0000"));
        QVERIFY(m.fuelTypes.isEmpty());
        QVERIFY(m.vehicleModels.isEmpty());
    }

    // These reads are stricter than the detail merge, which accepts "Green" as a plain colour:
    // here one text among the objects fails the whole read. An empty object in place of a list
    // fails too, although a missing key would not.
    void metadataStrictReads_data() {
        QTest::addColumn<Json>("input");
        QTest::newRow("plain text among colours")
            << Json{{"colors", Json::array({Json{{"id", 1}}, "Red"})}};
        QTest::newRow("a list that is an object") << Json{{"fuel_types", Json::object()}};
        // `branches` is checked like the other lists, so a bad item in it is enough to fail the
        // metadata as a whole.
        QTest::newRow("unkept branches with a number") << Json{{"branches", Json::array({1})}};
    }
    void metadataStrictReads() {
        QFETCH(Json, input);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, VehicleMetadataModel::fromJson(input));
    }
};
// The test class is defined in a .cpp file, so its meta-object code has to be included after it;
// without the moc file Q_OBJECT leaves symbols undefined.
KESTROVE_TEST(VehicleRecordsTest)

#include "vehicle_records_test.moc"
