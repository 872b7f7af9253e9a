#!/usr/bin/python3
"""Writes the raw _XSETTINGS_SETTINGS property that the settings manager of screen 0 on $DISPLAY publishes, byte
for byte, to FILE: a seed for the XSETTINGS fuzz target, captured from a real daemon.

  DISPLAY=:N fuzz/capture_xsettings.py FILE
"""

import ctypes
import ctypes.util
import sys

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XGetSelectionOwner.restype = ctypes.c_ulong
x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]
x11.XFree.argtypes = [ctypes.c_void_p]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    owner = x11.XGetSelectionOwner(display, x11.XInternAtom(display, b"_XSETTINGS_S0", False))
    if not owner:
        sys.exit("no settings manager owns _XSETTINGS_S0")
    actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
    count, after = ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.POINTER(ctypes.c_ubyte)()
    settings = x11.XInternAtom(display, b"_XSETTINGS_SETTINGS", False)
    # AnyPropertyType, and up to 4 MiB.
    if x11.XGetWindowProperty(display, owner, settings, 0, 1 << 20, False, 0, ctypes.byref(actual_type),
                              ctypes.byref(actual_format), ctypes.byref(count), ctypes.byref(after),
                              ctypes.byref(data)) != 0 or actual_format.value != 8:
        sys.exit("the settings manager's window has no _XSETTINGS_SETTINGS of bytes")
    with open(sys.argv[1], "wb") as out:
        out.write(ctypes.string_at(data, count.value))
    x11.XFree(data)


if __name__ == "__main__":
    main()
