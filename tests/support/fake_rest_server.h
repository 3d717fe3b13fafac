#pragma once

#include "core/utils/json.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

// One part of a multipart body as the server received it.
struct MultipartPart {
    QString name;
    QString fileName; // empty for a text field
    QByteArray contentType;
    QByteArray data;
    QString text() const { return QString::fromUtf8(data); }
};

// A request as it went over the wire.
struct RecordedRequest {
    QByteArray method;
    QString path;     // without the "/api/v1" prefix when it had one
    QString fullPath; // as sent
    QString rawQuery; // percent-encoded, as sent
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
    QByteArray body;
    QList<MultipartPart> parts;

    bool hasHeader(const QByteArray &name) const;
    QByteArray header(const QByteArray &name) const;
    Json json() const; // the body decoded; null when it is not JSON
    const MultipartPart *part(const QString &name) const;
};

// What the server answers to one request.
struct ScriptedResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    int delayMs = 0;             // before anything is sent
    int bodyDelayMs = 0;         // between the headers and the body
    bool dropConnection = false; // close the connection without an answer
    // When above 0: after the head, body chunks of this many bytes keep coming, one every
    // endlessIntervalMs, until the client closes the connection (no Content-Length is sent).
    int endlessChunkBytes = 0;
    int endlessIntervalMs = 1;
    // When above 1: the body goes in this many pieces, one every pieceIntervalMs.
    int bodyPieces = 1;
    int pieceIntervalMs = 5;
    // When not negative: the connection closes once this many bytes of the body have gone, the
    // Content-Length still announcing the whole body.
    qsizetype closeAfterBytes = -1;
    // No Content-Length: the body ends when the connection closes.
    bool lengthUnannounced = false;
    QList<QPair<QByteArray, QByteArray>> extraHeaders;

    static ScriptedResponse json(const Json &body, int status = 200);
};
// Declared once here: areas put answers in their tables of cases.
Q_DECLARE_METATYPE(ScriptedResponse)

// An HTTP server on 127.0.0.1 that records every request and answers from a script. A method and
// path may be scripted with several answers, given out in order (the last one repeats). Anything
// unscripted gets 404.
class FakeRestServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit FakeRestServer(QObject *parent = nullptr);

    QUrl baseUrl() const;    // http://127.0.0.1:port
    QString apiBase() const; // baseUrl followed by /api/v1

    void on(const QByteArray &method, const QString &path, const ScriptedResponse &response);
    void onJson(const QByteArray &method, const QString &path, const Json &body, int status = 200);
    // Drop what that method and path were scripted with and script this instead.
    void replace(const QByteArray &method, const QString &path, const ScriptedResponse &response);
    void replaceJson(const QByteArray &method, const QString &path, const Json &body,
                     int status = 200);
    void clearScript();

    const QList<RecordedRequest> &requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QByteArray &method, const QString &path) const;
    RecordedRequest lastRequest() const;
    void clearRequests() { m_requests.clear(); }
    // A path the server answers with an empty object without recording it (see TestApp::fence).
    static QString fencePath() { return QStringLiteral("/test-fence"); }
    // Requests received whose answer's body has not started (nor the connection been dropped):
    // a delayed answer is pending until its delay is over. clearRequests keeps this.
    int pendingAnswers() const { return m_received - m_answersSent; }
    // Requests received since the start (clearRequests keeps this too).
    int receivedCount() const { return m_received; }
    // Endless answers still being sent, that is, whose client has not closed the connection.
    int openEndlessAnswers() const;

signals:
    void requestReceived();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    ScriptedResponse responseFor(const QByteArray &method, const QString &path);
    void respond(QTcpSocket *socket, const ScriptedResponse &response, bool counted = true);

    quint16 m_port = 0;
    QHash<QString, QList<ScriptedResponse>> m_script;
    QList<RecordedRequest> m_requests;
    int m_received = 0;
    int m_answersSent = 0;
    QList<QPointer<QTcpSocket>> m_endless;
};
