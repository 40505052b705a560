"""Times program starts, interleaved: each round runs every program once, in
turn, so a change in the machine's load falls on all of them alike.

  start_times.py exports ROUNDS NAME=COMMAND...
      runs each command to its end; prints the least wall time, the least CPU
      time (user + system) and the least peak resident set of each.
  start_times.py window ROUNDS NAME=COMMAND...
      runs each command with the first-frame probe preloaded (PROBE in the
      environment names it); prints the least and the median time from the
      start of the process to its first frame, and the least peak resident
      set by then.

COMMAND is split at spaces."""
import os
import statistics
import subprocess
import sys
import time


def run_to_end(argv):
    start = time.monotonic_ns()
    with open(os.devnull, "wb") as sink:
        process = subprocess.Popen(argv, stdout=sink)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic_ns() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv[0]} failed")
    return wall / 1e6, (usage.ru_utime + usage.ru_stime) * 1e3, usage.ru_maxrss


def run_to_first_frame(argv):
    environment = dict(os.environ, LD_PRELOAD=os.environ["PROBE"])
    start = time.monotonic_ns()
    process = subprocess.Popen(argv, stdout=subprocess.PIPE, env=environment)
    out = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0 or not out.strip():
        sys.exit(f"{argv[0]} showed no frame")
    return (int(out) - start) / 1e6, usage.ru_maxrss


def main():
    mode, rounds = sys.argv[1], int(sys.argv[2])
    programs = [spec.split("=", 1) for spec in sys.argv[3:]]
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
        print("| Program | least ms to first frame | x | median ms | x | peak KB | above first KB |")
        print("|---|---:|---:|---:|---:|---:|---:|")
    first = None
    for name, samples in results.items():
        columns = list(zip(*samples))
        if mode == "exports":
            row = (min(columns[0]), min(columns[1]), min(columns[2]))
        else:
            row = (min(columns[0]), statistics.median(columns[0]), min(columns[1]))
        first = first or row
        print(f"| {name} | {row[0]:.2f} | {row[0] / first[0]:.2f} | {row[1]:.2f} | {row[1] / first[1]:.2f}"
              f" | {row[2]} | {row[2] - first[2]} |")

main()
