/*
 * Checks that an image view takes pictures from a local test server, from disk and from Qt
 * resources, and ends in the right state for each. TestApp supplies the server; its scripted
 * answers are registered with on() before setSource starts a request, and the recorded requests
 * are counted afterwards. The loader is shared by the whole process, so its cache is emptied
 * before each test. Answers from the server arrive through the event loop and are polled for,
 * whereas local files, refused addresses and cached pictures are compared as soon as setSource
 * returns.
 */
#include "records/api/storage_service.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "ui/http_transport.h"
#include "ui/network_image_loader.h"
#include "ui/network_image_view.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Encodes in memory, so the tests need no picture files. One flat colour lets a single pixel
// identify the picture, and PNG is lossless, so that pixel can be compared exactly. The default 8
// by 6 is not square, so swapped width and height would show.
QByteArray pngBytes(const QColor &colour, QSize size = QSize(8, 6)) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The delay lets a test hold an answer back until something else has happened.
ScriptedResponse pngResponse(const QColor &colour, int delayMs = 0) {
    ScriptedResponse response;
    response.body = pngBytes(colour);
    response.contentType = "image/png";
    response.delayMs = delayMs;
    return response;
}

// The two strings are joined as they stand, so the path brings its own leading slash.
QString addressOf(TestApp &app, const QString &path) {
    return app.server().baseUrl().toString() + path;
}

// The call is taken by value, so the coroutine keeps its own copy while suspended. The out pointer
// is written only once the answer comes, so the optional behind it has to outlive the wait and
// stays empty until then.
QCoro::Task<> sendInto(HttpTransport *transport, HttpCall call, std::optional<HttpAnswer> *out) {
    *out = co_await transport->send(std::move(call));
}
} // namespace

class NetworkImageViewTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row. A picture left in the cache
    // could otherwise be served without a request and upset the request counts.
    void init() { NetworkImageLoader::instance().clearCache(); }

    void loadsOverHttpWithoutTheSessionToken() {
        TestApp app;
        app.signIn(QStringLiteral("secret-session-token"));
        // Confirms that there is a token to send; without one, a missing header would prove
        // nothing.
        QVERIFY(StorageService::instance().getTokenSync().has_value());
        app.server().on("GET", QStringLiteral("/storage/avatar.png"), pngResponse(Qt::red));
        NetworkImageView view;

        view.setSource(addressOf(app, QStringLiteral("/storage/avatar.png")));
        // Compared before the event loop runs again, so setSource itself has to enter Loading.
        QCOMPARE(view.state(), NetworkImageView::State::Loading);
        QTRY_COMPARE(view.state(), NetworkImageView::State::Loaded);

        QCOMPARE(view.image().size(), QSize(8, 6));
        QCOMPARE(view.image().pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(app.server().requests().size(), 1);
        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QVERIFY(!request.hasHeader("authorization"));
        // With an empty header list the loop below would pass without checking anything.
        QVERIFY(!request.headers.isEmpty());
        for (const auto &header : request.headers)
            QVERIFY(!header.second.contains("secret-session-token"));
    }

    void otherSchemesAreRefusedWithoutARequest_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("file url") << QStringLiteral("file:///etc/hostname");
        // The port is known only once the test body has made its TestApp, so this row carries %1
        // for it.
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1:%1/storage/avatar.png");
        QTest::newRow("data") << QStringLiteral("data:image/png;base64,iVBORw0KGgo=");
        QTest::newRow("http without host") << QStringLiteral("http:/storage/avatar.png");
    }
    void otherSchemesAreRefusedWithoutARequest() {
        QFETCH(QString, address);
        TestApp app;
        app.signIn();
        // A good picture waits at the path that the ftp and hostless rows name, so a missing
        // answer cannot be the reason for their failure.
        app.server().on("GET", QStringLiteral("/storage/avatar.png"), pngResponse(Qt::red));
        auto *error = new QLabel(QStringLiteral("AB"));
        NetworkImageView view;
        view.setErrorWidget(error);
        view.resize(40, 40);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // Only the ftp row has a place for the port; QString::arg on text without one prints a
        // warning.
        if (address.contains(QLatin1String("%1")))
            address = address.arg(app.server().baseUrl().port());
        view.setSource(address);
        QCOMPARE(view.state(), NetworkImageView::State::Failed);
        QVERIFY(error->isVisible());
        QVERIFY(app.fence());
        QCOMPARE(app.server().requests().size(), 0);
    }

    void failedDownloadShowsTheErrorLook() {
        TestApp app;
        NetworkImageView view;
        auto *placeholder = new QLabel(QStringLiteral("..."));
        view.setPlaceholderWidget(placeholder);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The placeholder has to show before any source is set and again while the first request
        // is loading.
        QVERIFY(placeholder->isVisible());
        view.setSource(addressOf(app, QStringLiteral("/storage/missing.png")));
        QVERIFY(placeholder->isVisible());
        QTRY_COMPARE(view.state(), NetworkImageView::State::Failed);
        // Without an error widget the placeholder stands in.
        QVERIFY(placeholder->isVisible());

        // A body that is not a picture fails too.
        ScriptedResponse notAPicture;
        notAPicture.body = "<html>";
        notAPicture.contentType = "text/html";
        app.server().on("GET", QStringLiteral("/storage/page.png"), notAPicture);
        // The view is still Failed from the missing picture, so the comparison below relies on
        // setSource going to Loading at once.
        view.setSource(addressOf(app, QStringLiteral("/storage/page.png")));
        QTRY_COMPARE(view.state(), NetworkImageView::State::Failed);
    }

    void aTransportThatGoesEndsTheRequestsStillWaiting() {
        TestApp app;
        // Five seconds keep the answer outstanding while the transport is taken away.
        app.server().on("GET", QStringLiteral("/storage/slow.png"), pngResponse(Qt::red, 5000));
        std::unique_ptr<HttpTransport> transport = HttpTransport::make();
        HttpCall call;
        call.url = QUrl(addressOf(app, QStringLiteral("/storage/slow.png")));
        std::optional<HttpAnswer> answer;
        // The returned task is dropped: a QCoro task starts at once and carries on without its
        // handle, so the result is read from answer.
        sendInto(transport.get(), call, &answer);
        // Waits until the server has the request, so that the transport goes while one is truly
        // under way.
        QTRY_COMPARE(app.server().requests().size(), 1);
        QVERIFY(!answer.has_value());

        // Its sender finishes (and frees what it holds) rather than waiting for ever.
        transport.reset();
        // No event loop runs between the reset and this check, so the answer has to be delivered
        // while the transport is being destroyed.
        QVERIFY(answer.has_value());
        QCOMPARE(answer->failure, HttpFailure::Local);
        QVERIFY(!answer->status.has_value());
    }

    void cachedPicturesAreNotFetchedAgain() {
        TestApp app;
        // The 100 ms delay keeps the first request open long enough for the second view to ask for
        // the same address.
        app.server().on("GET", QStringLiteral("/storage/logo.png"), pngResponse(Qt::blue, 100));
        const QString address = addressOf(app, QStringLiteral("/storage/logo.png"));
        NetworkImageView first;
        NetworkImageView second;
        first.setSource(address);
        second.setSource(address); // joins the request on its way
        QTRY_COMPARE(first.state(), NetworkImageView::State::Loaded);
        QTRY_COMPARE(second.state(), NetworkImageView::State::Loaded);

        NetworkImageView third;
        third.setSource(address);
        // Compared without polling, since a cached picture has to be ready when setSource returns.
        // The single request below then covers all three views.
        QCOMPARE(third.state(), NetworkImageView::State::Loaded);
        QCOMPARE(third.image().pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(app.server().requests().size(), 1);
    }

    void aLateAnswerForAnEarlierAddressIsIgnored() {
        TestApp app;
        // The old picture is held back 300 ms and the new one is not, so the answers come in the
        // opposite order to the requests.
        app.server().on("GET", QStringLiteral("/storage/old.png"), pngResponse(Qt::red, 300));
        app.server().on("GET", QStringLiteral("/storage/new.png"), pngResponse(Qt::green));
        NetworkImageView view;
        view.setSource(addressOf(app, QStringLiteral("/storage/old.png")));
        view.setSource(addressOf(app, QStringLiteral("/storage/new.png")));
        QTRY_COMPARE(view.state(), NetworkImageView::State::Loaded);
        QTRY_COMPARE(app.server().requests().size(), 2);
        QVERIFY(app.allAnswered());
        // Checked last, because green would prove nothing while the red answer could still arrive.
        QCOMPARE(view.image().pixelColor(0, 0), QColor(Qt::green));
    }

    void localFilesAndResourcesLoadWithoutTheNetwork() {
        TestApp app;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("picked.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngBytes(Qt::yellow));
        // Closing writes out QFile's buffer, so the picture is whole on disk before the view reads
        // it.
        file.close();

        NetworkImageView view;
        view.setSource(path);
        QCOMPARE(view.state(), NetworkImageView::State::Loaded);
        QCOMPARE(view.image().pixelColor(0, 0), QColor(Qt::yellow));

        view.setSource(folder.filePath(QStringLiteral("absent.png")));
        QCOMPARE(view.state(), NetworkImageView::State::Failed);

        // Reading SVG takes an image format plug-in, so the resource case depends on one being
        // installed. The file cases above have been checked by then.
        if (!QImageReader::supportedImageFormats().contains("svg"))
            QSKIP("No SVG image format plug-in here");
        view.setSource(QStringLiteral(":/icons/user.svg"));
        QCOMPARE(view.state(), NetworkImageView::State::Loaded);
        QVERIFY(app.fence());
        QCOMPARE(app.server().requests().size(), 0);
    }

    void emptyAddressShowsThePlaceholder() {
        NetworkImageView view;
        QSignalSpy states(&view, &NetworkImageView::stateChanged);
        // Three spaces rather than an empty string: blank text has to count as no address. The
        // view starts out Empty, so no change of state is signalled.
        view.setSource(QStringLiteral("   "));
        QCOMPARE(view.state(), NetworkImageView::State::Empty);
        QCOMPARE(states.size(), 0);
    }

    void circularPictureIsClipped() {
        TestApp app;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("square.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngBytes(Qt::red, QSize(40, 40)));
        file.close();

        NetworkImageView view;
        view.setCircular(true);
        view.resize(40, 40);
        view.setSource(path);
        // grab() paints the view into a pixmap without the view being shown.
        const QImage shot = view.grab().toImage();
        // The middle is worked out from the shot's own size, which can exceed 40 pixels on a
        // high-density screen.
        const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
        // In a 40 pixel square the circle has radius 20 around (20, 20). The point (1, 1) lies
        // about 27 from that centre, so it falls outside and must not be red.
        const QColor corner = shot.pixelColor(1, 1);
        QCOMPARE(centre, QColor(Qt::red));
        QVERIFY(corner != QColor(Qt::red));
    }
};
KESTROVE_TEST(NetworkImageViewTest)

#include "network_image_view_test.moc"
