/*
 * Lists the names on the session bus, first the running ones and then those it can start, and
 * looks for a known keyring among them. begin() runs ask() on a worker thread and parks the
 * pending answer in a static slot, which take() empties; LazyCredentialStore calls ask() itself
 * when the slot was empty. The slot has no lock, while ask() touches no shared state and so may
 * run on either thread.
 */
#include "plugins/keyring_probe.h"

#include "plugins/lazy_credential_store.h"

#include <dbus/dbus.h>

#include <cstring>
#include <future>
#include <memory>
#include <thread>

namespace KeyringProbe {

namespace {

// The names of the keyrings that the keychain library speaks to: KWallet, and the Secret Service
// of GNOME and others.
constexpr const char *keyrings[] = {"org.kde.kwalletd6", "org.kde.kwalletd5", "org.kde.kwalletd",
                                    "org.freedesktop.secrets", "org.gnome.keyring"};
// Limits each call, not the whole question: two slow calls can take about two seconds.
constexpr int kBusAnswerMs = 1000;

struct Question {
    std::thread thread;
    std::future<bool> answer;

    // Destroying a std::thread that is still joinable would terminate the program.
    ~Question() {
        if (thread.joinable())
            thread.join();
    }
};

std::unique_ptr<Question> &question() {
    static std::unique_ptr<Question> asked;
    return asked;
}

// Whether the reply's array of names holds a keyring.
bool namesAKeyring(DBusMessage *reply) {
    DBusMessageIter arguments;
    if (!dbus_message_iter_init(reply, &arguments) ||
        dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_ARRAY)
        return false;
    DBusMessageIter names;
    dbus_message_iter_recurse(&arguments, &names);
    // Past the last element the type is no longer a string, which ends the loop; an empty array
    // gives false.
    while (dbus_message_iter_get_arg_type(&names) == DBUS_TYPE_STRING) {
        const char *name = nullptr;
        dbus_message_iter_get_basic(&names, &name);
        for (const char *keyring : keyrings) {
            if (name && std::strcmp(name, keyring) == 0)
                return true;
        }
        dbus_message_iter_next(&names);
    }
    return false;
}

} // namespace

bool ask() {
    DBusError error;
    dbus_error_init(&error);
    // Private, so that closing it below cannot cut off other users of a shared connection.
    DBusConnection *bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    dbus_error_free(&error);
    if (!bus)
        return false;
    // The library ends the whole program when a bus connection drops, unless told not to.
    dbus_connection_set_exit_on_disconnect(bus, false);
    bool mayAnswer = false;
    for (const char *method : {"ListNames", "ListActivatableNames"}) {
        DBusMessage *call = dbus_message_new_method_call(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method);
        if (!call) {
            mayAnswer = true;
            break;
        }
        dbus_error_init(&error);
        DBusMessage *reply =
            dbus_connection_send_with_reply_and_block(bus, call, kBusAnswerMs, &error);
        dbus_message_unref(call);
        dbus_error_free(&error);
        // A bus that cannot tell leaves the answer to the keychain library.
        if (!reply) {
            mayAnswer = true;
            break;
        }
        const bool named = namesAKeyring(reply);
        dbus_message_unref(reply);
        if (named) {
            mayAnswer = true;
            break;
        }
    }
    // A private connection must be closed before its last reference is dropped.
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return mayAnswer;
}

void begin() {
    if (question() || !LazyCredentialStore::sessionBusMayExist())
        return;
    auto asked = std::make_unique<Question>();
    std::packaged_task<bool()> task(&ask);
    // The future has to be fetched before the task is moved into the thread.
    asked->answer = task.get_future();
    asked->thread = std::thread(std::move(task));
    question() = std::move(asked);
}

std::optional<bool> take() {
    std::unique_ptr<Question> asked = std::move(question());
    if (!asked)
        return std::nullopt;
    // Blocks until ask() has returned; the thread is joined afterwards, as `asked` goes out of
    // scope.
    return asked->answer.get();
}

} // namespace KeyringProbe
