#pragma once

#include "providers/write_outcome.h"

#include <QDebug>
#include <QLatin1String>
#include <QLoggingCategory>

// The debug lines of a holder's writes through its store (a store's `settle` rule): a write not
// done writes its label and its description in the holder's category. An add always writes its
// line; an update or a delete only when it has a description (one that sent nothing has none).
struct WriteLog {
    const QLoggingCategory &(*category)();
    const char *add;
    const char *update;
    const char *remove;

    void operator()(RecordWrite write, const WriteOutcome &outcome) const {
        if (outcome.ok || (write != RecordWrite::Add && outcome.description.isEmpty()))
            return;
        const char *label = write == RecordWrite::Add      ? add
                            : write == RecordWrite::Update ? update
                                                           : remove;
        qCDebug(category).noquote().nospace() << QLatin1String(label) + outcome.description;
    }
};
