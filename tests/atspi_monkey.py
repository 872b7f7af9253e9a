#!/usr/bin/python3
"""Random, seeded actions on the running program, as the clients of a desktop make them: a reader and a
voice-control program over the accessibility bus, a person's mouse and keyboard, and the window manager.

Usage: atspi_monkey.py --pid PID --seed SEED --first K --actions N [--window-manager] [--other-window ID]
                      [--desktop DIR --xsettingsd PID]

Plays actions K to N-1 of the sequence that SEED draws; each action draws the same count of numbers whatever
the state, so that a later call replays the rest of the same sequence. After each action it checks what must
always hold: at most one sheet is open, and the chart is loaded while one is. A reference to an object of a
window that has closed is kept and asked again later: it must answer that it is gone.

With --desktop, the desktop's colour signals change between the actions too: the XSETTINGS theme (DIR/xsettingsd.conf,
read again by the xsettingsd of that PID on a hang-up), the portal's settings (the tests' stand-in portal on the
session bus, told through its own interface) and DIR/config/kdeglobals, rewritten; some of them while a sheet is
open, just after Ctrl+C or half-way through a typed name. After every action each of the program's windows shows the
face of the look those signals ask for, and a change of look leaves the focus and the clipboard where they were.
What the sources last said is kept in DIR/said.json for the next run of the program.

The last line it prints says how it ended:
  done N            every action was made, then the program was ended through Back to Table and Exit
  ended K           action K ended the program (Exit, or the chart closed); the caller starts it again
  broken K: WHY     after action K something that must hold did not (exit status 1)
Then one line of counts, "actions kind=count ...".
"""

import argparse
import collections
import ctypes
import ctypes.util
import json
import os
import random
import signal
import subprocess
import sys
import time

import pyatspi

# How long the program may take to come onto the bus, and to answer a window manager's request.
PATIENCE_S = 30
SETTLE_S = 10

KEYS = ["Tab", "shift+Tab", "space", "Return", "Escape", "alt+u", "Left", "Right", "Up", "Down", "Home", "alt+F4",
        "ctrl+c"]
# Typed in one run: symbols, numbers and starts of names that find an element on the chart, and some that find none.
WORDS = ["sn", "50", "unq", "tin", "u", "silv", "112", "Fe", "qx", "0", "uun", "zzzzzzzzzzzzzzzz"]


class Gone(Exception):
    pass


# What each source can say, as the look it asks for; None where it asks for none.
THEMES = {"Adwaita": None, "Adwaita-dark": "dark", "HighContrast": "high-contrast",
          "HighContrastInverse": "high-contrast-inverse"}
# KDE schemes: the look each asks for and its window's colour, as kdeglobals gives it; "garbled" and "none" give no
# scheme at all.
KDE_SCHEMES = {
    "breeze": ("classic", (239, 240, 241), (35, 38, 41), (252, 252, 252), (61, 174, 233), (255, 255, 255)),
    "breeze-dark": ("dark", (42, 46, 50), (252, 252, 252), (49, 54, 59), (61, 174, 233), (252, 252, 252)),
    "white-on-black": ("high-contrast-inverse", (0, 0, 0), (255, 255, 255), (0, 0, 0), (255, 255, 0), (0, 0, 0)),
}
# The faces of the program's own looks.
OWN_FACES = {"classic": (192, 192, 192), "dark": (45, 45, 45), "high-contrast": (255, 255, 255),
             "high-contrast-inverse": (0, 0, 0)}
APPEARANCE = "org.freedesktop.appearance"
GNOME_A11Y = "org.gnome.desktop.a11y.interface"
# Every change a look action may make: (source, key, what it says). A portal value of another type than the
# setting's own says nothing: the program keeps what it had.
CHANGES = ([("xsettings", "Net/ThemeName", theme) for theme in THEMES] +
           [("portal", APPEARANCE + "/color-scheme", value) for value in ("u:0", "u:1", "u:2", "u:7", "s:dark", "vu:1")] +
           [("portal", APPEARANCE + "/contrast", value) for value in ("u:0", "u:1", "au:1", "(u):1")] +
           [("portal", GNOME_A11Y + "/high-contrast", value) for value in ("b:true", "b:false", "s:true")] +
           [("kdeglobals", "kdeglobals", scheme) for scheme in list(KDE_SCHEMES) + ["garbled", "none"]])
