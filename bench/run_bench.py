#!/usr/bin/python3
"""Times the program's start-up and measures its memory against a bare Qt window and gperiodic.

Everything runs in a private Xvfb with a private session bus, the programs taking turns, each started N times
after one warm-up run. vantric-bench-probe does the timing from the X server's events. Prints a table of
medians and ratios and writes it, with every run, as TSV and a PNG chart under the output folder. The program is
also started under each desktop's environment, with a desktop portal on the session bus and without one, against
its start with no desktop named and no portal.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

TIME_METRICS = [("window", "time to window (ms)"), ("first_paint", "first paint (ms)"),
                ("settled", "paint settled (ms)")]
MEMORY_METRICS = [("rss_kib", "RSS (MiB)"), ("uss_kib", "USS (MiB)"), ("dirty_kib", "private dirty (MiB)")]
# gperiodic's window has a background that the X server paints as it maps it, so its first drawing is not
# its own: only its settled paint compares.
NOT_COMPARABLE = {("gperiodic", "first_paint")}
# The environments the desktops give a program: under GNOME and Xfce a plain Qt program loads Qt's GTK theme where
# it is installed, under KDE Qt's own KDE theme, which is built in. The program loads neither.
DESKTOPS = [("bare", {}), ("GNOME", {"XDG_CURRENT_DESKTOP": "GNOME"}), ("XFCE", {"XDG_CURRENT_DESKTOP": "XFCE"}),
            ("KDE", {"XDG_CURRENT_DESKTOP": "KDE", "KDE_SESSION_VERSION": "5"})]
DESKTOP_METRICS = [("window", "time to window (ms)"), ("uss_kib", "USS (MiB)")]
# A portal's appearance settings on the session bus, saying what a light desktop says: the look stays classic.
PORTAL_STANDIN = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tests", "portal_standin.py")
PORTAL_SETTINGS = ["org.freedesktop.appearance/color-scheme=u:0", "org.freedesktop.appearance/contrast=u:0",
                   "org.gnome.desktop.a11y.interface/high-contrast=b:false"]
# A light KDE colour scheme, which the program reads under KDE.
BREEZE = ("[Colors:Window]\nBackgroundNormal=239,240,241\nForegroundNormal=35,38,41\n"
          "[Colors:Button]\nBackgroundNormal=252,252,252\nForegroundNormal=35,38,41\n"
          "[Colors:Selection]\nBackgroundNormal=61,174,233\nForegroundNormal=255,255,255\n"
          "[Colors:View]\nBackgroundNormal=255,255,255\nForegroundNormal=35,38,41\n")


def start_x_server():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
                               "tcp", "-noreset", "-dpi", "96"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as display:
        number = display.readline().strip()
    if not number:
        server.kill()
        sys.exit("Xvfb did not start")
    return server, ":" + number


# A session bus that starts no service on request: only what the benchmark starts runs on it. With the system's
# session configuration, a plain Qt 6.8 window (the floor) starts the desktop portal wherever it is installed, which
# then holds the portal's name against the stand-in and runs on through the rows that are to have no portal.
SESSION_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def start_session_bus(folder):
    config = os.path.join(folder, "session-bus.conf")
    with open(config, "w", encoding="utf-8") as file:
        file.write(SESSION_BUS_CONFIG % folder)
    bus = subprocess.Popen(["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        bus.kill()
        sys.exit("dbus-daemon did not start")
    return bus, address


def start_portal(environment):
    """The stand-in portal on the session bus, once it owns its name."""
    portal = subprocess.Popen([sys.executable, PORTAL_STANDIN] + PORTAL_SETTINGS, stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, env=environment, text=True)
    if portal.stdout.readline().strip() != "ready":
        portal.kill()
        sys.exit("the stand-in portal did not start")
    return portal


def stop_portal(portal):
    # It ends at the end of its input.
    portal.stdin.close()
    portal.wait()


def desktop_rows():
    """(name, portal, extra environment) of each desktop, without a portal and then with one."""
    return [(name, portal, settings) for portal in (False, True) for name, settings in DESKTOPS]


def desktop_libraries(runs):
    """What the runs of one desktop's row had mapped of Qt's platform-theme plugins and GTK, once settled."""
    themes = sum(1 for run in runs if run.get("platform_themes", 0) > 0)
    gtk = sum(1 for run in runs if run.get("gtk_libraries", 0) > 0)
    if themes == 0 and gtk == 0:
        return "neither"
    return "platform theme in %d of %d runs, GTK in %d" % (themes, len(runs), gtk)


def probe(probe_path, arguments, environment):
    result = subprocess.run([probe_path] + arguments, env=environment, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.exit("vantric-bench-probe %s failed:\n%s" % (" ".join(arguments), result.stderr))
    return result.stdout.splitlines()


def count_instructions(probe_path, command, environment):
    """Instructions from exec to a settled window under callgrind: steady where the machine's load is not."""
    environment = dict(environment, VANTRIC_BENCH_QUIET_MS="3000")
    result = subprocess.run([probe_path, "launch", "valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"]
                            + command, env=environment, capture_output=True, text=True, check=False)
    found = re.search(r"Collected : (\d+)|I\s+refs:\s+([\d,]+)", result.stderr)
    if result.returncode != 0 or not found:
        return -1.0
    return float((found.group(1) or found.group(2)).replace(",", "")) / 1.0e6


