#pragma once

// A list page's delete as the user goes through it, checked the same way on every list whose row
// leaves at once: the row's Delete, the question, then the holder's outcome once the server (held
// back a moment) has answered; or the question cancelled.

#include "core/app_theme.h"
#include "support/fake_rest_server.h"
#include "support/list_rows.h"
#include "support/test_app.h"
#include "support/test_window.h"

#include <QAbstractButton>
#include <QTest>

namespace ListDeleteChecks {

inline QStringList shownIds(TestWindow &screen) {
    return ListRows::texts(screen.listView(), RecordListModelBase::IdRole);
}

// What the user meets deleting the row `id`: the question's `title` and `text` (and its button's
// `confirmText` where given), the row gone before the server's `reply` to DELETE `path` comes, then
// `message` in green or red and `rowsAfter` showing, with one DELETE sent.
struct Delete {
    QString path;
    QString id;
    QString title;
    QString text;
    QString confirmText;
    QStringList rowsAtOnce;
};

inline void confirmThenShowOutcome(TestApp &app, TestWindow &screen, const Delete &expected,
                                   const Json &reply, int status, const QStringList &rowsAfter,
                                   const QString &message, bool green) {
    ScriptedResponse answer = ScriptedResponse::json(reply, status);
    answer.delayMs = 150;
    app.server().on("DELETE", expected.path, answer);

    QVERIFY(ListRows::click(screen.listView(), expected.id, RecordRowDelegate::Part::Delete));
    QTRY_VERIFY(screen.find("dialogConfirm"));
    QCOMPARE(screen.textOf("dialogTitle"), expected.title);
    QCOMPARE(screen.textOf("dialogText"), expected.text);
    if (!expected.confirmText.isEmpty())
        QCOMPARE(screen.find<QAbstractButton>("dialogConfirm")->text(), expected.confirmText);
    QVERIFY(TestInput::click(screen.window(), "dialogConfirm"));
    // The row leaves at once, before the server answers.
    QTRY_COMPARE(shownIds(screen), expected.rowsAtOnce);
    QTRY_VERIFY(!screen.snackText().isEmpty());
    QCOMPARE(screen.snackText(), message);
    QCOMPARE(screen.snackColour(), green ? AppTheme::success : AppTheme::error);
    QCOMPARE(shownIds(screen), rowsAfter);
    QCOMPARE(app.server().requestsTo("DELETE", expected.path).size(), 1);
}

// The question for the row `id` cancelled: nothing sent, all `rows` rows still showing.
inline void cancelSendsNothing(TestApp &app, TestWindow &screen, const QString &id, int rows) {
    app.server().clearRequests();
    QVERIFY(ListRows::click(screen.listView(), id, RecordRowDelegate::Part::Delete));
    QTRY_VERIFY(screen.find("dialogCancel"));
    QVERIFY(TestInput::click(screen.window(), "dialogCancel"));
    QTRY_COMPARE(screen.openOverlays(), 0);
    QVERIFY(app.fence());
    QCOMPARE(app.server().requests().size(), 0);
    QCOMPARE(ListRows::count(screen.listView()), rows);
}

} // namespace ListDeleteChecks
