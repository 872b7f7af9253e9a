#!/usr/bin/python3
"""Random, seeded actions on the running program, as the clients of a desktop make them: a reader and a
voice-control program over the accessibility bus, a person's mouse and keyboard, and the window manager.

Usage: atspi_monkey.py --pid PID --seed SEED --first K --actions N [--window-manager] [--other-window ID]

Plays actions K to N-1 of the sequence that SEED draws; each action draws the same count of numbers whatever
the state, so that a later call replays the rest of the same sequence. After each action it checks what must
always hold: at most one sheet is open, and the chart is loaded while one is. A reference to an object of a
window that has closed is kept and asked again later: it must answer that it is gone.

The last line it prints says how it ended:
  done N            every action was made, then the program was ended through Back to Table and Exit
  ended K           action K ended the program (Exit, or the chart closed); the caller starts it again
  broken K: WHY     after action K something that must hold did not (exit status 1)
Then one line of counts, "actions kind=count ...".
"""

import argparse
import collections
import random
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


def xtool(*words):
    result = subprocess.run(list(words), capture_output=True, text=True, timeout=30)
    return result.stdout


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
    def __init__(self, program, seed, window_manager, other_window):
        self.program = program
        self.random = random.Random(seed)
        self.window_manager = window_manager
        self.other_window = other_window
        self.known = []  # every object met so far, those of closed windows included
        self.known_ids = set()
        self.windows_met = {}  # each window met, by id, with its objects
        self.counts = collections.Counter()
        self.chart_window = None

    # What the program shows now, over the bus.
    def check(self):
        shown = self.program.windows()
        dialogs = [name for role, name, _ in shown if role == pyatspi.ROLE_DIALOG]
        frames = [name for role, name, _ in shown if role == pyatspi.ROLE_FRAME]
        if len(dialogs) > 1:
            return "%d sheets are open at once: %s" % (len(dialogs), ", ".join(dialogs))
        if dialogs and not frames:
            return 'the sheet "%s" is open without the chart' % dialogs[0]
        return None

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

        if kind == "walk":
            self.walk(first)
        elif kind == "read":
            node = self.pick(first)
            if node is not None:
                self.read(node, second)
        elif kind == "press":
            node = self.pick(first, pyatspi.ROLE_PUSH_BUTTON)
            if node is not None:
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
                if second < 0.5:
                    self.act_on(node, "SetFocus", second)
                else:
                    self.safe(lambda: node.queryComponent().grabFocus())
        elif kind == "click":
            node = self.pick(first)
            point = self.screen_point(node, second) if node is not None else None
            if point is not None:
                xtool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "--delay", "0", "1")
        elif kind == "key":
            xtool("xdotool", "key", KEYS[int(first * len(KEYS)) % len(KEYS)])
        elif kind == "type":
            xtool("xdotool", "type", WORDS[int(first * len(WORDS)) % len(WORDS)])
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
    options = parser.parse_args()

    program = Program(options.pid)
    if not wait_until(program.find_app, PATIENCE_S):
        print("broken %d: the program never came onto the accessibility bus" % options.first, flush=True)
        return 1
    monkey = Monkey(program, options.seed, options.window_manager, options.other_window)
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
        broken = monkey.perform(draws[number])
        if not program.alive():
            outcome = "ended %d" % number
            break
        broken = broken or monkey.safe(monkey.check)
        if pyatspi.ROLE_DIALOG in [role for role, _, _ in monkey.safe(program.windows) or []]:
            monkey.counts["with-a-sheet-open"] += 1
        if broken:
            outcome, status = "broken %d: %s" % (number, broken), 1
            break
        # A window that opened brings new objects to remember, and to ask again once it has closed.
        for _, _, window in monkey.safe(program.windows) or []:
            monkey.meet(window)
    if status == 0 and outcome.startswith("done") and not monkey.end_program():
        outcome, status = "broken %d: the program did not end through Back to Table and Exit" % options.actions, 1
    print(outcome, flush=True)
    print("actions " + " ".join("%s=%d" % item for item in sorted(monkey.counts.items())), flush=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
