#!/usr/bin/python3
"""A desktop portal's settings on the session bus, as a test needs them: org.freedesktop.portal.Desktop with
org.freedesktop.portal.Settings at /org/freedesktop/portal/desktop, answering Read (a variant in a variant, as
the portals do), ReadAll and ReadOne from the settings it is given, and emitting SettingChanged for each setting
written to its standard input.

  portal_standin.py [--answer normal|never|late:MS|wrong-shape|error] [--no-read-one]
                    [--second-backend SETTING]... [SETTING...]

A SETTING is GROUP/KEY=TYPE:VALUE, TYPE one of u (uint32), i (int32), b (boolean: true or false), s (string) and
d (double): org.freedesktop.appearance/color-scheme=u:1; or a shape no portal sends, in WRONG_SHAPES below. --answer says how ReadAll answers: with the settings,
never, after MS milliseconds, with a string where the settings belong, or with an error. --no-read-one leaves
ReadOne out, as older portals do. --second-backend gives a setting of a second backend: ReadAll lists its groups
again after the first backend's, as a portal with several backends installed answers. "ready" on the standard
output says the name is owned; the stand-in ends at the end of its input or on SIGTERM.
"""

import argparse
import signal
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

SERVICE = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
INTERFACE = "org.freedesktop.portal.Settings"

TYPES = {
    "u": lambda text: dbus.UInt32(int(text)),
    "i": lambda text: dbus.Int32(int(text)),
    "b": lambda text: dbus.Boolean({"true": True, "false": False}[text]),
    "s": dbus.String,
    "d": lambda text: dbus.Double(float(text)),
}


# Values of other shapes than a setting's own, for the tests of what the program makes of them, written like the
# types above: a variant inside the variant (vu:1), arrays (au:1,2; au: is empty), a dictionary of variants
# (a{sv}:KEY=1, or empty), a structure of one field ((u):1), and numbers of other widths. D-Bus has no empty
# structure, so an empty array and an empty dictionary stand for nothing in a container.
WRONG_SHAPES = {
    "vu": lambda text: dbus.UInt32(int(text), variant_level=2),
    "vb": lambda text: dbus.Boolean(TYPES["b"](text), variant_level=2),
    "vs": lambda text: dbus.String(text, variant_level=2),
    "au": lambda text: dbus.Array([dbus.UInt32(int(one)) for one in text.split(",") if one], signature="u"),
    "ab": lambda text: dbus.Array([TYPES["b"](one) for one in text.split(",") if one], signature="b"),
    "a{sv}": lambda text: dbus.Dictionary(
        {key: dbus.UInt32(int(value)) for key, _, value in (one.partition("=") for one in text.split(",") if one)},
        signature="sv"),
    "(u)": lambda text: dbus.Struct((dbus.UInt32(int(text)),), signature="u"),
    "(b)": lambda text: dbus.Struct((TYPES["b"](text),), signature="b"),
    "y": lambda text: dbus.Byte(int(text)),
    "t": lambda text: dbus.UInt64(int(text)),
}
TYPES.update(WRONG_SHAPES)


