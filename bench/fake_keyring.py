#!/usr/bin/python3
"""A keyring on the session bus for the start-up benchmark and the tests, keeping entries in memory.
It answers both interfaces that Debian's qtkeychain speaks, over one store: KWallet's
(org.kde.kwalletd5), which qtkeychain uses when no libsecret is installed, and the Secret Service
(org.freedesktop.secrets, plain sessions only), which it uses through libsecret when that is
installed (gnome-keyring brings it). So the program meets the same keyring on a bare machine, on
GNOME and on KDE. Prints "ready" once both names are owned; ends when its standard input closes or
on SIGTERM.

Options, for the tests: --activated (started by the bus on demand: it then ends with the bus, not
with its standard input), --entry FOLDER KEY VALUE (an entry held from the start),
--answer-after SECONDS (opening the wallet and each Secret Service search answer that late, as a
locked keyring does once its unlock prompt is answered), --refuse-deletes (every removal fails),
--locked (the keyring starts locked).

Locked, the keyring behaves as gnome-keyring does with nobody to answer its unlock prompt: a search
lists the entries as locked, an unlock prompt is dismissed, nothing locked is given out, changed or
removed; KWallet's open is refused. org.freedesktop.Secret.Service.Lock locks it, and gnome-keyring's
own org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface.UnlockWithMasterPassword (any
password) unlocks it, so that a test locks and unlocks the fake and the real daemon alike."""
import argparse
import itertools
import signal
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

KWALLET_SERVICE = "org.kde.kwalletd5"
KWALLET_PATH = "/modules/kwalletd5"
KWALLET = "org.kde.KWallet"
WALLET = "kdewallet"
PASSWORD_TYPE = 1
UNKNOWN_TYPE = 0

SECRETS_SERVICE = "org.freedesktop.secrets"
SECRETS_PATH = "/org/freedesktop/secrets"
SERVICE = "org.freedesktop.Secret.Service"
COLLECTION = "org.freedesktop.Secret.Collection"
ITEM = "org.freedesktop.Secret.Item"
PROMPT = "org.freedesktop.Secret.Prompt"
PROPERTIES = "org.freedesktop.DBus.Properties"
GNOME_INTERNAL = "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"
COLLECTION_PATH = SECRETS_PATH + "/collection/login"
DEFAULT_ALIAS_PATH = SECRETS_PATH + "/aliases/default"
SESSION_PATH = SECRETS_PATH + "/session/plain"
PROMPT_PATH = SECRETS_PATH + "/prompt/unlock"
NO_PROMPT = dbus.ObjectPath("/")


class Store:
    """The entries both interfaces show: item number -> attributes and secret."""

    def __init__(self, options):
        self.items = {}
        self.numbers = itertools.count(1)
        self.locked = options.locked
        self.answer_after_ms = int(options.answer_after * 1000)
        self.refuse_deletes = options.refuse_deletes
        for folder, key, value in options.entry:
            self.put(folder, key, value)

    @staticmethod
    def attributes(folder, key):
        return {"user": key, "server": folder, "type": "plaintext",
                "xdg:schema": "org.qt.keychain"}

    def find(self, wanted):
        return [number for number, item in self.items.items()
                if all(item["attributes"].get(name) == value for name, value in wanted.items())]

    def put(self, folder, key, value):
        self.create(self.attributes(folder, key), value, replace=True)

    def create(self, attributes, value, replace):
        matching = self.find({name: attributes[name] for name in ("user", "server")
                              if name in attributes}) if replace else []
        number = matching[0] if matching else next(self.numbers)
        self.items[number] = {"attributes": dict(attributes), "secret": value}
        return number

    def entry(self, folder, key):
        found = self.find({"server": folder, "user": key})
        return self.items[found[0]] if found else None

    def remove(self, folder, key):
        for number in self.find({"server": folder, "user": key}):
            del self.items[number]


def later(store, answer):
    if store.answer_after_ms <= 0:
        answer()
        return
    GLib.timeout_add(store.answer_after_ms, lambda: (answer(), False)[1])