# The title of How to Use, the one sheet that shows no element's record.
EXAMPLE_TITLE = "How to Use"
# Half a name typed, the look changed, the rest typed.
TYPED_AROUND = [("s", "n"), ("ti", "n"), ("h", "o"), ("c", "u")]


def kdeglobals_text(scheme):
    if scheme == "none":
        return ""
    if scheme == "garbled":
        return "[Colors:Window]\nBackgroundNormal=42,46\n[Colors:View\n"
    _, window, text, button, selection, selection_text = KDE_SCHEMES[scheme]
    colour = ",".join
    return ("[General]\nColorScheme=%s\n\n[Colors:Window]\nBackgroundNormal=%s\nForegroundNormal=%s\n\n"
            "[Colors:Button]\nBackgroundNormal=%s\nForegroundNormal=%s\n\n"
            "[Colors:Selection]\nBackgroundNormal=%s\nForegroundNormal=%s\n\n"
            "[Colors:View]\nBackgroundNormal=%s\nForegroundNormal=%s\n" %
            (scheme, colour(map(str, window)), colour(map(str, text)), colour(map(str, button)),
             colour(map(str, text)), colour(map(str, selection)), colour(map(str, selection_text)),
             colour(map(str, window)), colour(map(str, text))))


class Screen:
    """The colour of a pixel of a window, read from the X server."""

    def __init__(self):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XGetImage.restype = ctypes.c_void_p
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XGetPixel.restype = ctypes.c_ulong
        x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        # A window that goes away between the question and the answer is an error the default handler ends on.
        self.handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, event: 0)
        x11.XSetErrorHandler(self.handler)
        self.x11 = x11
        self.display = x11.XOpenDisplay(None)

    def pixel(self, window, x, y):
        image = self.x11.XGetImage(self.display, int(window), x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        self.x11.XSync(self.display, 0)
        if not image:
            return None
        value = self.x11.XGetPixel(image, 0, 0)
        self.x11.XDestroyImage(image)
        return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)


class Desktop:
    """The desktop's three sources of colour signals, what they last said, and the look the program should show."""

    def __init__(self, folder, xsettingsd):
        import dbus  # only here: the monkey without a desktop needs no session bus of its own
        self.dbus = dbus
        self.folder = folder
        self.xsettingsd = xsettingsd
        self.portal = dbus.SessionBus().get_object("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop")
        self.said_file = os.path.join(folder, "said.json")
        try:
            with open(self.said_file) as said:
                self.said = json.load(said)
        except OSError:
            self.said = {"Net/ThemeName": "Adwaita", "kdeglobals": "none"}
        self.history = []  # the last changes said, for a report
        # What a program just started read: a portal value of another type is read as nothing at all.
        self.taken = {key: value for key, value in self.said.items() if self.valid(key, value)}

    @staticmethod
    def valid(key, value):
        if key.endswith("/color-scheme") or key.endswith("/contrast"):
            return value.startswith("u:")
        if key.endswith("/high-contrast"):
            return value.startswith("b:")
        return True

    def say(self, source, key, value):
        if source == "xsettings":
            with open(os.path.join(self.folder, "xsettingsd.conf"), "w") as conf:
                conf.write('%s "%s"\n' % (key, value))
            os.kill(self.xsettingsd, signal.SIGHUP)
        elif source == "kdeglobals":
            # A new file in the old one's place, as KDE saves it.
            path = os.path.join(self.folder, "config", "kdeglobals")
            with open(path + ".new", "w") as kdeglobals:
                kdeglobals.write(kdeglobals_text(value))
            os.replace(path + ".new", path)
        else:
            self.portal.Say("%s=%s" % (key, value), dbus_interface="org.vantrictable.PortalStandIn")
        self.said[key] = value
        self.history = (self.history + ["%s=%s" % (key, value)])[-8:]
        if self.valid(key, value):
            self.taken[key] = value
        with open(self.said_file, "w") as said:
            json.dump(self.said, said)

    def look(self):
        """The look the signals ask for, by name, and the face the windows show in it."""
        theme = THEMES.get(self.taken.get("Net/ThemeName"))
        scheme = KDE_SCHEMES.get(self.taken.get("kdeglobals"))
        kde = scheme[0] if scheme else None
        number = lambda key: int(self.taken.get(key, "u:0")[2:])
        high = (theme in ("high-contrast", "high-contrast-inverse") or kde == "high-contrast-inverse" or
                number(APPEARANCE + "/contrast") == 1 or self.taken.get(GNOME_A11Y + "/high-contrast") == "b:true")
        dark = (theme in ("dark", "high-contrast-inverse") or kde in ("dark", "high-contrast-inverse") or
                number(APPEARANCE + "/color-scheme") == 1)
        look = ("high-contrast-inverse" if dark else "high-contrast") if high else ("dark" if dark else "classic")
        face = scheme[1] if scheme and kde == look and look != "classic" else OWN_FACES[look]
        return look, face


