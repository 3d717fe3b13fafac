/*
 * Makes QObjects on demand, one per declared type, and deletes them in reverse order of
 * declaration. A lookup finds the type's entry, runs its factory if no instance is alive, and
 * takes the result as a child. Deleting clears the instances but keeps the entries, so a later
 * lookup can run the same factory again.
 */
#include "ui/provider_root.h"

#include <stdexcept>
#include <string>

ProviderRoot::ProviderRoot(QObject *parent)
    : QObject(parent) {}

// Left to QObject's own destructor, the holders would go as plain children, without regard to the
// order of declaration.
ProviderRoot::~ProviderRoot() {
    deleteHolders();
}

void ProviderRoot::addEntry(std::type_index type, std::function<QObject *()> factory) {
    if (indexOf(type) >= 0)
        throw std::logic_error(std::string("state holder declared twice: ") + type.name());
    m_entries.push_back(Entry{type, std::move(factory), {}, false});
}

int ProviderRoot::indexOf(std::type_index type) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].type == type)
            return int(i);
    }
    return -1;
}

QObject *ProviderRoot::holder(std::type_index type, bool create) {
    const int index = indexOf(type);
    if (index < 0) {
        if (!create)
            return nullptr;
        throw std::logic_error(std::string("no state holder declared for ") + type.name());
    }
    if (m_entries[index].instance || !create)
        return m_entries[index].instance;
    if (m_entries[index].creating)
        throw std::logic_error(std::string("state holder looks itself up while being made: ") +
                               type.name());
    // Set before the factory runs: if A's factory looks up B and B's looks up A, the second lookup
    // of A throws instead of recursing without end.
    m_entries[index].creating = true;
    QObject *made = nullptr;
    try {
        made = m_entries[index].factory();
    } catch (...) {
        // Otherwise the next lookup would be reported as a cycle instead of trying the factory
        // again.
        m_entries[index].creating = false;
        throw;
    }
    // The factory may have looked up other holders, which can grow nothing but instances.
    Entry &entry = m_entries[index];
    entry.creating = false;
    if (!made)
        throw std::logic_error(std::string("state holder factory made nothing: ") + type.name());
    made->setParent(this);
    // Stored before the signal, so a slot that looks this type up gets this instance.
    entry.instance = made;
    emit holderCreated(made);
    return made;
}

QList<QObject *> ProviderRoot::holders() const {
    QList<QObject *> made;
    for (const Entry &entry : m_entries) {
        if (entry.instance)
            made.append(entry.instance);
    }
    return made;
}

void ProviderRoot::deleteHolders() {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (QObject *instance = it->instance) {
            // Cleared before the delete, so a lookup without creation from the holder's destructor
            // gives null, not a half-destroyed object.
            it->instance = nullptr;
            delete instance;
        }
    }
}

void ProviderRoot::restart() {
    deleteHolders();
    emit restarted();
}
