#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The one call of the login manager that xscreensaver-systemd makes before it serves the session's
org.freedesktop.ScreenSaver: Inhibit on org.freedesktop.login1, which hands back a file descriptor
that holds off sleep while open. Runs on the bus DBUS_SYSTEM_BUS_ADDRESS names (a private one in
the tests), since there is no login manager on a test machine."""

import os

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib


class Manager(dbus.service.Object):
    @dbus.service.method("org.freedesktop.login1.Manager", in_signature="ssss",
                         out_signature="h")
    def Inhibit(self, what, who, why, mode):
        read, write = os.pipe()
        os.close(write)
        return dbus.types.UnixFd(read)


dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SystemBus()
name = dbus.service.BusName("org.freedesktop.login1", bus)
Manager(bus, "/org/freedesktop/login1")
GLib.MainLoop().run()
