/*
 * Keeps the groups in a map sorted by name, made on first use because contribute runs during
 * static initialisation; a repeated name keeps its first group.
 */
#include "write_outcomes/write_table.h"

#include <map>
#include <string>

namespace WriteTable {
namespace {
std::map<std::string, Group> &groups() {
    static std::map<std::string, Group> held;
    return held;
}
} // namespace

int contribute(const char *name, Group group) {
    groups().emplace(name, group);
    return int(groups().size());
}

QList<Write> all() {
    QList<Write> rows;
    for (const auto &[name, group] : groups())
        rows.append(group());
    return rows;
}

} // namespace WriteTable
