#pragma once

#include "records/api/storage_service.h"
#include "support/test_app.h"

#include <optional>

// The stored session a start begins with, as the program takes it: the token read at start, or
// the one a keyring brings after the first page was shown (a busy machine may answer that late),
// which the program then adopts.
inline std::optional<QString> startedSession(StorageService &storage) {
    runTask(storage.init());
    if (storage.tokenPending())
        runTask(storage.adoptPendingToken());
    return storage.getTokenSync();
}
