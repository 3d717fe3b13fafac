// The text a delete that was not done shows, over three record types: the server's message when
// it sent one, the page's own "Failed to ..." when it said nothing (an answer without the
// confirmation), and the client's own text when the server could not be reached. The same for a
// holder's own write through its store (a stock level, a payment, a point deleted by number).

#include "providers/inventory_provider.h"
#include "providers/jobcard_provider.h"
#include "providers/observation_provider.h"
#include "providers/service_provider.h"
#include "providers/vehicle_provider.h"
#include "support/started_holder.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QTest>

namespace {

// Deletes the record "2" through a fresh holder, the server answering `answer` at `path`, and
// answers the text the outcome shows ("done" for a delete done).
template <class Holder, class Delete>
QString deleteText(TestApp &app, int startChanges, Delete remove, const QString &path,
                   const ScriptedResponse &answer) {
    // The start-up loads find nothing scripted.
    std::unique_ptr<Holder> holder = startedHolder<Holder>(app, startChanges);
    app.server().on("DELETE", path, answer);
    const WriteOutcome outcome = runTask(remove(*holder, QStringLiteral("2")));
    return outcome.ok ? QStringLiteral("done") : outcome.message;
}

} // namespace

class WriteFallbackTextTest : public QObject {
    Q_OBJECT
private slots:
    void aDeleteNotDoneTellsWhy_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("shown");
        struct Kind {
            const char *name;
            const char *path;
            const char *failed;
        };
        const Kind kinds[] = {{"service", "/services/2", "Failed to delete service booking"},
                              {"vehicle", "/vehicles/2", "Failed to delete vehicle"},
                              {"gate pass", "/gatepass/delete/2", "Failed to delete gate pass."}};
        ScriptedResponse unreachable;
        unreachable.dropConnection = true;
        for (const Kind &kind : kinds) {
            QTest::addRow("%s: the server's message", kind.name)
                << kind.name << kind.path
                << ScriptedResponse::json(Json{{"message", "Still in use"}}, 422) << "Still in use";
            QTest::addRow("%s: the server said nothing", kind.name)
                << kind.name << kind.path << ScriptedResponse::json(Json{{"data", nullptr}})
                << kind.failed;
            QTest::addRow("%s: no connection", kind.name)
                << kind.name << kind.path << unreachable
                << "No internet connection. Please check your network.";
            QTest::addRow("%s: done", kind.name)
                << kind.name << kind.path
                << ScriptedResponse::json(Json{{"success", true}, {"status", true}}) << "done";
        }
    }
    void aDeleteNotDoneTellsWhy() {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, shown);
        TestApp app;
        app.signIn();
        QString text;
        if (kind == QLatin1String("service"))
            text = deleteText<ServiceProvider>(
                app, 2,
                [](ServiceProvider &holder, QString id) { return holder.deleteService(id); }, path,
                answer);
        else if (kind == QLatin1String("vehicle"))
            text = deleteText<VehicleProvider>(
                app, 3,
                [](VehicleProvider &holder, QString id) { return holder.deleteVehicle(id); }, path,
                answer);
        else
            text = deleteText<JobCardProvider>(
                app, 3,
                [](JobCardProvider &holder, QString id) { return holder.deleteGatePass(id); }, path,
                answer);
        QCOMPARE(text, shown);
    }

    void aHoldersOwnWriteNotDoneTellsWhy_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("shown");
        struct Kind {
            const char *name;
            const char *method;
            const char *path;
            const char *failed;
            // What a connection closed before the answer leaves: the outcome of a change is not
            // known (a stock level is set again by the next save, a payment is looked for by the
            // user first), a delete's is as good as none.
            const char *closed;
        };
        const char *noNetwork = "No internet connection. Please check your network.";
        const char *broke = "The connection broke before the server's answer was complete. It is "
                            "not known whether it was saved: ";
        const QString resent =
            QString::fromLatin1(broke) +
            "saving again sends the same values once more and makes no second record.";
        const QString looked =
            QString::fromLatin1(broke) + "please look for it in the list before saving it again.";
        const std::string resentText = resent.toStdString();
        const std::string lookedText = looked.toStdString();
        const Kind kinds[] = {{"stock level", "POST", "/inventory/stock/manage",
                               "Failed to update stock", resentText.c_str()},
                              {"payment", "POST", "/purchases/9/pay",
                               "Failed to record the payment", lookedText.c_str()},
                              {"observation point", "DELETE", "/observation/2",
                               "Failed to delete observation point", noNetwork}};
        ScriptedResponse unreachable;
        unreachable.dropConnection = true;
        for (const Kind &kind : kinds) {
            QTest::addRow("%s: the server's message", kind.name)
                << kind.name << QByteArray(kind.method) << kind.path
                << ScriptedResponse::json(Json{{"message", "Still in use"}}, 422) << "Still in use";
            QTest::addRow("%s: the server said nothing", kind.name)
                << kind.name << QByteArray(kind.method) << kind.path
                << ScriptedResponse::json(Json{{"data", nullptr}}) << kind.failed;
            QTest::addRow("%s: the connection closed", kind.name)
                << kind.name << QByteArray(kind.method) << kind.path << unreachable
                << QString::fromStdString(kind.closed);
            QTest::addRow("%s: done", kind.name)
                << kind.name << QByteArray(kind.method) << kind.path
                << ScriptedResponse::json(Json{{"status", true}}) << "done";
        }
    }
    void aHoldersOwnWriteNotDoneTellsWhy() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, shown);
        TestApp app;
        app.signIn();
        app.server().on(method, path, answer);
        WriteOutcome outcome;
        if (kind == QLatin1String("observation point")) {
            ObservationProvider holder;
            outcome = runTask(holder.deletePoint(2));
        } else {
            InventoryProvider holder;
            outcome = kind == QLatin1String("payment")
                          ? runTask(holder.payForPurchase(QStringLiteral("9"), Json::object()))
                          : runTask(holder.updateStock(7, QStringLiteral("9")));
            // The inventory keeps the text shown as its error.
            if (!outcome.ok)
                QCOMPARE(holder.errorMessage(), std::optional<QString>(outcome.message));
        }
        QCOMPARE(app.server().requestsTo(method, path).size(), 1);
        QCOMPARE(outcome.ok ? QStringLiteral("done") : outcome.message, shown);
    }
};

KESTROVE_TEST(WriteFallbackTextTest)
#include "write_fallback_text_test.moc"
