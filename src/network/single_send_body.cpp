#include "network/single_send_body.h"

#include <algorithm>
#include <cstring>

SingleSendBody::SingleSendBody(QByteArray data, QObject *parent)
    : QIODevice(parent)
    , m_data(std::move(data)) {
    open(QIODevice::ReadOnly);
}

qint64 SingleSendBody::bytesAvailable() const {
    return m_data.size() - m_position + QIODevice::bytesAvailable();
}

bool SingleSendBody::atEnd() const {
    return m_position >= m_data.size() && QIODevice::atEnd();
}

qint64 SingleSendBody::readData(char *data, qint64 maxSize) {
    const qint64 count = std::min(maxSize, qint64(m_data.size()) - m_position);
    if (count <= 0)
        return m_position >= m_data.size() ? -1 : 0;
    std::memcpy(data, m_data.constData() + m_position, size_t(count));
    m_position += count;
    return count;
}

qint64 SingleSendBody::writeData(const char *, qint64) {
    return -1;
}
