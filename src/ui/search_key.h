#pragma once

#include <QString>

// What a search compares of one record, made once when the rows change so that a keystroke makes
// no text: the texts compared regardless of case, each folded as Qt::CaseInsensitive compares
// (character by character) and kept joined, and the texts compared as they are. A query never
// spans two texts.
class SearchKey {
public:
    // A text compared regardless of case.
    void addAnyCase(const QString &text);
    // A text compared as it is.
    void addExact(const QString &text);

    // Whether one of the texts holds `query`; `folded` is fold(query). A query holding the NUL
    // character that separates the texts (which no one types) answers nothing.
    bool holds(const QString &query, const QString &folded) const;

    // `text` with each character case-folded; the same text (shared) when nothing changes.
    static QString fold(const QString &text);

private:
    QString m_anyCase; // folded, separated by NUL
    QString m_exact;   // separated by NUL
    bool m_anyCaseAdded = false;
    bool m_exactAdded = false;
};
