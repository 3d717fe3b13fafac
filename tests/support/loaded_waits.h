#pragma once

// How long a test waits for the condition it needs. On a busy machine (a build beside the tests,
// every area at once) what takes milliseconds alone can take seconds, so a wait gives up only after
// `TestWait::loadedMs`. Every test file gets this header first (tests/CMakeLists.txt includes it
// on the command line), so that QTRY_VERIFY, QTRY_VERIFY2 and QTRY_COMPARE without a timeout wait
// that long too, instead of Qt's five seconds.

#include <QCoreApplication>
#include <QTest>
#include <memory>

namespace TestWait {

inline constexpr int loadedMs = 20000;

// True once `condition` holds, false when it still does not after `timeoutMs`; events are
// processed meanwhile.
template <class Condition> [[nodiscard]] bool until(Condition condition, int timeoutMs = loadedMs) {
    return QTest::qWaitFor(std::move(condition), timeoutMs);
}

// True once every call queued before now (a queued signal, a zero-delay timer) has run: the fence
// before a check that a key or a click changed nothing where no request is involved (with a
// request, `TestApp::fence`).
[[nodiscard]] inline bool queuedCallsRan() {
    auto ran = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [ran] { *ran = true; }, Qt::QueuedConnection);
    return until([ran] { return *ran; });
}

} // namespace TestWait

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), TestWait::loadedMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression)                                                      \
    QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), TestWait::loadedMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), expected, TestWait::loadedMs)
