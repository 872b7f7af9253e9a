#!/usr/bin/python3
"""Reads one program's windows over AT-SPI as a screen reader meets them, one line for each thing it can say.

Usage: atspi_reader.py PID
       atspi_reader.py --hear PID ROLE NAME...
       atspi_reader.py --press PID NAME...
Each line is indented by depth: the role (in the words of pyatspi's constant for it), the name in quotes, then what a
reader adds to it: the description, "focused" and "active", "hidden" where it does not show (a reader passes it
over), and the caption a value is labelled by.
Exits 1 while the program is not on the accessibility bus.

With --press it asks each named push button, in turn, for its "Press" action, as voice-control and switch-access
programs do, and says what came back: "Press NAME: done", or "Press NAME: refused (WHY)" where the program
offered no such action or refused it. It then reads the windows as above.

With --hear it says "listening" once it listens, then the program's window activations and focus moves as
they come, one a line ("window:activate dialog "Tin - Sn""), until it has heard each role and name given
(then exits 0) or a minute has passed (then exits 1).
"""

import sys

import pyatspi

# Each role by the name of its constant ("ROLE_PUSH_BUTTON" is "push button"): the words stay the same while the names
# a release of at-spi2-core gives the roles change (2.56 calls a push button "button", in its enumeration too).
ROLE_WORDS = {int(value): name[len("ROLE_"):].lower().replace("_", " ")
              for name, value in vars(pyatspi).items() if name.startswith("ROLE_") and isinstance(value, int)}


def role_of(node):
    """The node's role in the words of its constant, the same on every release."""
    role = int(node.getRole())
    return ROLE_WORDS.get(role, "role %d" % role)


def labels_of(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def line(node, depth):
    words = [role_of(node), '"%s"' % node.name]
    if node.description:
        words.append('description "%s"' % node.description)
    states = node.getState()
    words += [word for state, word in ((pyatspi.STATE_ACTIVE, "active"), (pyatspi.STATE_FOCUSED, "focused"))
              if states.contains(state)]
    if not states.contains(pyatspi.STATE_SHOWING):
        words.append("hidden")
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
        said = (role_of(source), source.name)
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


def find_button(node, name):
    if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name:
        return node
    for child in node:
        if child is not None:
            found = find_button(child, name)
            if found is not None:
                return found
    return None


def press(app, name):
    button = None
    for window in app:
        if window is not None:
            button = button or find_button(window, name)
    if button is None:
        return "Press %s: no such button" % name
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        # Asked all the same, as a client that read the list before the window was blocked would.
        try:
            done = action.doAction(0)
        except Exception as error:
            return "Press %s: refused (no action offered; asked anyway: %s)" % (name, str(error).split(":")[0])
        return "Press %s: refused (no action offered; asked anyway: %s)" % (name, "done" if done else "failed")
    try:
        return "Press %s: %s" % (name, "done" if action.doAction(names.index("Press")) else "refused (failed)")
    except Exception as error:
        return "Press %s: refused (%s)" % (name, error)


def main():
    if sys.argv[1] == "--press":
        pid = int(sys.argv[2])
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == pid:
                for name in sys.argv[3:]:
                    print(press(app, name), flush=True)
                return 0
        return 1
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