class NotFound(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.portal.Error.NotFound"


class Refused(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.AccessDenied"


def parse_setting(text):
    """(group, key, value) of GROUP/KEY=TYPE:VALUE."""
    name, _, typed = text.partition("=")
    group, _, key = name.rpartition("/")
    kind, _, value = typed.partition(":")
    if not group or not key or kind not in TYPES:
        raise ValueError("not a setting: %r" % text)
    return group, key, TYPES[kind](value)


class BackendGroup(str):
    """A group's name as one backend answers it: the same group of two backends is two keys of one answer."""

    __hash__ = object.__hash__

    def __eq__(self, other):
        return self is other

    def __ne__(self, other):
        return self is not other


def several_backends(answers):
    """ReadAll's groups as a portal with several backends answers them: each backend's in turn, so that a group may
    come more than once."""
    groups = dbus.Dictionary({}, signature="sa{sv}")
    for answer in answers:
        for group, values in answer.items():
            groups[BackendGroup(group)] = values
    return groups


def backend_groups(settings, namespaces):
    """The groups of `settings` that ReadAll's namespaces ask for, each with its keys and values."""
    groups = dbus.Dictionary({}, signature="sa{sv}")
    for (group, key), value in settings.items():
        if matches(group, namespaces):
            groups.setdefault(group, dbus.Dictionary({}, signature="sv"))[key] = value
    return groups


def matches(group, namespaces):
    """Whether ReadAll's namespaces ask for the group: all of them when none is named, a trailing .* as a prefix."""
    if not namespaces or "" in namespaces:
        return True
    return any(group == name or (name.endswith(".*") and group.startswith(name[:-1])) for name in namespaces)


class Settings(dbus.service.Object):
    def __init__(self, bus, settings, answer, read_one, second_backend):
        super().__init__(bus, PATH)
        self.settings = settings
        self.second_backend = second_backend
        self.answer = answer
        self.read_one = read_one
        self.unanswered = []  # the calls a portal that never answers keeps waiting

    def value(self, group, key):
        if (group, key) not in self.settings:
            raise NotFound("no setting %s %s" % (group, key))
        return self.settings[(group, key)]

    @dbus.service.method(INTERFACE, in_signature="ss", out_signature="v")
    def Read(self, group, key):
        # The value goes out wrapped in a variant of its own, inside the variant the signature makes.
        value = self.value(group, key)
        return type(value)(value, variant_level=2)

    @dbus.service.method(INTERFACE, in_signature="ss", out_signature="v")
    def ReadOne(self, group, key):
        if not self.read_one:
            raise dbus.DBusException("no method ReadOne", name="org.freedesktop.DBus.Error.UnknownMethod")
        return self.value(group, key)

    @dbus.service.method(INTERFACE, in_signature="as", out_signature=None, async_callbacks=("reply", "fail"))
    def ReadAll(self, namespaces, reply, fail):
        if self.answer == "never":
            self.unanswered.append((reply, fail))
            return
        if self.answer == "error":
            fail(Refused("the settings are not for this caller"))
            return
        if self.answer == "wrong-shape":
            reply(dbus.String("dark"))
            return
        groups = backend_groups(self.settings, namespaces)
        if self.second_backend:
            groups = several_backends([groups, backend_groups(self.second_backend, namespaces)])
        if self.answer.startswith("late:"):
            GLib.timeout_add(int(self.answer[5:]), lambda: reply(groups) and False)
            return
        reply(groups)

    @dbus.service.signal(INTERFACE, signature="ssv")
    def SettingChanged(self, group, key, value):
        pass

    # Another process's way to have the stand-in say a setting changed, as its standard input does: a test's helper
    # that runs apart from the test which started the stand-in.
    @dbus.service.method("org.vantrictable.PortalStandIn", in_signature="s", out_signature="")
    def Say(self, line):
        self.take_line(line)

    def take_line(self, line):
        group, key, value = parse_setting(line.strip())
        self.settings[(group, key)] = value
        self.SettingChanged(group, key, value)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--answer", default="normal")
    parser.add_argument("--no-read-one", action="store_true")
    parser.add_argument("--second-backend", action="append", default=[])
    parser.add_argument("settings", nargs="*")
    options = parser.parse_args()
    settings = {}
    for text in options.settings:
        group, key, value = parse_setting(text)
        settings[(group, key)] = value

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    loop = GLib.MainLoop()
    bus = dbus.SessionBus()
    second_backend = {}
    for text in options.second_backend:
        group, key, value = parse_setting(text)
        second_backend[(group, key)] = value
    portal = Settings(bus, settings, options.answer, not options.no_read_one, second_backend)
    name = dbus.service.BusName(SERVICE, bus, do_not_queue=True)

    def read_input(channel, condition):
        if condition & GLib.IO_IN:
            line = channel.readline()
            if line:
                portal.take_line(line)
                return True
        loop.quit()
        return False

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP, read_input)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    print("ready", flush=True)
    loop.run()
    del name


if __name__ == "__main__":
    main()
