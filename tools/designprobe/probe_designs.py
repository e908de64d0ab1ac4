#!/usr/bin/env python3
"""Runs DesignProbe on every design named (files or folders of .homx files), one at a time, and
prints a line per design: the GUI thread's longest step (processor and wall time, and what the
probe was doing when it ended), the open, the
first frame, the redraw, the plan's repaint and its paint at the design's middle and zoomed in there,
the PNG export and its longest step, the save (Ctrl+S) and the open of what it wrote, each with its
longest step, the longest step of the user's actions (select, copy, move, save, delete, undo,
redo) and which one it was, the close and its longest step, the peak memory, the longest frame in
the processor time of all the program's threads (and what the probe was doing then) and any
refusal.

usage: probe_designs.py [--probe build/bin/DesignProbe] [--timeout 300] DESIGN_OR_FOLDER...
Runs each probe under its own xvfb-run with Mesa's software renderer, as the tests do. A design
whose probe passes the time limit or fails is reported as such; the others go on."""
import argparse, os, re, signal, subprocess, sys, time

FIELDS = [
    ("open", r"open ([\d.]+)s cpu"),
    ("first", r"first frame ([\d.]+)s cpu"),
    ("built", r"built ([\d.]+)s cpu"),
    ("redraw", r"redraw [\d.]+s cpu ([\d.]+)s wall"),
    ("stall", r"longest stall ([\d.]+)s"),
    ("step", r"longest step ([\d.]+)s cpu"),
    ("stepwall", r"longest step [\d.]+s cpu ([\d.]+)s wall"),
    ("where", r"longest step [\d.]+s cpu [\d.]+s wall in ([^|]+?) \|"),
    ("frame", r"longest frame ([\d.]+)s cpu"),
    ("framewhere", r"longest frame [\d.]+s cpu [\d.]+s wall in ([^|]+?) \|"),
    ("close", r"close ([\d.]+)s cpu"),
    ("closestep", r"close [\d.]+s cpu [\d.]+s wall \(longest step ([\d.]+)s cpu"),
    ("peak", r"peak (\d+) MiB"),
    ("repaint", r"plan repaint ([\d.]+)s cpu"),
    ("middle", r"plan middle ([\d.]+)s cpu"),
    ("zoomed", r"plan zoomed ([\d.]+)s cpu"),
    ("export", r"export ([\d.]+)s cpu"),
    ("exportstep", r"export [\d.]+s cpu [\d.]+s wall \(longest step ([\d.]+)s cpu"),
    ("savestep", r"save [\d.]+s cpu [\d.]+s wall \(longest step ([\d.]+)s cpu"),
    ("reopenstep", r"reopen [\d.]+s cpu [\d.]+s wall \(longest step ([\d.]+)s cpu"),
]


# Each of the user's actions: " | NAME C s cpu W s wall (longest L s)".
ACTION = re.compile(r"\| ([a-z][a-z0-9 ]*?) [\d.]+s cpu [\d.]+s wall \(longest ([\d.]+)s\)")


def longest_action(line):
    actions = [(float(longest), name) for name, longest in ACTION.findall(line)]
    return max(actions) if actions else (None, "-")


def designs(paths):
    for path in paths:
        if os.path.isdir(path):
            for name in sorted(os.listdir(path)):
                if name.endswith(".homx"):
                    yield os.path.join(path, name)
        else:
            yield path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", default=os.path.join(os.path.dirname(__file__), "../../build/bin/DesignProbe"))
    parser.add_argument("--timeout", type=int, default=300)
    parser.add_argument("paths", nargs="+")
    args = parser.parse_args()
    probe = os.path.abspath(args.probe)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", LIBGL_ALWAYS_SOFTWARE="1")
    print("%-34s %6s %6s %6s %6s %6s %6s %6s %6s %7s %6s %6s %6s %6s %6s %6s %6s %6s %6s %-14s  %-24s %6s  %-24s %s" % (
        "design", "step", "(wall)", "open", "first", "built", "redraw", "close", "(step)", "peakMiB", "repnt", "middle",
        "zoomed", "export", "(step)", "save", "reopen", "stall", "action", "(which)", "longest step in", "frame",
        "longest frame in", "message"))
    for design in designs(args.paths):
        name = os.path.splitext(os.path.basename(design))[0]
        start = time.time()
        # A session of its own, so that a probe past the time limit is ended with its X server
        # and nothing else.
        proc = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", probe, os.path.abspath(design)],
                                cwd=os.path.dirname(probe), env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True, start_new_session=True)
        try:
            stdout, stderr = proc.communicate(timeout=args.timeout)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.communicate()
            print("%-34s no answer in %d s" % (name, args.timeout), flush=True)
            continue
        run = subprocess.CompletedProcess(proc.args, proc.returncode, stdout, stderr)
        line = next((l for l in run.stdout.splitlines() if l.startswith("open ")), None)
        if line is None:
            tail = (run.stderr.strip().splitlines() or ["?"])[-1]
            print("%-34s failed (%d) after %.0f s: %s" % (name, run.returncode, time.time() - start, tail), flush=True)
            continue
        got = {}
        for key, pattern in FIELDS:
            m = re.search(pattern, line)
            got[key] = m.group(1) if m else "-"
        message = line.rsplit("| message: ", 1)[-1]
        action, which = longest_action(line)
        print("%-34s %6s %6s %6s %6s %6s %6s %6s %6s %7s %6s %6s %6s %6s %6s %6s %6s %6s %6s %-14s  %-24s %6s  %-24s %s" % (
            name, got["step"], got["stepwall"], got["open"], got["first"], got["built"], got["redraw"], got["close"],
            got["closestep"], got["peak"], got["repaint"], got["middle"], got["zoomed"], got["export"],
            got["exportstep"], got["savestep"], got["reopenstep"], got["stall"],
            "-" if action is None else "%.2f" % action, which, got["where"], got["frame"], got["framewhere"], message),
            flush=True)


if __name__ == "__main__":
    sys.exit(main())
