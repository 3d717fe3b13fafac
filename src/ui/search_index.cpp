#include "ui/search_index.h"

#include <algorithm>

namespace {

constexpr QChar kSearchSeparator(u'\0');

// The folded character; ASCII without a table.
char32_t folded(char32_t code) {
    if (code < 0x80)
        return code >= u'A' && code <= u'Z' ? code + 32 : code;
    return QChar::toCaseFolded(code);
}

// Folds `size` UTF-16 units in place, a surrogate pair as one character.
void foldInPlace(QChar *text, qsizetype size) {
    for (qsizetype at = 0; at < size; ++at) {
        if (text[at].isHighSurrogate() && at + 1 < size && text[at + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(text[at], text[at + 1]);
            const char32_t to = folded(code);
            if (to != code) {
                text[at] = QChar(QChar::highSurrogate(to));
                text[at + 1] = QChar(QChar::lowSurrogate(to));
            }
            ++at;
            continue;
        }
        const char16_t code = text[at].unicode();
        const char16_t to = char16_t(folded(code));
        if (to != code)
            text[at] = QChar(to);
    }
}

bool needsFolding(const QString &text) {
    const qsizetype size = text.size();
    const QChar *units = text.constData();
    for (qsizetype at = 0; at < size; ++at) {
        if (units[at].isHighSurrogate() && at + 1 < size && units[at + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(units[at], units[at + 1]);
            if (folded(code) != code)
                return true;
            ++at;
        } else if (folded(units[at].unicode()) != units[at].unicode()) {
            return true;
        }
    }
    return false;
}

// Makes room for `more` characters at the end of `text`, doubling its capacity when it must grow
// (a reserved string would otherwise grow only by what is asked, copying itself each time).
void makeRoom(QString &text, qsizetype more) {
    if (text.capacity() - text.size() < more)
        text.reserve(qMax(2 * text.capacity(), text.size() + more));
}

} // namespace

void SearchKey::addAnyCase(std::initializer_list<QStringView> pieces, bool trimmed) {
    QString &buffer = m_index.m_anyCase;
    qsizetype length = 2; // a separator before, the record's end after
    for (const QStringView piece : pieces)
        length += piece.size();
    makeRoom(buffer, length);
    if (m_anyCaseAdded)
        buffer.append(kSearchSeparator);
    m_anyCaseAdded = true;
    qsizetype at = buffer.size();
    for (const QStringView piece : pieces)
        buffer.append(piece);
    if (trimmed) {
        // As QString::trimmed: white space off both ends.
        qsizetype end = buffer.size();
        while (end > at && buffer.at(end - 1).isSpace())
            --end;
        buffer.truncate(end);
        qsizetype start = at;
        while (start < end && buffer.at(start).isSpace())
            ++start;
        buffer.remove(at, start - at);
    }
    foldInPlace(buffer.data() + at, buffer.size() - at);
}

void SearchKey::addExact(const QString &text) {
    makeRoom(m_index.m_exact, text.size() + 2);
    if (m_exactAdded)
        m_index.m_exact.append(kSearchSeparator);
    m_exactAdded = true;
    m_index.m_exact.append(text);
}

void SearchIndex::finishRecord() {
    // A NUL after each record, so that no query runs on into the next one.
    makeRoom(m_anyCase, 1);
    m_anyCase.append(kSearchSeparator);
    m_anyCaseEnds.append(m_anyCase.size());
    makeRoom(m_exact, 1);
    m_exact.append(kSearchSeparator);
    m_exactEnds.append(m_exact.size());
}

void SearchIndex::clear() {
    *this = SearchIndex();
}

void SearchIndex::reserve(qsizetype records) {
    // Room for a name and an e-mail address or so, and a telephone number, per record.
    m_anyCase.reserve(records * 48);
    m_anyCaseEnds.reserve(records);
    m_exact.reserve(records * 12);
    m_exactEnds.reserve(records);
}

void SearchIndex::search(const QString &query) {
    if (query == m_query && m_found.size() == size())
        return;
    m_query = query;
    m_found = QBitArray(size());
    if (query.contains(kSearchSeparator))
        return;
    mark(m_anyCase, m_anyCaseEnds, fold(query));
    mark(m_exact, m_exactEnds, query);
}

void SearchIndex::mark(const QString &texts, const QList<qsizetype> &ends, const QString &needle) {
    qsizetype from = 0;
    while (true) {
        const qsizetype at = texts.indexOf(needle, from);
        if (at < 0)
            return;
        // The record whose texts hold the place; the search goes on after them.
        const auto end = std::upper_bound(ends.cbegin(), ends.cend(), at);
        if (end == ends.cend())
            return;
        m_found.setBit(end - ends.cbegin());
        from = *end;
    }
}

QString SearchIndex::fold(const QString &text) {
    if (!needsFolding(text))
        return text;
    QString folded = text;
    foldInPlace(folded.data(), folded.size());
    return folded;
}

namespace {

// Puts `added` (one record's texts, its end included) in before record `at`.
void spliceTexts(QString &texts, QList<qsizetype> &ends, qsizetype at, const QString &added) {
    const qsizetype start = at == 0 ? 0 : ends.at(at - 1);
    texts.insert(start, added);
    for (qsizetype record = at; record < ends.size(); ++record)
        ends[record] += added.size();
    ends.insert(at, start + added.size());
}

// Takes out the texts of `count` records from `at`.
void cutTexts(QString &texts, QList<qsizetype> &ends, qsizetype at, qsizetype count) {
    const qsizetype start = at == 0 ? 0 : ends.at(at - 1);
    const qsizetype length = ends.at(at + count - 1) - start;
    texts.remove(start, length);
    ends.remove(at, count);
    for (qsizetype record = at; record < ends.size(); ++record)
        ends[record] -= length;
}

} // namespace

void SearchIndex::splice(qsizetype at, SearchIndex &one) {
    Q_ASSERT(at >= 0 && at <= size() && one.size() == 1);
    // The last search's answer stays good: the new record is asked the same query.
    const bool answered = m_found.size() == size();
    if (at == size()) {
        // Appended (the rest of a paged answer, record by record): the texts grow in place and the
        // answer by one, so that a run of records costs as much as adding them.
        makeRoom(m_anyCase, one.m_anyCase.size());
        m_anyCase.append(one.m_anyCase);
        m_anyCaseEnds.append(m_anyCase.size());
        makeRoom(m_exact, one.m_exact.size());
        m_exact.append(one.m_exact);
        m_exactEnds.append(m_exact.size());
        if (!answered)
            return;
        one.search(m_query);
        m_found.resize(size());
        m_found.setBit(at, one.holds(0));
        return;
    }
    spliceTexts(m_anyCase, m_anyCaseEnds, at, one.m_anyCase);
    spliceTexts(m_exact, m_exactEnds, at, one.m_exact);
    if (!answered)
        return;
    one.search(m_query);
    QBitArray found(size());
    for (qsizetype record = 0; record < at; ++record)
        found.setBit(record, m_found.testBit(record));
    found.setBit(at, one.holds(0));
    for (qsizetype record = at + 1; record < size(); ++record)
        found.setBit(record, m_found.testBit(record - 1));
    m_found = std::move(found);
}

void SearchIndex::remove(qsizetype record, qsizetype count) {
    Q_ASSERT(record >= 0 && count >= 0 && record + count <= size());
    if (count <= 0)
        return;
    const bool answered = m_found.size() == size();
    cutTexts(m_anyCase, m_anyCaseEnds, record, count);
    cutTexts(m_exact, m_exactEnds, record, count);
    if (!answered)
        return;
    QBitArray found(size());
    for (qsizetype at = 0; at < size(); ++at)
        found.setBit(at, m_found.testBit(at < record ? at : at + count));
    m_found = std::move(found);
}
