#!/usr/bin/python3
"""Reads one program's windows over AT-SPI as a screen reader meets them, one line for each thing it can say.

Usage: atspi_reader.py PID
       atspi_reader.py --hear PID ROLE NAME...
Each line is indented by depth: the role, the name in quotes, then what a reader adds to it: the
description, "focused" and "active", and the caption a value is labelled by.
Exits 1 while the program is not on the accessibility bus.

With --hear it says "listening" once it listens, then the program's window activations and focus moves as
they come, one a line ("window:activate dialog "Tin - Sn""), until it has heard each role and name given
(then exits 0) or a minute has passed (then exits 1).
"""

import sys

import pyatspi


def labels_of(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def line(node, depth):
    words = [node.getRoleName(), '"%s"' % node.name]
    if node.description:
        words.append('description "%s"' % node.description)
    states = node.getState()
    words += [word for state, word in ((pyatspi.STATE_ACTIVE, "active"), (pyatspi.STATE_FOCUSED, "focused"))
              if states.contains(state)]
    words += ['labelled-by "%s"' % name for name in labels_of(node)]
    return "  " * depth + " ".join(words)


def read(node, depth, out):
    out.append(line(node, depth))
    for child in node:
        if child is not None:
            read(child, depth + 1, out)


def hear(pid, awaited):
    from gi.repository import GLib

    heard = set()
    outcome = [1]

    def on_event(event):
        source = event.source
        if source is None or source.get_process_id() != pid:
            return
        if event.type.startswith("object:state-changed:focused") and not event.detail1:
            return
        said = (source.getRoleName(), source.name)
        print('%s %s "%s"' % (event.type, said[0], said[1]), flush=True)
        heard.add(said)
        if all(item in heard for item in awaited):
            outcome[0] = 0
            pyatspi.Registry.stop()

    def give_up():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_event, "window:activate", "object:state-changed:focused")
    GLib.timeout_add_seconds(60, give_up)
    GLib.idle_add(lambda: print("listening", flush=True) and False)
    pyatspi.Registry.start()
    return outcome[0]


def main():
    if sys.argv[1] == "--hear":
        words = sys.argv[3:]
        return hear(int(sys.argv[2]), list(zip(words[::2], words[1::2])))
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            out = []
            for window in app:
                if window is not None:
                    read(window, 0, out)
            print("\n".join(out))
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
