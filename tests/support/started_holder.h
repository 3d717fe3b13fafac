#pragma once

// A holder made against the scripted server, as the root makes it, once the loads its creation
// started have ended (`changes`: how many changes they bring at least). A single scripted answer
// repeats, so the script and the recorded requests are empty again afterwards: each test scripts
// what follows.

#include "support/test_app.h"
#include "ui/change_notifier.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

template <class Holder> std::unique_ptr<Holder> startedHolder(TestApp &app, int changes) {
    auto holder = std::make_unique<Holder>();
    QSignalSpy loaded(holder.get(), &ChangeNotifier::changed);
    static_cast<void>(TestWait::until([&loaded, changes] { return loaded.size() >= changes; }));
    app.server().clearRequests();
    app.server().clearScript();
    return holder;
}
