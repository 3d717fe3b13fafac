#!/usr/bin/python3
"""A keyring on the session bus for the start-up benchmark: answers as KWallet does
(org.kde.kwalletd5), keeping entries in memory. The qtkeychain build that Debian ships reaches a
keyring over D-Bus through KWallet's interface, and through the Secret Service only by libsecret;
so this is the service the program really talks to when no libsecret is installed.
Prints "ready" once the name is owned; ends when its standard input closes or on SIGTERM.

Options, for the tests: --activated (started by the bus on demand: it then ends with the bus, not
with its standard input), --entry FOLDER KEY VALUE (an entry held from the start),
--answer-after SECONDS (opening the wallet answers that late, as a locked one does once its
unlock prompt is answered), --refuse-deletes (every removal fails)."""
import argparse
import signal
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

SERVICE = "org.kde.kwalletd5"
PATH = "/modules/kwalletd5"
INTERFACE = "org.kde.KWallet"
WALLET = "kdewallet"
PASSWORD_TYPE = 1
UNKNOWN_TYPE = 0


class Wallet(dbus.service.Object):
    def __init__(self, bus, options):
        super().__init__(bus, PATH)
        self.entries = {(folder, key): value for folder, key, value in options.entry}
        self.answer_after_ms = int(options.answer_after * 1000)
        self.refuse_deletes = options.refuse_deletes

    @dbus.service.method(INTERFACE, in_signature="", out_signature="b")
    def isEnabled(self):
        return True

    @dbus.service.method(INTERFACE, in_signature="", out_signature="s")
    def networkWallet(self):
        return WALLET

    @dbus.service.method(INTERFACE, in_signature="", out_signature="s")
    def localWallet(self):
        return WALLET

    @dbus.service.method(INTERFACE, in_signature="sxs", out_signature="i",
                         async_callbacks=("reply", "error"))
    def open(self, wallet, window_id, app_id, reply, error):
        if self.answer_after_ms <= 0:
            reply(1)
            return
        GLib.timeout_add(self.answer_after_ms, lambda: (reply(1), False)[1])

    @dbus.service.method(INTERFACE, in_signature="ibs", out_signature="i")
    def close(self, handle, force, app_id):
        return 0

    @dbus.service.method(INTERFACE, in_signature="iss", out_signature="b")
    def hasFolder(self, handle, folder, app_id):
        return any(key[0] == folder for key in self.entries)

    @dbus.service.method(INTERFACE, in_signature="iss", out_signature="b")
    def createFolder(self, handle, folder, app_id):
        return True

    @dbus.service.method(INTERFACE, in_signature="isss", out_signature="b")
    def hasEntry(self, handle, folder, key, app_id):
        return (folder, key) in self.entries

    @dbus.service.method(INTERFACE, in_signature="isss", out_signature="i")
    def entryType(self, handle, folder, key, app_id):
        return PASSWORD_TYPE if (folder, key) in self.entries else UNKNOWN_TYPE

    @dbus.service.method(INTERFACE, in_signature="isss", out_signature="s")
    def readPassword(self, handle, folder, key, app_id):
        return self.entries.get((folder, key), "")

    @dbus.service.method(INTERFACE, in_signature="issss", out_signature="i")
    def writePassword(self, handle, folder, key, value, app_id):
        self.entries[(folder, key)] = str(value)
        return 0

    @dbus.service.method(INTERFACE, in_signature="isss", out_signature="i")
    def removeEntry(self, handle, folder, key, app_id):
        if self.refuse_deletes:
            raise dbus.exceptions.DBusException("The wallet refused the removal",
                                                name="org.kde.KWallet.Error.Refused")
        self.entries.pop((folder, key), None)
        return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--activated", action="store_true")
    parser.add_argument("--entry", nargs=3, action="append", default=[])
    parser.add_argument("--answer-after", type=float, default=0)
    parser.add_argument("--refuse-deletes", action="store_true")
    options = parser.parse_args()
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    wallet = Wallet(bus, options)
    name = dbus.service.BusName(SERVICE, bus, do_not_queue=True)
    loop = GLib.MainLoop()
    signal.signal(signal.SIGTERM, lambda *_: loop.quit())
    if not options.activated:
        GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_HUP | GLib.IO_IN,
                          lambda *_: (loop.quit(), False)[1])
    print("ready", flush=True)
    loop.run()
    del wallet, name


if __name__ == "__main__":
    main()
