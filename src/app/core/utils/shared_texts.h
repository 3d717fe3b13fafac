#pragma once

#include <QSet>
#include <QString>

// The texts of a list's records kept once each. Thousands of records repeat the same few texts (a
// brand, a status, a date, an owner's name, a branch); read one by one, each record would hold a
// copy of its own. While a `Scope` is open on a thread, the JSON readers on that thread hand out
// the text this pool already holds when an equal one was read before, so that every record shares
// it (texts are implicitly shared values: a record that changes one gets its own copy).
class SharedTexts {
public:
    // Texts longer than this are rarely repeated: they are kept as read.
    static constexpr qsizetype kLongestShared = 64;

    // The readers of this thread share texts through `texts` until the scope ends; a scope opened
    // inside another one takes its place until it ends.
    class Scope {
    public:
        explicit Scope(SharedTexts &texts);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        SharedTexts *m_outer;
    };

    // The pool of the scope open on this thread; none outside a scope.
    static SharedTexts *current();

    // `text` as the pool holds it: the first equal text it was given.
    QString share(const QString &text);
    qsizetype size() const { return m_texts.size(); }

private:
    QSet<QString> m_texts;
};
