#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <typeindex>
#include <typeinfo>
#include <vector>

// Owns the application's state holders. Each holder type is declared once, in a fixed order,
// with the factory that makes it; the holder is made the first time it is looked up and lives
// until the root restarts (or goes), when all of them are deleted, the last declared first.
class ProviderRoot : public QObject {
    Q_OBJECT
public:
    explicit ProviderRoot(QObject *parent = nullptr);
    ~ProviderRoot() override;

    template <class T> void registerHolder(std::function<T *()> factory) {
        static_assert(std::is_base_of_v<QObject, T>, "a state holder is a QObject");
        addEntry(typeid(T), [factory = std::move(factory)]() -> QObject * { return factory(); });
    }
    template <class T> void registerHolder() {
        registerHolder<T>([] { return new T(); });
    }

    // The holder of type T, made now when this is its first lookup. Throws std::logic_error when
    // T was never declared.
    template <class T> T &read() { return *static_cast<T *>(holder(typeid(T), true)); }
    // The holder of type T when it has been made, else null (makes nothing).
    template <class T> T *existing() const {
        return static_cast<T *>(const_cast<ProviderRoot *>(this)->holder(typeid(T), false));
    }
    template <class T> bool isRegistered() const { return indexOf(typeid(T)) >= 0; }

    int registeredCount() const { return int(m_entries.size()); }
    // The holders made so far, in the order of declaration.
    QList<QObject *> holders() const;

    // Deletes every holder at once (so call it after a holder's own call has returned, never from
    // inside one of its signals); the next lookups make them anew. Emits restarted() afterwards.
    void restart();

signals:
    void holderCreated(QObject *holder);
    void restarted();

private:
    struct Entry {
        std::type_index type;
        std::function<QObject *()> factory;
        QPointer<QObject> instance;
        bool creating = false;
    };

    void addEntry(std::type_index type, std::function<QObject *()> factory);
    int indexOf(std::type_index type) const;
    QObject *holder(std::type_index type, bool create);
    void deleteHolders();

    std::vector<Entry> m_entries;
};