def xtool(*words):
    result = subprocess.run(list(words), capture_output=True, text=True, timeout=30)
    return result.stdout


def clipboard():
    return xtool("xclip", "-o", "-selection", "clipboard")


def wait_until(what, seconds):
    """Asks `what` again as long as it is false, until `seconds` have passed; its last answer."""
    deadline = time.monotonic() + seconds
    while True:
        answer = what()
        if answer or time.monotonic() > deadline:
            return answer
        # Polls the server of another process: nothing here can be notified of the change.
        time.sleep(0.02)


class Program:
    def __init__(self, pid):
        self.pid = pid
        self.app = None

    def alive(self):
        try:
            with open("/proc/%d/stat" % self.pid) as stat:
                return stat.read().split(") ")[-1][0] not in "ZX"
        except OSError:
            return False

    def find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == self.pid:
                    self.app = app
                    return True
            except Exception:
                continue
        return False

    def windows(self):
        """The program's windows that are shown, as (role, name, object), the role as AT-SPI numbers it."""
        shown = []
        for window in self.app:
            if window is None:
                continue
            states = window.getState()
            if states.contains(pyatspi.STATE_VISIBLE) and states.contains(pyatspi.STATE_SHOWING):
                shown.append((window.getRole(), window.name, window))
        return shown

    def x_windows(self):
        return xtool("xdotool", "search", "--onlyvisible", "--pid", str(self.pid)).split()


