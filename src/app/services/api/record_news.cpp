/*
 * Passes news of changed records through one process-wide signal; each follower's connection drops
 * kinds it did not name and news it told itself.
 */
#include "services/api/record_news.h"

#include <QList>

RecordNews &RecordNews::instance() {
    static RecordNews news;
    return news;
}

void RecordNews::tell(Records records, const QObject *teller) {
    emit instance().changed(records, teller);
}

void RecordNews::follow(QObject *holder, std::initializer_list<Records> kinds,
                        std::function<void()> reread) {
    // Copied because the lambda outlives the initializer list's array.
    const QList<Records> followed(kinds);
    connect(&instance(), &RecordNews::changed, holder,
            [holder, followed, reread = std::move(reread)](Records kind, const QObject *teller) {
                if (teller != holder && followed.contains(kind))
                    reread();
            });
}