class Wallet(dbus.service.Object):
    def __init__(self, bus, store):
        super().__init__(bus, KWALLET_PATH)
        self.store = store

    @dbus.service.method(KWALLET, in_signature="", out_signature="b")
    def isEnabled(self):
        return True

    @dbus.service.method(KWALLET, in_signature="", out_signature="s")
    def networkWallet(self):
        return WALLET

    @dbus.service.method(KWALLET, in_signature="", out_signature="s")
    def localWallet(self):
        return WALLET

    @dbus.service.method(KWALLET, in_signature="sxs", out_signature="i",
                         async_callbacks=("reply", "error"))
    def open(self, wallet, window_id, app_id, reply, error):
        # A locked wallet whose unlock prompt nobody answers is refused.
        later(self.store, lambda: reply(-1 if self.store.locked else 1))

    @dbus.service.method(KWALLET, in_signature="ibs", out_signature="i")
    def close(self, handle, force, app_id):
        return 0

    @dbus.service.method(KWALLET, in_signature="iss", out_signature="b")
    def hasFolder(self, handle, folder, app_id):
        return bool(self.store.find({"server": str(folder)}))

    @dbus.service.method(KWALLET, in_signature="iss", out_signature="b")
    def createFolder(self, handle, folder, app_id):
        return True

    @dbus.service.method(KWALLET, in_signature="isss", out_signature="b")
    def hasEntry(self, handle, folder, key, app_id):
        return self.store.entry(str(folder), str(key)) is not None

    @dbus.service.method(KWALLET, in_signature="isss", out_signature="i")
    def entryType(self, handle, folder, key, app_id):
        return PASSWORD_TYPE if self.store.entry(str(folder), str(key)) else UNKNOWN_TYPE

    @dbus.service.method(KWALLET, in_signature="isss", out_signature="s")
    def readPassword(self, handle, folder, key, app_id):
        found = self.store.entry(str(folder), str(key))
        return found["secret"] if found else ""

    @dbus.service.method(KWALLET, in_signature="issss", out_signature="i")
    def writePassword(self, handle, folder, key, value, app_id):
        self.store.put(str(folder), str(key), str(value))
        return 0

    @dbus.service.method(KWALLET, in_signature="isss", out_signature="i")
    def removeEntry(self, handle, folder, key, app_id):
        if self.store.refuse_deletes:
            raise dbus.exceptions.DBusException("The wallet refused the removal",
                                                name="org.kde.KWallet.Error.Refused")
        self.store.remove(str(folder), str(key))
        return 0


def locked_error():
    return dbus.exceptions.DBusException("The collection is locked",
                                         name="org.freedesktop.Secret.Error.IsLocked")


def item_path(number):
    return dbus.ObjectPath("%s/%d" % (COLLECTION_PATH, number))


def item_number(path):
    prefix = COLLECTION_PATH + "/"
    path = str(path)
    if not path.startswith(prefix) or not path[len(prefix):].isdigit():
        return None
    return int(path[len(prefix):])


class SecretService(dbus.service.Object):
    def __init__(self, bus, store, prompt):
        super().__init__(bus, SECRETS_PATH)
        self.store = store
        self.prompt = prompt

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"Collections": dbus.Array([dbus.ObjectPath(COLLECTION_PATH)], signature="o")}

    @dbus.service.method(SERVICE, in_signature="sv", out_signature="vo")
    def OpenSession(self, algorithm, argument):
        if algorithm != "plain":
            raise dbus.exceptions.DBusException("Only plain sessions",
                                                name="org.freedesktop.DBus.Error.NotSupported")
        return dbus.String("", variant_level=1), dbus.ObjectPath(SESSION_PATH)

    @dbus.service.method(SERVICE, in_signature="a{ss}", out_signature="aoao",
                         async_callbacks=("reply", "error"))
    def SearchItems(self, attributes, reply, error):
        def answer():
            found = dbus.Array([item_path(n) for n in self.store.find(dict(attributes))],
                               signature="o")
            empty = dbus.Array([], signature="o")
            reply(empty, found) if self.store.locked else reply(found, empty)
        later(self.store, answer)

    @dbus.service.method(SERVICE, in_signature="ao", out_signature="aoo")
    def Unlock(self, objects):
        if self.store.locked:
            return dbus.Array([], signature="o"), dbus.ObjectPath(PROMPT_PATH)
        return dbus.Array(objects, signature="o"), NO_PROMPT

    @dbus.service.method(SERVICE, in_signature="ao", out_signature="aoo")
    def Lock(self, objects):
        self.store.locked = True
        return dbus.Array(objects, signature="o"), NO_PROMPT

    @dbus.service.method(SERVICE, in_signature="aoo", out_signature="a{o(oayays)}")
    def GetSecrets(self, items, session):
        secrets = {}
        if not self.store.locked:
            for path in items:
                number = item_number(path)
                if number in self.store.items:
                    secrets[path] = secret_struct(self.store.items[number]["secret"])
        return dbus.Dictionary(secrets, signature="o(oayays)")

    @dbus.service.method(SERVICE, in_signature="s", out_signature="o")
    def ReadAlias(self, name):
        return dbus.ObjectPath(COLLECTION_PATH if name == "default" else "/")

    @dbus.service.method(GNOME_INTERNAL, in_signature="o(oayays)", out_signature="")
    def UnlockWithMasterPassword(self, collection, master):
        self.store.locked = False


def secret_struct(value):
    return dbus.Struct((dbus.ObjectPath(SESSION_PATH), dbus.ByteArray(b""),
                        dbus.ByteArray(value.encode("utf-8")), "text/plain"),
                       signature="oayays")


