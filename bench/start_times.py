"""Times program starts, interleaved: each round runs every program once, in
turn, so a change in the machine's load falls on all of them alike.

  start_times.py exports ROUNDS NAME=COMMAND...
      runs each command to its end; prints the least wall time and the least
      CPU time (user + system) of each.
  start_times.py window ROUNDS NAME=COMMAND...
      runs each command with the first-frame probe preloaded (PROBE in the
      environment names it); prints the least and the median time from the
      start of the process to its first frame, and the least CPU time by then.

Both then give each program's peak resident set (by then, for a window).

COMMAND is split at spaces."""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run_to_end(argv):
    start = time.monotonic_ns()
    with open(os.devnull, "wb") as sink:
        process = subprocess.Popen(argv, stdout=sink)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic_ns() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv[0]} failed")
    return wall / 1e6, (usage.ru_utime + usage.ru_stime) * 1e3


def run_to_first_frame(argv):
    environment = dict(os.environ, LD_PRELOAD=os.environ["PROBE"])
    start = time.monotonic_ns()
    process = subprocess.Popen(argv, stdout=subprocess.PIPE, env=environment)
    out = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0 or not out.strip():
        sys.exit(f"{argv[0]} showed no frame")
    return (int(out) - start) / 1e6, (usage.ru_utime + usage.ru_stime) * 1e3


def peak_kb(argv, environment):
    """The least peak resident set of three runs, by GNU time: a child of
    Python would count the pages it shares with Python before its exec."""
    peaks = []
    with tempfile.NamedTemporaryFile() as report:
        for _ in range(3):
            subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + argv, env=environment,
                           stdout=subprocess.DEVNULL, check=True)
            peaks.append(int(open(report.name).read().split()[-1]))
    return min(peaks)


def main():
    mode, rounds = sys.argv[1], int(sys.argv[2])
    programs = [argument.split("=", 1) for argument in sys.argv[3:]]
    measure = run_to_end if mode == "exports" else run_to_first_frame
    results = {name: [] for name, _ in programs}
    for _ in range(rounds):
        for name, command in programs:
            results[name].append(measure(command.split(" ")))
    # A table in Markdown, each measure also as a ratio to the first program's.
    if mode == "exports":
        print("| Program | least wall ms | x | least CPU ms | x | peak KB | above first KB |")
        print("|---|---:|---:|---:|---:|---:|---:|")
    else:
        print("| Program | least ms to first frame | x | median ms | x | least CPU ms | x | peak KB | above first KB |")
        print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    environment = dict(os.environ) if mode == "exports" else dict(os.environ, LD_PRELOAD=os.environ["PROBE"])
    first = None
    for name, command in programs:
        columns = list(zip(*results[name]))
        times = [min(columns[0]), min(columns[1])]
        if mode == "window":
            times.insert(1, statistics.median(columns[0]))
        peak = peak_kb(command.split(" "), environment)
        first = first or (times, peak)
        cells = "".join(f" {t:.2f} | {t / f:.2f} |" for t, f in zip(times, first[0]))
        print(f"| {name} |{cells} {peak} | {peak - first[1]} |")

main()
