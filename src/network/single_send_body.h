#pragma once

#include <QByteArray>
#include <QIODevice>

// The body of a write, readable once from start to end. Qt's HTTP/1 connection sends a request
// again when the connection closes before any answer; it can only do so by rewinding the body,
// which this device refuses, so the write fails instead of reaching the server twice. The request
// must carry its Content-Length and DoNotBufferUploadDataAttribute, else Qt copies the body into
// a buffer of its own that it can rewind.
class SingleSendBody : public QIODevice {
    Q_OBJECT
public:
    explicit SingleSendBody(QByteArray data, QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QByteArray m_data;
    qint64 m_position = 0;
};