def launch_figures(lines):
    figures = {}
    for line in lines:
        key, value = line.split()
        figures[key] = float(value)
    return figures


def percentile(values, fraction):
    ordered = sorted(values)
    rank = fraction * (len(ordered) - 1)
    low = int(rank)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (rank - low)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default="build", help="the build folder (default: build)")
    parser.add_argument("--runs", type=int, default=9, help="starts of each program after the warm-up (default: 9)")
    parser.add_argument("--openings", type=int, default=1000,
                        help="sheet openings after the first round of 112, for the growth figure (default: 1000)")
    parser.add_argument("--out", help="where the TSV and PNG files go (default: BUILD/bench)")
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    out = os.path.abspath(options.out or os.path.join(build, "bench"))
    os.makedirs(out, exist_ok=True)
    probe_path = os.path.join(build, "vantric-bench-probe")

    programs = [("Vantric", [os.path.join(build, "Vantric")]), ("floor", [os.path.join(build, "vantric-floor")])]
    gperiodic = shutil.which("gperiodic")
    if gperiodic:
        programs.append(("gperiodic", [gperiodic]))

    # A program just built has its pages still waiting to be written back, and the kernel counts such pages as
    # dirty in every process that maps them: written out first, they count as what they are.
    os.sync()
    server, display = start_x_server()
    runtime = tempfile.mkdtemp(prefix="vantric-bench-")
    bus, address = start_session_bus(runtime)
    environment = {key: value for key, value in os.environ.items()
                   if not key.startswith(("QT_", "WAYLAND_", "XDG_", "GDK_", "DBUS_"))}
    environment.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=address, XDG_RUNTIME_DIR=runtime,
                       HOME=runtime)
    try:
        for name, command in programs:
            probe(probe_path, ["launch"] + command, environment)
        runs = {name: [] for name, _ in programs}
        for round_number in range(options.runs):
            for name, command in programs:
                runs[name].append(launch_figures(probe(probe_path, ["launch"] + command, environment)))
            print("round %d of %d" % (round_number + 1, options.runs), file=sys.stderr)
        # The program under each desktop, the rows taking turns too: those without a portal, then those with one.
        config = os.path.join(runtime, ".config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "kdeglobals"), "w", encoding="utf-8") as file:
            file.write(BREEZE)
        desktops = desktop_rows()
        desktop_runs = {(name, portal): [] for name, portal, _ in desktops}
        for round_number in range(options.runs + 1):
            portal_process = None
            for name, portal, settings in desktops:
                if portal and portal_process is None:
                    portal_process = start_portal(environment)
                figures = launch_figures(probe(probe_path, ["launch"] + programs[0][1],
                                               dict(environment, **settings)))
                # The first round is the warm-up.
                if round_number > 0:
                    desktop_runs[(name, portal)].append(figures)
            stop_portal(portal_process)
            print("desktops: round %d of %d" % (round_number + 1, options.runs + 1), file=sys.stderr)
        # The instructions too, which the machine's load does not move as it moves the times.
        desktop_instructions = {}
        if shutil.which("valgrind"):
            portal_process = None
            for name, portal, settings in desktops:
                if portal and portal_process is None:
                    portal_process = start_portal(environment)
                desktop_instructions[(name, portal)] = count_instructions(probe_path, programs[0][1],
                                                                          dict(environment, **settings))
            stop_portal(portal_process)
        instructions = {}
        if shutil.which("valgrind"):
            for name, command in programs:
                instructions[name] = count_instructions(probe_path, command, environment)
        centres = os.path.join(runtime, "centres")
        with open(centres, "w", encoding="utf-8") as file:
            subprocess.run([os.path.join(build, "vantric-bench-buttons")], stdout=file, check=True)
        sheet_lines = probe(probe_path, ["sheets", str(112 + options.openings), centres] + programs[0][1],
                            environment)
    finally:
        bus.terminate()
        server.terminate()
        bus.wait()
        server.wait()
        shutil.rmtree(runtime, ignore_errors=True)

    sheets = [line.split() for line in sheet_lines if line.startswith("sheet ")][:112]
    to_map = [float(fields[2]) for fields in sheets]
    to_paint = [float(fields[3]) for fields in sheets]
    memory = [line.split() for line in sheet_lines if line.startswith("memory_after ")]
    first_round = next(fields for fields in memory if fields[1] == "112")
    last = memory[-1]

    medians = {name: {key: statistics.median(run[key] for run in runs[name])
                      for key, _ in TIME_METRICS + MEMORY_METRICS} for name, _ in programs}
    for name, _ in programs:
        for key, _ in MEMORY_METRICS:
            medians[name][key] /= 1024.0

    names = [name for name, _ in programs]
    header = ["figure"] + names + ["Vantric / floor"] + (["Vantric / gperiodic"] if gperiodic else [])
    rows = []
    for key, label in TIME_METRICS + MEMORY_METRICS:
        row = [label] + ["%.1f" % medians[name][key]
                         if medians[name][key] >= 0 and (name, key) not in NOT_COMPARABLE else "-" for name in names]
        for yardstick in names[1:]:
            base = medians[yardstick][key] if (yardstick, key) not in NOT_COMPARABLE else -1
            mine = medians["Vantric"][key]
            if key.endswith("_kib"):
                row.append("%+.1f MiB" % (mine - base))
            else:
                row.append("%.2fx" % (mine / base) if base > 0 and mine >= 0 else "-")
        rows.append(row)
    blank = [""] * (len(names) - 1) + [""] * (len(header) - len(names) - 1)
    if instructions:
        row = ["instructions to settled (millions, callgrind)"] + [
            "%.1f" % instructions[name] if instructions[name] >= 0 else "-" for name in names]
        for yardstick in names[1:]:
            base, mine = instructions[yardstick], instructions["Vantric"]
            row.append("%.2fx" % (mine / base) if base > 0 and mine > 0 else "-")
        rows.append(row)
    rows.append(["click to sheet mapped, median / p95 (ms)", "%.1f / %.1f" % (statistics.median(to_map),
                                                                             percentile(to_map, 0.95))] + blank)
    rows.append(["click to sheet painted, median / p95 (ms)", "%.1f / %.1f" % (statistics.median(to_paint),
                                                                              percentile(to_paint, 0.95))] + blank)
    growth = (int(last[2]) - int(first_round[2])) / 1024.0
    rows.append(["RSS after 112 / after %d more openings (MiB)" % (int(last[1]) - 112),
                 "%.1f / %.1f (%+.2f)" % (int(first_round[2]) / 1024.0, int(last[2]) / 1024.0, growth)] + blank)
    dirty_growth = (int(last[4]) - int(first_round[4])) / 1024.0
    rows.append(["private dirty after 112 / after %d more openings (MiB)" % (int(last[1]) - 112),
                 "%.1f / %.1f (%+.2f)" % (int(first_round[4]) / 1024.0, int(last[4]) / 1024.0, dirty_growth)]
                + blank)

    table = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    table += ["| " + " | ".join(row) + " |" for row in rows]
    print("\n".join(table))

    desktop_medians = {row: {key: statistics.median(run[key] for run in desktop_runs[row])
                             for key, _ in DESKTOP_METRICS} for row in desktop_runs}
    for figures in desktop_medians.values():
        figures["uss_kib"] /= 1024.0
    metrics = list(DESKTOP_METRICS)
    if desktop_instructions:
        metrics.append(("instructions", "instructions to settled (millions, callgrind)"))
        for row, figures in desktop_medians.items():
            figures["instructions"] = desktop_instructions[row]
    bare = desktop_medians[("bare", False)]
    desktop_header = ["desktop", "portal"] + [label for _, label in metrics] + [
        label.split(" (")[0] + " / bare" for _, label in metrics]
    desktop_header.append("platform theme or GTK mapped")
    desktop_table_rows = []
    for name, portal, _ in desktops:
        figures = desktop_medians[(name, portal)]
        desktop_table_rows.append([name, "yes" if portal else "no"] +
                                  ["%.1f" % figures[key] if figures[key] >= 0 else "-" for key, _ in metrics] +
                                  ["%.3fx" % (figures[key] / bare[key]) if figures[key] > 0 and bare[key] > 0
                                   else "-" for key, _ in metrics] +
                                  [desktop_libraries(desktop_runs[(name, portal)])])
    table = ["| " + " | ".join(desktop_header) + " |", "|" + "---|" * len(desktop_header)]
    table += ["| " + " | ".join(row) + " |" for row in desktop_table_rows]
    print("\nThe program under each desktop's environment, against bare (no desktop named, no portal):")
    print("\n".join(table))
    print("\n%d runs each after a warm-up; medians. Written to %s" % (options.runs, out))

    with open(os.path.join(out, "bench.tsv"), "w", encoding="utf-8") as tsv:
        for row in [header] + rows:
            tsv.write("\t".join(row) + "\n")
    with open(os.path.join(out, "desktops.tsv"), "w", encoding="utf-8") as tsv:
        for row in [desktop_header] + desktop_table_rows:
            tsv.write("\t".join(row) + "\n")
    with open(os.path.join(out, "runs.tsv"), "w", encoding="utf-8") as tsv:
        keys = [key for key, _ in TIME_METRICS + MEMORY_METRICS]
        tsv.write("\t".join(["program", "run"] + keys) + "\n")
        for name in names:
            for number, run in enumerate(runs[name], 1):
                tsv.write("\t".join([name, str(number)] + ["%.3f" % run[key] for key in keys]) + "\n")
        for name, portal, _ in desktops:
            for number, run in enumerate(desktop_runs[(name, portal)], 1):
                label = "Vantric, %s, %s" % (name, "portal" if portal else "no portal")
                tsv.write("\t".join([label, str(number)] + ["%.3f" % run[key] for key in keys]) + "\n")
    with open(os.path.join(out, "sheets.tsv"), "w", encoding="utf-8") as tsv:
        tsv.write("element\tto_map_ms\tto_paint_ms\n")
        for fields in sheets:
            tsv.write("\t".join(fields[1:]) + "\n")
    draw_chart(os.path.join(out, "bench.png"), names, medians, to_paint)


def draw_chart(path, names, medians, to_paint):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    figure, (times, memory, clicks) = plt.subplots(1, 3, figsize=(14, 4.5))
    width = 0.8 / len(names)
    for index, name in enumerate(names):
        offsets = [position + index * width for position in range(len(TIME_METRICS))]
        heights = [0 if (name, key) in NOT_COMPARABLE else max(medians[name][key], 0) for key, _ in TIME_METRICS]
        times.bar(offsets, heights, width, label=name)
        offsets = [position + index * width for position in range(len(MEMORY_METRICS))]
        memory.bar(offsets, [medians[name][key] for key, _ in MEMORY_METRICS], width, label=name)
    times.set_xticks([position + width * (len(names) - 1) / 2 for position in range(len(TIME_METRICS))])
    times.set_xticklabels([label for _, label in TIME_METRICS])
    times.set_title("Start-up, medians")
    times.legend()
    memory.set_xticks([position + width * (len(names) - 1) / 2 for position in range(len(MEMORY_METRICS))])
    memory.set_xticklabels([label for _, label in MEMORY_METRICS])
    memory.set_title("Memory once settled, medians")
    clicks.hist(to_paint, bins=30)
    clicks.axvline(1000.0 / 60.0, color="red", linestyle="--", label="one 60 Hz frame")
    clicks.set_title("Click to sheet painted (ms), 112 sheets")
    clicks.legend()
    figure.tight_layout()
    figure.savefig(path, dpi=80)


if __name__ == "__main__":
    main()
