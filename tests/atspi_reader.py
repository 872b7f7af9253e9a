#!/usr/bin/python3
"""Reads one program's windows over AT-SPI as a screen reader meets them, one line for each thing it can say.

Usage: atspi_reader.py PID
Each line is indented by depth: the role, the name in quotes, then what a reader adds to it: the
description, "focused" and "active", and the caption a value is labelled by.
Exits 1 while the program is not on the accessibility bus.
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


def main():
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
