"""Prints the ratios of the Google Benchmark results (JSON files from
vintrel-bench and vintrel-bench-window) beside their targets."""
import json
import sys

times = {}
for path in sys.argv[1:]:
    with open(path) as f:
        for result in json.load(f)["benchmarks"]:
            times[result["name"]] = result["real_time"]  # in ms: every case runs in ms

SMALL, ORDINALS = 5000, 65535

# (what, measured, baseline, target): measured / baseline at most target;
# a target of None marks a ratio shown only to explain another.
checks = []
for mode in ("external", "loader"):
    checks.append((f"unit generation, {mode} + stdcall, {ORDINALS} routines, / memcpy of its size",
                   f"generate/{mode}/{ORDINALS}", f"memcpy/{mode}/{ORDINALS}", 10))
# Not a target: what the generator costs beside a memcpy that, like it, writes new pages.
for mode in ("external", "loader"):
    checks.append((f"unit generation, {mode} + stdcall, {ORDINALS} routines, / memcpy into new pages",
                   f"generate/{mode}/{ORDINALS}", f"memcpy_new_pages/{mode}/{ORDINALS}", None))
# Not a target: what Build's check of the texts' types adds to each generation.
for mode in ("external", "loader"):
    checks.append((f"Build's type check, {mode}, {ORDINALS} routines, / unit generation",
                   f"unknown_types/{mode}/{ORDINALS}", f"generate/{mode}/{ORDINALS}", None))
for mode in ("external", "loader"):
    checks.append((f"ReadUnit of the {mode} unit, {ORDINALS} names, / line splitting",
                   f"read_unit/{mode}/{ORDINALS}", f"split_lines/{mode}/{ORDINALS}", 8))
for step in ("load_dll/x86", "load_dll/x64", "generate/external", "generate/loader", "read_unit/external",
             "read_unit/loader", "find_row/every_name"):
    checks.append((f"growth of {step}, {ORDINALS} / {SMALL} names (13.1x the names)",
                   f"{step}/{ORDINALS}", f"{step}/{SMALL}", 20))
for arch in ("x86", "x64"):
    checks.append((f"growth of load_dll/{arch}, 200000 / {ORDINALS} names (3.05x the names)",
                   f"load_dll/{arch}/200000", f"load_dll/{arch}/{ORDINALS}", 3.05 * 20 / 13.1))
for step in ("open", "build"):
    checks.append((f"window {step} / library {step}, {ORDINALS} names",
                   f"window_{step}/{ORDINALS}", f"library_{step}/{ORDINALS}", 2))

print("| Check | Measured ms | Baseline ms | Ratio | Target | Met |")
print("|---|---:|---:|---:|---:|---|")
for what, measured, baseline, target in checks:
    if measured not in times or baseline not in times:
        continue
    ratio = times[measured] / times[baseline]
    bound, met = ("-", "-") if target is None else (f"<= {target:.1f}", "yes" if ratio <= target else "NO")
    print(f"| {what} | {times[measured]:.2f} | {times[baseline]:.2f} | {ratio:.2f} | {bound} | {met} |")
