#pragma once
// The table of every create and update of the program, run by every_write_test.cpp against a
// server that stores what it is sent and then leaves the outcome unknown. Each area's writes are
// a group of rows in a file of their own, added with `WriteTable::contribute`.

#include "support/test_app.h"
#include "support/test_json.h"

#include "records/store/write_outcome.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace WriteTable {

// What one press of Save left: whether it saved, what the user was told and whether the form is
// still there with what was typed.
struct Attempt {
    bool saved = false;
    QString said;
    bool formKept = true;
};
// One press of Save (or the call a form makes), run to its end.
using Press = std::function<Attempt()>;

// One write of the program: where it goes, the list its record shows in once stored, and how it
// is started (its holder or screen made, its list loaded).
struct Write {
    const char *name;
    QByteArray method;
    QString path;
    QString listPath;
    // The list before the write, and the record the server lists once it stored the write.
    Json before;
    Json stored;
    // An update of a held record: sent again on the retry (it makes no second record).
    bool update = false;
    std::function<Press(TestApp &app)> start;
    // How the list path answers with these records, where it is not `listOf` them (a settings
    // section's object, a payment history, a list inside a bundle of lists, the product
    // metadata's catalogues).
    std::function<Json(const Json &records)> listed = {};
    // A create that nothing can look for: the user is told to look for it first (`checkText`),
    // the next save asks and sends nothing (`askText`), and only the one after goes out.
    bool asksFirst = false;
    // What else holds once the row ran (the values sent, say): empty, or what was wrong.
    std::function<QString(TestApp &app)> checked = {};
    // What is read again at once when the outcome is unknown, where not the list path: the list
    // that shows the record's effect (an invoice's payment state), or nothing where the user
    // looks at the form they typed in, which keeps its values and whose next save sends them
    // again or looks for the entry first (a settings section, a catalogue entry).
    std::optional<QString> readAgain = std::nullopt;
};

// A write whose user stays where they started (a form that keeps its values, a list row that
// still offers what it did): nothing is read again at once, the next save sends again or looks
// first.
inline Write keptInForm(Write write) {
    write.readAgain = QString();
    return write;
}

inline Json listOf(const Json &records) {
    Json answer = Json::object();
    answer["status"] = true;
    answer["data"] = records;
    return answer;
}

// What the write's list path answers while it holds `records`.
inline Json listAnswer(const Write &write, const Json &records) {
    return write.listed ? write.listed(records) : listOf(records);
}

// A holder's write, the holder made and its list loaded first, as a list page does.
template <class Holder>
std::function<Press(TestApp &)> held(std::function<QCoro::Task<>(Holder &)> load,
                                     std::function<QCoro::Task<WriteOutcome>(Holder &)> write,
                                     std::function<bool(Holder &)> loaded = {}) {
    return [load, write, loaded](TestApp &) -> Press {
        auto holder = std::make_shared<Holder>();
        runTask(load(*holder));
        // A holder that loads on its own as well: every load ended.
        if (loaded && !TestWait::until([&] { return loaded(*holder); }))
            return [] { return Attempt{false, QStringLiteral("<the list did not load>"), false}; };
        return [holder, write] {
            const WriteOutcome outcome = runTask(write(*holder));
            return Attempt{outcome.ok, outcome.message, true};
        };
    };
}

inline QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// A list of rows, contributed once (at start-up) under a name; the table runs the groups in the
// order of their names, so that a row's index is the same in every run.
using Group = QList<Write> (*)();
int contribute(const char *name, Group group);
QList<Write> all();

} // namespace WriteTable
