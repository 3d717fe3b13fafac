// The workshop holders against the development backend: its seeded services and job cards read,
// a service booked through the holder with its job card found in the queue, a gate pass issued
// and deleted, the user detail page's rows following the booking, and the service deleted again.

#include "e2e_session.h"
#include "providers/jobcard_provider.h"
#include "providers/service_provider.h"
#include "screens/users/service_line_delegate.h"
#include "screens/users/user_detail_screen.h"
#include "services/api/jobcard_service.h"
#include "support/list_rows.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/providers.h"
#include "ui/record_list_view.h"

#include <QTabWidget>
#include <QTest>
#include <algorithm>

namespace {

// Books a service through one holder and follows it through the others: the job card queue, a gate
// pass and the user detail page, until it is deleted again. Counts taken before each change are
// the baseline for those after it, so the seed may grow. The job number ties the service to its
// job card, which the helper below finds, or null if there is none. Its pointer leads into the
// holder's own list and is good only until the job cards are fetched again.
const JobCardModel *jobCardNumbered(const JobCardProvider &holder, const QString &jobNo) {
    for (const JobCardModel &jobCard : holder.jobCards()) {
        if (jobCard.jobNo == jobNo)
            return &jobCard;
    }
    return nullptr;
}

} // namespace

class WorkshopBackendTest : public QObject {
    Q_OBJECT
private slots:
    // Signs in through the API alone, since most steps work on the holders; a window is first
    // shown for the user detail page.
    void bookingRoundTrip() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));

        ServiceProvider services;
        runTask(services.fetchServices());
        runTask(services.fetchMetadata());
        QVERIFY(!services.errorMessage());
        const qsizetype seeded = services.services().size();
        QVERIFY(seeded >= 12);
        QStringList states;
        for (const ServiceModel &s : services.services())
            states.append(s.status);
        // Each of the four states must occur at least once, in any order; the missing one is
        // printed as the failure message.
        for (const char *state : {"Open", "In Progress", "Completed", "Pending"})
            QVERIFY2(states.contains(QLatin1String(state)), state);
        const ServiceMetadataModel &metadata = services.metadata();
        QVERIFY(!metadata.customers.isEmpty());
        QVERIFY(!metadata.technicians.isEmpty());
        QVERIFY(metadata.garageInfo);

        ServiceModel booking;
        booking.jobNo = metadata.nextJobNo;
        // Customer and vehicle are given by id only, so the names compared below must have been
        // filled in from those ids.
        booking.customerId = QStringLiteral("2");
        booking.vehicleId = QStringLiteral("6");
        booking.assignedToId = QStringLiteral("1");
        booking.serviceDate = QStringLiteral("2026-03-20");
        booking.estimatedCost = 1500;
        booking.kms = QStringLiteral("9100");
        // The fraction in 12.5 shows whether a marker keeps its decimals on the way to the backend
        // and back.
        booking.markers.append(DamageMarker::fromJson(Json{{"x", 12.5}, {"y", 40}}, 1));
        // The leaving time travels among the custom fields and must come out as the job card's
        // outDate.
        booking.customFields = Json{{"out_date", "2026-03-21 10:00"}};
        const WriteOutcome booked = runTask(services.addService(booking));
        QVERIFY2(booked.ok, qPrintable(booked.message));
        // A booking that succeeded but came with a remark fails here too.
        QVERIFY2(booked.message.isEmpty(), qPrintable(booked.message));
        // The new booking is expected at the head of the list. It is copied because it is still
        // needed after the service has been deleted.
        const ServiceModel created = services.services().constFirst();
        QVERIFY(!created.id.startsWith(QStringLiteral("SRV-")));
        QCOMPARE(created.jobNo, metadata.nextJobNo);
        QCOMPARE(created.customerName, QStringLiteral("Priya Nair"));
        QCOMPARE(created.vehicleName, QStringLiteral("Honda Activa 6G (MH01GH6789)"));

        const std::optional<ServiceDetailDataModel> detail =
            runTask(services.getServiceDetail(created.id));
        QVERIFY(detail);
        QCOMPARE(detail->service.id, created.id);
        QCOMPARE(detail->markers.size(), 1);
        QCOMPARE(detail->markers.constFirst().x, 12.5);

        // Its job card is in the queue, with the names the queue shows.
        JobCardProvider jobCards;
        runTask(jobCards.fetchJobCards());
        const JobCardModel *jobCard = jobCardNumbered(jobCards, created.jobNo);
        QVERIFY(jobCard);
        QCOMPARE(jobCard->customerName, QStringLiteral("Priya Nair"));
        // The queue names the vehicle without the plate that the service adds in brackets.
        QCOMPARE(jobCard->vehicleName, QStringLiteral("Honda Activa 6G"));
        QCOMPARE(jobCard->inDate, QStringLiteral("2026-03-20"));
        QCOMPARE(jobCard->outDate, QStringLiteral("2026-03-21 10:00"));
        // The estimate of 1500 is the whole total, as the booking has no other charge.
        QCOMPARE(jobCard->grandTotal(), 1500.0);

        // A gate pass for it, listed with its names, then deleted.
        runTask(jobCards.fetchGatePasses());
        const qsizetype passes = jobCards.gatePasses().size();
        QVERIFY(passes >= 2);
        // Created through the service and not through the holder, whose list is therefore fetched
        // again before the new pass is looked for.
        const std::optional<GatePassModel> pass = runTask(JobCardService::instance().createGatePass(
            Json{{"jobcard_id", jobCard->id.toStdString()}}));
        QVERIFY(pass);
        runTask(jobCards.fetchGatePasses());
        QCOMPARE(jobCards.gatePasses().size(), passes + 1);
        // Looked up by id, so its place in the list does not matter.
        const auto listed =
            std::find_if(jobCards.gatePasses().cbegin(), jobCards.gatePasses().cend(),
                         [&pass](const GatePassModel &g) { return g.id == pass->id; });
        QVERIFY(listed != jobCards.gatePasses().cend());
        QCOMPARE(listed->customerName, QStringLiteral("Priya Nair"));
        QCOMPARE(listed->numberPlate, QStringLiteral("MH01GH6789"));
        QCOMPARE(listed->jobNo, created.jobNo);
        QVERIFY(runTask(jobCards.deleteGatePass(pass->id)).ok);
        runTask(jobCards.fetchGatePasses());
        QCOMPARE(jobCards.gatePasses().size(), passes);

        // The user detail page lists every booking, the new one among them, and follows a delete.
        TestWindow &window = session.app().show(
            [](QWidget *parent) { return new UserDetailScreen(Json::object(), parent); });
        window.find<QTabWidget>("userTabs")->setCurrentIndex(1);
        auto *rows = window.find<RecordListView>("serviceRows");
        // The cast gives both sides the same type, which QCOMPARE requires.
        QTRY_COMPARE(ListRows::count(rows), int(seeded + 1));
        QCOMPARE(ListRows::text(rows, created.id, &ServiceLineRow::jobNo), created.jobNo);
        QCOMPARE(ListRows::text(rows, created.id, &ServiceLineRow::charge),
                 QStringLiteral("₹1500"));
        // This is the page's own holder, not the local one above. Deleting through it shows that
        // the rows follow their holder, and they must have done so by the time the task ends, as
        // the count below is not polled.
        ServiceProvider &shown =
            Providers::of(window.find<QWidget>("userDetailScreen"))->read<ServiceProvider>();
        QVERIFY(runTask(shown.deleteService(created.id)).ok);
        QCOMPARE(ListRows::count(rows), int(seeded));
        QVERIFY(!ListRows::indexOf(rows, created.id).isValid());

        // The local holder took no part in the delete, so only a new fetch can show that the
        // backend dropped the service.
        runTask(services.fetchServices());
        QCOMPARE(services.services().size(), seeded);
    }
};

KESTROVE_TEST(WorkshopBackendTest)
#include "workshop_backend_test.moc"