class Collection(dbus.service.FallbackObject):
    """The login collection, reached under its own path and the default alias, and its items below
    it."""
    SUPPORTS_MULTIPLE_OBJECT_PATHS = True

    def __init__(self, bus, store):
        super().__init__()
        self.store = store
        for path in (COLLECTION_PATH, DEFAULT_ALIAS_PATH):
            self.add_to_connection(bus, path)

    def number(self, rel_path):
        number = item_number(COLLECTION_PATH + rel_path) if rel_path != "/" else None
        if rel_path != "/" and number not in self.store.items:
            raise dbus.exceptions.DBusException("No such item",
                                                name="org.freedesktop.Secret.Error.NoSuchObject")
        return number

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v", rel_path_keyword="rel")
    def Get(self, interface, name, rel):
        return self.GetAll(interface, rel=rel)[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}",
                         rel_path_keyword="rel")
    def GetAll(self, interface, rel):
        number = self.number(rel)
        locked = dbus.Boolean(self.store.locked)
        if number is None:
            return {"Items": dbus.Array([item_path(n) for n in self.store.items], signature="o"),
                    "Label": "Login", "Locked": locked, "Created": dbus.UInt64(0),
                    "Modified": dbus.UInt64(0)}
        item = self.store.items[number]
        return {"Attributes": dbus.Dictionary(item["attributes"], signature="ss"),
                "Label": item["attributes"].get("server", ""), "Locked": locked,
                "Created": dbus.UInt64(0), "Modified": dbus.UInt64(0)}

    @dbus.service.method(COLLECTION, in_signature="a{sv}(oayays)b", out_signature="oo",
                         rel_path_keyword="rel")
    def CreateItem(self, properties, secret, replace, rel):
        if self.store.locked:
            raise locked_error()
        attributes = {str(k): str(v)
                      for k, v in properties.get(ITEM + ".Attributes", {}).items()}
        value = bytes(secret[2]).decode("utf-8")
        return item_path(self.store.create(attributes, value, bool(replace))), NO_PROMPT

    @dbus.service.method(COLLECTION, in_signature="a{ss}", out_signature="ao",
                         rel_path_keyword="rel")
    def SearchItems(self, attributes, rel):
        return dbus.Array([item_path(n) for n in self.store.find(dict(attributes))],
                          signature="o")

    @dbus.service.method(ITEM, in_signature="", out_signature="o", rel_path_keyword="rel")
    def Delete(self, rel):
        number = self.number(rel)
        if self.store.locked:
            raise locked_error()
        if self.store.refuse_deletes:
            raise dbus.exceptions.DBusException("The keyring refused the removal",
                                                name="org.freedesktop.DBus.Error.AccessDenied")
        del self.store.items[number]
        return NO_PROMPT

    @dbus.service.method(ITEM, in_signature="o", out_signature="(oayays)", rel_path_keyword="rel")
    def GetSecret(self, session, rel):
        number = self.number(rel)
        if self.store.locked:
            raise locked_error()
        return secret_struct(self.store.items[number]["secret"])


class Prompt(dbus.service.Object):
    """The unlock prompt: nobody answers it, so it is dismissed at once."""

    def __init__(self, bus):
        super().__init__(bus, PROMPT_PATH)

    @dbus.service.method(PROMPT, in_signature="s", out_signature="")
    def Prompt(self, window_id):
        GLib.idle_add(self.dismissed)

    @dbus.service.method(PROMPT, in_signature="", out_signature="")
    def Dismiss(self):
        GLib.idle_add(self.dismissed)

    def dismissed(self):
        self.Completed(True, dbus.Array([], signature="o", variant_level=1))
        return False

    @dbus.service.signal(PROMPT, signature="bv")
    def Completed(self, dismissed, result):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--activated", action="store_true")
    parser.add_argument("--entry", nargs=3, action="append", default=[])
    parser.add_argument("--answer-after", type=float, default=0)
    parser.add_argument("--refuse-deletes", action="store_true")
    parser.add_argument("--locked", action="store_true")
    options = parser.parse_args()
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    store = Store(options)
    prompt = Prompt(bus)
    objects = [Wallet(bus, store), SecretService(bus, store, prompt), Collection(bus, store), prompt]
    names = [dbus.service.BusName(name, bus, do_not_queue=True)
             for name in (KWALLET_SERVICE, SECRETS_SERVICE)]
    loop = GLib.MainLoop()
    signal.signal(signal.SIGTERM, lambda *_: loop.quit())
    if not options.activated:
        GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_HUP | GLib.IO_IN,
                          lambda *_: (loop.quit(), False)[1])
    print("ready", flush=True)
    loop.run()
    del objects, names


if __name__ == "__main__":
    main()