class Monkey:
    def __init__(self, program, seed, window_manager, other_window, desktop=None):
        self.program = program
        self.desktop = desktop
        self.screen = Screen() if desktop else None
        self.random = random.Random(seed)
        self.window_manager = window_manager
        self.other_window = other_window
        self.known = []  # every object met so far, those of closed windows included
        self.known_ids = set()
        self.windows_met = {}  # each window met, by id, with its objects
        self.counts = collections.Counter()
        self.chart_window = None
        # The last actions made, each with what it acted on, for the report of a broken run.
        self.last_actions = collections.deque(maxlen=8)
        self.number = 0
        # The windows shown before the last action that may open or close one (a press, a click, Space, Return,
        # Alt+U, Alt+F4, Back to Table, Exit, a close by the manager), while the program has not yet been seen to:
        # on a busy machine the window comes or goes a while after the action has returned. None once it has, and
        # after every change of look, which waits for the windows before it checks.
        self.unsettled_since = None

    # What the program shows now, over the bus.
    def check(self):
        shown = self.program.windows()
        dialogs = [name for role, name, _ in shown if role == pyatspi.ROLE_DIALOG]
        frames = [name for role, name, _ in shown if role == pyatspi.ROLE_FRAME]
        if len(dialogs) > 1:
            return "%d sheets are open at once: %s" % (len(dialogs), ", ".join(dialogs))
        if dialogs and not frames:
            return 'the sheet "%s" is open without the chart' % dialogs[0]
        return self.check_look() if self.desktop else None

    def faces(self):
        """The face of each of the program's windows that is shown: the colour just inside its top left corner."""
        return {window: self.screen.pixel(window, 2, 2) for window in self.program.x_windows()}

    def check_look(self):
        """Every window of the program shows the look the desktop asks for, once it has had the time to."""
        look, face = self.desktop.look()
        if wait_until(lambda: all(seen == face for seen in self.faces().values()), SETTLE_S):
            return None
        if not self.program.alive():
            return None
        return "the windows show the faces %s where the desktop asks for the %s look (%s); it said, last: %s" % (
            sorted(set(self.faces().values()), key=str), look, face, json.dumps(self.desktop.taken, sort_keys=True)) + (
            "; the last changes: %s" % ", ".join(self.desktop.history))

    def focused(self):
        """The object with the keyboard's focus, as (role of its window, role, name), the roles as AT-SPI numbers
        them, in the program's shown windows."""
        def search(node, depth):
            if node is None or depth > 4:
                return None
            if self.safe(lambda: node.getState().contains(pyatspi.STATE_FOCUSED)):
                return (role, self.safe(lambda: node.getRole()), self.safe(lambda: node.name))
            for child in self.safe(lambda: list(node)) or []:
                found = search(child, depth + 1)
                if found:
                    return found
            return None

        for role, _, window in self.safe(self.program.windows) or []:
            found = search(window, 0)
            if found:
                return found
        return None

    def settled_focus(self):
        """The focus, once it has come to the window on top (the sheet, if one is open), as the last action left it;
        None where it does not within a while (the program's windows are not active)."""
        def on_top():
            roles = [role for role, _, _ in self.safe(self.program.windows) or []]
            focus = self.focused()
            on_top_role = pyatspi.ROLE_DIALOG if pyatspi.ROLE_DIALOG in roles else pyatspi.ROLE_FRAME
            return focus if focus and focus[0] == on_top_role else None
        return wait_until(on_top, SETTLE_S)

    def change_look(self, first, second):
        """The desktop says something new of its colours: plainly, just after Ctrl+C, or half-way through a typed
        name. The look changes to the one asked for, the focus stays, and the clipboard keeps what was copied."""
        source, key, value = CHANGES[int(first * len(CHANGES)) % len(CHANGES)]
        variant = ["plain", "after-copy", "while-typing"][int(second * 3) % 3]
        sheet_open = pyatspi.ROLE_DIALOG in [role for role, _, _ in self.safe(self.program.windows) or []]
        if variant == "while-typing" and sheet_open:
            variant = "plain"
        before_look = self.desktop.look()
        typed = TYPED_AROUND[int(second * 1000) % len(TYPED_AROUND)]
        self.tell("%s %s %s=%s%s, over %s" % (variant, source, key, value, " around %r" % "".join(typed)
                                             if variant == "while-typing" else "",
                                             [name for _, name in self.shown_windows()]))
        # Where the last action left the focus; a name typed half-way moves it on, as it should. The windows are
        # read first: a sheet that the last action opens a moment after the focus was read then shows as a change
        # of the windows, not as the focus moved by the look (as a slow machine has it now and then).
        shown = self.shown_windows()
        focus = self.settled_focus() if variant != "while-typing" else None
        # A window that came or went while the focus settled: the focus is read again, with the windows it is in.
        for _ in range(3):
            if self.shown_windows() == shown:
                break
            shown = self.shown_windows()
            focus = self.settled_focus() if variant != "while-typing" else None
        sheet_open = pyatspi.ROLE_DIALOG in [role for role, _ in shown]
        holder = None
        if variant == "after-copy":
            # The clipboard holds a text of the monkey's own first, so that what the copy put there shows.
            marker = "on the clipboard before Ctrl+C, %d" % self.counts["look"]
            holder = subprocess.Popen(["xclip", "-quiet", "-i", "-selection", "clipboard"], stdin=subprocess.PIPE,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True)
            holder.marker = marker
            holder.stdin.write(marker)
            holder.stdin.close()
            wait_until(lambda: clipboard() == marker, SETTLE_S)
            # The key goes where the X server has the keyboard: on the sheet, once the last action has settled.
            if sheet_open and not wait_until(
                    lambda: xtool("xdotool", "getwindowfocus").strip() in self.sheet_x_window(), SETTLE_S):
                sheet_open = False
                self.counts["look-after-copy-elsewhere"] += 1
            xtool("xdotool", "key", "ctrl+c")
        elif variant == "while-typing":
            xtool("xdotool", "type", typed[0])
        self.desktop.say(source, key, value)
        self.counts["look-" + variant] += 1
        if sheet_open:
            self.counts["look-with-a-sheet-open"] += 1
        if self.desktop.look() != before_look:
            self.counts["look-switches"] += 1
        try:
            return self.after_look_change(variant, (focus, shown), sheet_open, typed, holder)
        finally:
            self.unsettled_since = None
            if holder is not None:
                holder.kill()  # it has ended already where the program took the clipboard
                holder.wait()

    def shown_windows(self):
        return sorted((role, name) for role, name, _ in self.safe(self.program.windows) or [])

    def after_look_change(self, variant, before, sheet_open, typed, holder):
        broken = self.check_look()
        if broken or not self.program.alive():
            return broken
        focus, shown = before
        # A window that a reader's press opened or closed a moment later takes the focus as it should: the focus is
        # compared while the same windows are shown.
        if focus and not wait_until(lambda: self.focused() == focus or self.shown_windows() != shown, SETTLE_S):
            return "the change of look moved the focus from %s to %s" % (focus, self.focused())
        sheets = [name for role, name in shown if role == pyatspi.ROLE_DIALOG]
        if variant == "after-copy" and sheet_open and sheets == [EXAMPLE_TITLE]:
            # How to Use shows a sample, not an element's record: the copy key leaves the clipboard as it was.
            if holder.poll() is not None or clipboard() != holder.marker:
                return "Ctrl+C on How to Use just before the change of look put %r on the clipboard" % clipboard()
            self.counts["look-after-copy-on-how-to-use"] += 1
        elif variant == "after-copy" and sheet_open:
            # An element's sheet copies its record: the copy made just before the change of look is there, and
            # another copy puts the same. A sheet that an earlier press closed a moment later may have gone before
            # the key came: the chart copies nothing.
            if not wait_until(lambda: holder.poll() is not None and clipboard() != "", SETTLE_S):
                if self.late_change(shown) and pyatspi.ROLE_DIALOG not in [role for role, _ in self.shown_windows()]:
                    self.counts["look-after-copy-sheet-closed-meanwhile"] += 1
                    return None
                return "Ctrl+C on the sheet just before the change of look put nothing on the clipboard"
            copied = clipboard()
            xtool("xdotool", "key", "ctrl+c")
            if not wait_until(lambda: clipboard() == copied, SETTLE_S):
                return "Ctrl+C just before the change of look left %r on the clipboard, where it copies %r" % (
                    copied, clipboard())
        elif variant == "while-typing":
            xtool("xdotool", "type", typed[1])
            # Typing moves the focus among the chart's buttons and never opens a sheet. A sheet that an earlier
            # press opens a moment later takes the keys that come after it, and the focus is on its button.
            on_chart = (pyatspi.ROLE_FRAME, pyatspi.ROLE_PUSH_BUTTON)
            on_sheet = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_PUSH_BUTTON)
            if wait_until(lambda: (self.focused() or (None, None, None))[:2] == on_chart and
                          self.shown_windows() == shown, SETTLE_S):
                return None
            if not self.late_change(shown):
                return "typing %r around the change of look left the focus on %s, the windows shown %s where %s were" % (
                    "".join(typed), self.focused(), self.shown_windows(), shown)
            if not wait_until(lambda: (self.focused() or (None, None, None))[:2] == on_sheet, SETTLE_S):
                return "typing %r around the change of look, as a sheet opened, left the focus on %s" % (
                    "".join(typed), self.focused())
            self.counts["look-while-typing-sheet-opened-meanwhile"] += 1
        return None

    def late_change(self, shown):
        """Whether the windows changed from `shown` after an earlier action that may open or close one, as it
        does on a busy machine a while after the action returned."""
        return (self.unsettled_since is not None and self.shown_windows() != shown and
                shown == self.unsettled_since)

    def tell(self, detail):
        """Adds what the last action acted on to its entry in the record."""
        self.last_actions[-1] += " " + detail

    def remember(self, node):
        if id(node) not in self.known_ids:
            self.known_ids.add(id(node))
            self.known.append(node)

    def meet(self, window):
        if id(window) in self.windows_met:
            return
        nodes = [window] + (self.safe(lambda: list(window)) or [])
        self.windows_met[id(window)] = nodes
        for node in nodes:
            self.remember(node)

    def pick(self, number, role=None):
        candidates = [node for node in self.known if role is None or self.safe(lambda: node.getRole()) == role]
        if not candidates:
            return None
        return candidates[int(number * len(candidates)) % len(candidates)]

    @staticmethod
    def safe(ask):
        """An answer, or None where the object says it is gone or will not say."""
        try:
            return ask()
        except Exception:
            return None

    # A reader's reading of one object: everything it can be asked.
    def read(self, node, number):
        self.safe(lambda: node.name)
        self.safe(lambda: node.description)
        self.safe(lambda: node.getRoleName())
        self.safe(lambda: list(node.getState().getStates()))
        self.safe(lambda: node.getIndexInParent())
        self.safe(lambda: node.parent)
        self.safe(lambda: node.getAttributes())
        relations = self.safe(lambda: node.getRelationSet()) or []
        for relation in relations:
            self.safe(lambda: [relation.getTarget(i).name for i in range(relation.getNTargets())])
        text = self.safe(lambda: node.queryText())
        if text is not None:
            self.safe(lambda: text.getText(0, -1))
            self.safe(lambda: text.getText(int(number * 10) - 3, int(number * 1000)))
        component = self.safe(lambda: node.queryComponent())
        if component is not None:
            self.safe(lambda: component.getExtents(pyatspi.DESKTOP_COORDS))
        action = self.safe(lambda: node.queryAction())
        if action is not None:
            self.safe(lambda: [action.getName(i) for i in range(action.nActions)])
        count = self.safe(lambda: node.childCount) or 0
        # Out of range, both ways: an empty answer and nothing else.
        self.safe(lambda: node.getChildAtIndex(count + int(number * 5)))
        self.safe(lambda: node.getChildAtIndex(-1 - int(number * 5)))

    def walk(self, number):
        def visit(node, depth):
            if node is None or depth > 6:
                return
            self.remember(node)
            self.read(node, number)
            for child in self.safe(lambda: list(node)) or []:
                visit(child, depth + 1)

        visit(self.program.app, 0)

    def act_on(self, node, name, number):
        action = self.safe(lambda: node.queryAction())
        if action is None:
            return
        names = self.safe(lambda: [action.getName(i) for i in range(action.nActions)]) or []
        if name in names:
            index = names.index(name)
        else:
            # An action the object does not offer now: refused, whatever the index.
            index = int(number * 4) - 1
        self.safe(lambda: action.doAction(index))

    def screen_point(self, node, number):
        component = self.safe(lambda: node.queryComponent())
        extents = self.safe(lambda: component.getExtents(pyatspi.DESKTOP_COORDS)) if component else None
        if not extents or extents.width <= 0 or extents.height <= 0:
            return None
        across, down = number, (number * 7919) % 1.0
        return (extents.x + 1 + int(across * max(1, extents.width - 2)),
                extents.y + 1 + int(down * max(1, extents.height - 2)))

    def sheet_x_window(self):
        return [window for window in self.program.x_windows() if window != self.chart_window]

    def perform(self, draws):
        kind_draw, first, second = draws
        choices = ["walk", "read", "press", "back", "stale", "focus", "click", "key", "type", "exit"]
        weights = [3, 16, 20, 10, 8, 12, 15, 18, 8, 1]
        if self.desktop:
            choices += ["look"]
            weights += [25]
        if self.window_manager:
            choices += ["close-sheet", "close-chart", "iconify-and-restore", "focus-away-and-back"]
            weights += [6, 2, 5, 5]
        total = sum(weights)
        point = kind_draw * total
        for kind, weight in zip(choices, weights):
            if point < weight:
                break
            point -= weight
        self.counts[kind] += 1
        self.last_actions.append("%d %s" % (self.number, kind))
        key = KEYS[int(first * len(KEYS)) % len(KEYS)]
        if kind in ("press", "click", "back", "exit", "close-sheet", "close-chart") or (
                kind == "key" and key in ("space", "Return", "alt+u", "alt+F4")):
            self.unsettled_since = self.shown_windows()

        if kind == "walk":
            self.walk(first)
        elif kind == "read":
            node = self.pick(first)
            if node is not None:
                self.read(node, second)
        elif kind == "press":
            node = self.pick(first, pyatspi.ROLE_PUSH_BUTTON)
            if node is not None:
                self.tell("%r" % self.safe(lambda: node.name))
                self.act_on(node, "Press", second)
        elif kind == "back":
            # "Back to Table" of any sheet met so far: the open one's closes it, a closed one's is gone.
            backs = [node for node in self.known if self.safe(lambda node=node: node.name) == "Back to Table"]
            if backs:
                self.act_on(backs[int(first * len(backs)) % len(backs)], "Press", second)
        elif kind == "stale":
            # An object of a window that has closed, asked everything again and pressed: it is gone.
            shown = {id(window) for _, _, window in self.safe(self.program.windows) or []}
            gone = [node for key, nodes in self.windows_met.items() if key not in shown for node in nodes]
            if gone:
                node = gone[int(first * len(gone)) % len(gone)]
                self.read(node, second)
                self.act_on(node, "Press", second)
                # The library answers -1 children, or raises, where the program says there is no such object.
                if self.safe(lambda: node.getRoleName()) is None or (self.safe(lambda: node.childCount) or 0) < 0:
                    self.counts["answered-gone"] += 1
        elif kind == "focus":
            node = self.pick(first, pyatspi.ROLE_PUSH_BUTTON)
            if node is not None:
                self.tell("%r" % self.safe(lambda: node.name))
                if second < 0.5:
                    self.act_on(node, "SetFocus", second)
                else:
                    self.safe(lambda: node.queryComponent().grabFocus())
        elif kind == "click":
            node = self.pick(first)
            point = self.screen_point(node, second) if node is not None else None
            if point is not None:
                self.tell("%r at %d,%d" % (self.safe(lambda: node.name), point[0], point[1]))
                xtool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "--delay", "0", "1")
        elif kind == "key":
            self.tell(key)
            xtool("xdotool", "key", key)
        elif kind == "type":
            self.tell(repr(WORDS[int(first * len(WORDS)) % len(WORDS)]))
            xtool("xdotool", "type", WORDS[int(first * len(WORDS)) % len(WORDS)])
        elif kind == "look":
            return self.change_look(first, second)
        elif kind == "exit":
            # Exit by a reader or by its access key: the program ends unless a sheet is open.
            exit_buttons = [n for n in self.known if self.safe(lambda n=n: n.name) == "Exit"]
            if second < 0.5 and exit_buttons:
                self.act_on(exit_buttons[-1], "Press", second)
            else:
                xtool("xdotool", "key", "alt+x")
        elif kind == "close-sheet":
            for window in self.sheet_x_window():
                xtool("wmctrl", "-i", "-c", window)
        elif kind == "close-chart":
            xtool("wmctrl", "-i", "-c", self.chart_window)
        elif kind == "iconify-and-restore":
            xtool("xdotool", "windowminimize", self.chart_window)
            xtool("wmctrl", "-i", "-a", self.chart_window)
            return self.sheet_stays_on_top()
        elif kind == "focus-away-and-back":
            if self.other_window:
                xtool("wmctrl", "-i", "-a", self.other_window)
                wait_until(lambda: xtool("xdotool", "getwindowfocus").strip() == self.other_window, SETTLE_S)
            xtool("wmctrl", "-i", "-a", self.chart_window)
            return self.sheet_stays_on_top()
        return None

    def end_program(self):
        """Closes the open sheet, if any, and presses Exit, as a reader would; whether the program ended."""
        for role, _, window in self.safe(self.program.windows) or []:
            if role == pyatspi.ROLE_DIALOG:
                for child in self.safe(lambda: list(window)) or []:
                    if self.safe(lambda: child.name) == "Back to Table":
                        self.act_on(child, "Press", 0)
        if not wait_until(
                lambda: pyatspi.ROLE_DIALOG not in [role for role, _, _ in self.safe(self.program.windows) or []],
                SETTLE_S):
            return False
        self.walk(0.5)
        exit_buttons = [n for n in self.known if self.safe(lambda n=n: n.name) == "Exit"]
        for button in reversed(exit_buttons):
            self.act_on(button, "Press", 0)
            if wait_until(lambda: not self.program.alive(), SETTLE_S):
                return True
        return not self.program.alive()

    def sheet_stays_on_top(self):
        """With a sheet open, once the manager has given the program back the keyboard: the sheet lies above
        the chart and has the focus."""
        sheets = self.sheet_x_window()
        if not sheets or not self.program.alive():
            return None
        sheet = sheets[0]

        def above_and_focused():
            stacking = xtool("xprop", "-root", "_NET_CLIENT_LIST_STACKING").split("#")[-1]
            order = [str(int(word.strip(), 16)) for word in stacking.split(",") if word.strip()]
            focus = xtool("xdotool", "getwindowfocus").strip()
            return (sheet in order and self.chart_window in order and
                    order.index(sheet) > order.index(self.chart_window) and focus == sheet)

        if wait_until(above_and_focused, SETTLE_S):
            return None
        if sheet not in self.sheet_x_window():
            return None  # closed meanwhile
        return "the sheet is not above the chart with the focus after the window manager gave it back"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--first", type=int, default=0)
    parser.add_argument("--actions", type=int, required=True)
    parser.add_argument("--window-manager", action="store_true")
    parser.add_argument("--other-window", default="")
    parser.add_argument("--desktop", default="")
    parser.add_argument("--xsettingsd", type=int, default=0)
    options = parser.parse_args()

    program = Program(options.pid)
    if not wait_until(program.find_app, PATIENCE_S):
        print("broken %d: the program never came onto the accessibility bus" % options.first, flush=True)
        return 1
    desktop = Desktop(options.desktop, options.xsettingsd) if options.desktop else None
    monkey = Monkey(program, options.seed, options.window_manager, options.other_window, desktop)
    chart = wait_until(lambda: [role for role, _, _ in program.windows() if role == pyatspi.ROLE_FRAME] and
                       program.x_windows(), PATIENCE_S)
    if not chart:
        print("broken %d: the chart never showed" % options.first, flush=True)
        return 1
    monkey.chart_window = chart[0]
    monkey.walk(0.5)

    draws = [(monkey.random.random(), monkey.random.random(), monkey.random.random())
             for _ in range(options.actions)]
    outcome, status = "done %d" % options.actions, 0
    for number in range(options.first, options.actions):
        monkey.number = number
        broken = monkey.perform(draws[number])
        if not program.alive():
            outcome = "ended %d" % number
            break
        broken = broken or monkey.safe(monkey.check)
        if pyatspi.ROLE_DIALOG in [role for role, _, _ in monkey.safe(program.windows) or []]:
            monkey.counts["with-a-sheet-open"] += 1
        if broken:
            outcome, status = "broken %d: %s; the last actions: %s" % (number, broken, "; ".join(
                monkey.last_actions)), 1
            break
        # A window that opened brings new objects to remember, and to ask again once it has closed.
        for _, _, window in monkey.safe(program.windows) or []:
            monkey.meet(window)
        if monkey.unsettled_since is not None and monkey.shown_windows() != monkey.unsettled_since:
            monkey.unsettled_since = None
    if status == 0 and outcome.startswith("done") and not monkey.end_program():
        outcome, status = "broken %d: the program did not end through Back to Table and Exit" % options.actions, 1
    print(outcome, flush=True)
    print("actions " + " ".join("%s=%d" % item for item in sorted(monkey.counts.items())), flush=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
