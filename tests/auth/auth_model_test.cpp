/*
 * Pins down how the auth models read JSON from the server and what they write back. User, role and
 * permission checks go from JSON to model to JSON and compare the dumped text, so key order counts
 * as much as the values. The answer check stops after reading and looks at the parsed fields.
 * Functions ending in _data fill the table that QTest feeds row by row to the function of the same
 * name without that ending.
 */
#include "auth_fixtures.h"
#include "models/auth_user_model.h"
#include "support/test_registry.h"

#include <QTest>

using namespace AuthFixtures;

class AuthModelTest : public QObject {
    Q_OBJECT
private slots:
    // What a user record of the server becomes when it is written back to the store.
    void userRoundTrip_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("written");

        // The id and branch go in as the texts "17" and "3" and come out as numbers, while the
        // mobile number 98765 goes in as a number and comes out as text.
        QTest::newRow("all keys, loose types")
            << json(
                   R"({"id":"17","name":"Asha","email":"a@g.in","mobile_no":98765,"gender":{"code":2},"address":"MG Road","image":"img/a.png","branch_id":"3","created_at":"2024-01-02"})")
            << R"({"id":17,"name":"Asha","email":"a@g.in","mobile_no":"98765","gender":{"code":2},"address":"MG Road","image":"img/a.png","branch_id":3,"created_at":"2024-01-02"})";
        QTest::newRow("keys written in fixed order")
            << json(
                   R"({"created_at":"c","branch_id":4,"image":"i","address":"a","gender":"m","mobile_no":"9","email":"e","name":"n","id":5})")
            << R"({"id":5,"name":"n","email":"e","mobile_no":"9","gender":"m","address":"a","image":"i","branch_id":4,"created_at":"c"})";
        // Both fields hold text that is no number, yet they end differently: the id falls back to
        // 0, the branch becomes null. The absent email turns into an empty text, the other absent
        // fields into null.
        QTest::newRow("id of letters, branch of letters")
            << json(R"({"id":"abc","name":"X","branch_id":"abc"})")
            << R"({"id":0,"name":"X","email":"","mobile_no":null,"gender":null,"address":null,"image":null,"branch_id":null,"created_at":null})";
        QTest::newRow("nulls and missing keys")
            << json(R"({"id":null,"name":null,"email":null,"mobile_no":null,"gender":null})")
            << R"({"id":0,"name":"","email":"","mobile_no":null,"gender":null,"address":null,"image":null,"branch_id":null,"created_at":null})";
        QTest::newRow("gender kept as it comes")
            << json(R"({"id":1,"gender":1})")
            << R"({"id":1,"name":"","email":"","mobile_no":null,"gender":1,"address":null,"image":null,"branch_id":null,"created_at":null})";
        // A list is read like an object without keys, so parsing yields the defaults instead of
        // failing.
        QTest::newRow("not an object")
            << json(R"(["x"])")
            << R"({"id":0,"name":"","email":"","mobile_no":null,"gender":null,"address":null,"image":null,"branch_id":null,"created_at":null})";
    }
    void userRoundTrip() {
        QFETCH(Json, input);
        QFETCH(QString, written);
        QCOMPARE(dumped(AuthUser::fromJson(input).toJson()), written);
    }

    void roleAdminFlag_data() {
        QTest::addColumn<Json>("isAdmin");
        QTest::addColumn<bool>("expected");
        // Only 1 and true count as set, whether they come as a number, boolean or text. The number
        // 2 and the text yes must not grant admin rights.
        QTest::newRow("text 1") << Json("1") << true;
        QTest::newRow("number 1") << Json(1) << true;
        QTest::newRow("boolean true") << Json(true) << true;
        QTest::newRow("text true") << Json("true") << true;
        QTest::newRow("number 2") << Json(2) << false;
        QTest::newRow("text yes") << Json("yes") << false;
        QTest::newRow("text 0") << Json("0") << false;
        QTest::newRow("null") << Json() << false;
    }
    void roleAdminFlag() {
        QFETCH(Json, isAdmin);
        QFETCH(bool, expected);
        Json role = json(R"({"role_id":"4","role_slug":"admin","role_name":"Admin"})");
        role["is_admin"] = isAdmin;
        const UserRole read = UserRole::fromJson(role);
        QCOMPARE(read.isAdmin, expected);
        QCOMPARE(
            dumped(read.toJson()),
            QStringLiteral(R"({"role_id":4,"role_slug":"admin","role_name":"Admin","is_admin":%1})")
                .arg(expected ? "true" : "false"));
    }

    void permissionsKeepOrderAndFlags() {
        // The names go in out of alphabetical order, so a model that sorted them would fail the
        // text comparison.
        const UserPermissions read = UserPermissions::fromJson(
            json(R"({"z.last":"true","a.first":1,"m.mid":"yes","b.off":false,"c.num":2})"));
        QCOMPARE(
            dumped(read.toJson()),
            QStringLiteral(
                R"({"z.last":true,"a.first":true,"m.mid":false,"b.off":false,"c.num":false})"));
        QVERIFY(read.value(QStringLiteral("a.first")));
        // value() answers false for a permission that was not given; contains() is what tells
        // absent from refused.
        QVERIFY(!read.value(QStringLiteral("not.given")));
        QVERIFY(!read.contains(QStringLiteral("not.given")));
    }

    void response_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hasServerMessage");
        QTest::addColumn<QString>("token"); // "-" when absent
        QTest::addColumn<bool>("hasUser");

        QTest::newRow("status true")
            << json(R"({"status":true,"message":"Hi","data":{"token":"t","user":{"id":1}}})")
            << true << "Hi" << true << "t" << true;
        QTest::newRow("only success true") << json(R"({"success":true,"data":{"token":"t"}})")
                                           << true << "Success" << false << "t" << false;
        // The text true is accepted for is_admin and for permissions but not here: the flag of an
        // answer has to be a real boolean.
        QTest::newRow("status text true is no success")
            << json(R"({"status":"true","data":{"token":"t"}})") << false << "Error" << false << "t"
            << false;
        // One true flag is enough, even beside a false one.
        QTest::newRow("status false, success true") << json(R"({"status":false,"success":true})")
                                                    << true << "Success" << false << "-" << false;
        // hasServerMessage tells a message sent by the server from the filled-in default, so a
        // null one counts as not sent.
        QTest::newRow("null message takes the default")
            << json(R"({"status":false,"message":null})") << false << "Error" << false << "-"
            << false;
        QTest::newRow("data not an object") << json(R"({"status":true,"data":[{"token":"t"}]})")
                                            << true << "Success" << false << "-" << false;
        // A numeric token is read as the text 123, and a user that is not an object is dropped
        // without making the answer fail.
        QTest::newRow("user not an object")
            << json(R"({"status":true,"data":{"token":123,"user":"Asha"}})") << true << "Success"
            << false << "123" << false;
    }
    void response() {
        QFETCH(Json, answer);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(bool, hasServerMessage);
        QFETCH(QString, token);
        QFETCH(bool, hasUser);
        const AuthResponse read = AuthResponse::fromJson(answer);
        QCOMPARE(read.success, success);
        QCOMPARE(read.message, message);
        QCOMPARE(read.hasServerMessage, hasServerMessage);
        QCOMPARE(read.token.value_or(QStringLiteral("-")), token);
        QCOMPARE(read.user.has_value(), hasUser);
    }
};

KESTROVE_TEST(AuthModelTest)
#include "auth_model_test.moc"
