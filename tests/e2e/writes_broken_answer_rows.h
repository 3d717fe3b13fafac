#pragma once
// The program's creates and updates as the e2e walk of broken answers sends them to the
// development backend: each made by its holder with the body its form sends, a text of the case's
// own (`tag`) in the value its list shows, so that the backend's records of each case are counted
// apart.

#include "records/store/write_outcome.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace BrokenAnswerRows {

// One write ready to be sent: its holder made and its list loaded.
struct Started {
    // Where the write goes, under the API base.
    QString path;
    // One press of Save: the holder's write run to its end.
    std::function<WriteOutcome()> press;
    // How many records the backend lists holding the case's tag.
    std::function<int()> stored;
    // Why the write could not be made ready; empty when it is.
    QString failure;
};

struct Row {
    const char *name;
    QByteArray method;
    // An update of a record the backend holds: sent again on the retry.
    bool update;
    // The start of the case's tag.
    const char *tag;
    std::function<Started(const QString &tag)> start;
    // A create nothing can look for: the user is told to look for it, and the next save asks
    // before anything goes out again.
    bool asksFirst = false;
};

QList<Row> all();

} // namespace BrokenAnswerRows
