/*
 * Joins a record's searchable texts into two strings, one folded and one as given, so that a
 * search is at most two substring lookups. Texts are folded as they are added; a query is folded
 * once with fold(), and holds() then takes both its forms. Folding replaces units one for one and
 * keeps the length, so it can run in place.
 */
#include "ui/search_key.h"

namespace {

constexpr QChar kSeparator(u'\0');

// Folds `size` UTF-16 units in place, a surrogate pair as one character; whether one changed.
bool foldInPlace(QChar *text, qsizetype size) {
    bool changed = false;
    for (qsizetype at = 0; at < size; ++at) {
        if (text[at].isHighSurrogate() && at + 1 < size && text[at + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(text[at], text[at + 1]);
            const char32_t folded = QChar::toCaseFolded(code);
            if (folded != code) {
                // The folded code is split anew into two units: U+10400 (D801 DC00) becomes
                // U+10428 (D801 DC28).
                text[at] = QChar(QChar::highSurrogate(folded));
                text[at + 1] = QChar(QChar::lowSurrogate(folded));
                changed = true;
            }
            ++at;
            continue;
        }
        const char16_t code = text[at].unicode();
        const char16_t folded = char16_t(QChar::toCaseFolded(char32_t(code)));
        if (folded != code) {
            text[at] = QChar(folded);
            changed = true;
        }
    }
    return changed;
}

bool needsFolding(const QString &text) {
    const qsizetype size = text.size();
    const QChar *units = text.constData();
    for (qsizetype at = 0; at < size; ++at) {
        if (units[at].isHighSurrogate() && at + 1 < size && units[at + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(units[at], units[at + 1]);
            if (QChar::toCaseFolded(code) != code)
                return true;
            ++at;
        } else if (QChar::toCaseFolded(char32_t(units[at].unicode())) != units[at].unicode()) {
            return true;
        }
    }
    return false;
}

} // namespace

void SearchKey::addAnyCase(const QString &text) {
    // A flag, since an empty first text leaves m_anyCase empty: "" then "Ann" must give NUL and
    // "ann".
    if (m_anyCaseAdded) {
        m_anyCase.append(kSeparator);
    } else {
        m_anyCaseAdded = true;
        // Room for a name and an e-mail address or so at once.
        m_anyCase.reserve(qMax<qsizetype>(64, 2 * text.size()));
    }
    // Taken after the separator, so only the new text is folded.
    const qsizetype at = m_anyCase.size();
    m_anyCase.append(text);
    foldInPlace(m_anyCase.data() + at, text.size());
}

void SearchKey::addExact(const QString &text) {
    if (!m_exactAdded) {
        m_exactAdded = true;
        m_exact = text;
        return;
    }
    m_exact.append(kSeparator);
    m_exact.append(text);
}

bool SearchKey::holds(const QString &query, const QString &folded) const {
    // Such a query could match the end of one text and the start of the next.
    if (query.contains(kSeparator))
        return false;
    return m_anyCase.contains(folded) || m_exact.contains(query);
}

QString SearchKey::fold(const QString &text) {
    if (!needsFolding(text))
        return text;
    QString folded = text;
    // data() detaches the copy, so the caller's text keeps its case.
    foldInPlace(folded.data(), folded.size());
    return folded;
}
