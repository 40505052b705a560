"""Prints the table of bench/compare-exports from the files it left in a folder:
runN.json (hyperfine), memN.cli and memN.floor (peak KB), nameN (the input)."""
import json
import os
import sys

folder, count = sys.argv[1], int(sys.argv[2])


def read(name):
    with open(os.path.join(folder, name)) as f:
        return f.read().strip()


def label(path):
    """The file name, with the architecture for the runtime DLLs of mingw-w64."""
    arch = next((a for a in ("x86_64", "i686") if f"/{a}-w64-mingw32/" in path), None)
    return f"{os.path.basename(path)} ({arch})" if arch else os.path.basename(path)


rows = []
for n in range(1, count + 1):
    path = read(f"name{n}")
    results = json.loads(read(f"run{n}.json"))["results"]
    means = {r["command"]: r["mean"] * 1000 for r in results}
    # On a loaded machine a run waits for a core; its user + system time does not.
    cpu = {r["command"]: (r["user"] + r["system"]) * 1000 for r in results}
    rows.append((label(path), means, cpu, int(read(f"mem{n}.cli")), int(read(f"mem{n}.floor"))))

tools = list(rows[0][1])
print("Mean ms of each tool, then (x the floor / x vintrel-cli):")
print()
print("| Input | " + " | ".join(tools) + " |")
print("|---|" + "---:|" * len(tools))
for name, means, _, _, _ in rows:
    cells = [f"{means[t]:.1f} ({means[t] / means['floor']:.2f} / {means[t] / means['vintrel-cli']:.2f})" for t in tools]
    print(f"| {name} | " + " | ".join(cells) + " |")

OURS = ("vintrel-cli", "vintrel-cli --json", "floor")
ABOVE_FLOOR_KB = 1024  # the target: the mapping aside, no more memory than the floor, give or take 1 MB

print()
print("| Input | vintrel-cli / floor (target <= 1.5) | --json / plain (target <= 2) | the same in CPU time "
      f"| vintrel-cli peak KB | floor peak KB | above floor KB (target <= {ABOVE_FLOOR_KB}) | vintrel-cli / fastest peer |")
print("|---|---:|---:|---|---:|---:|---:|---:|")
for name, means, cpu, cli, floor in rows:
    peers = [mean for tool, mean in means.items() if tool not in OURS]
    versus_peer = f"{means['vintrel-cli'] / min(peers):.2f}" if peers else "-"
    print(f"| {name} | {means['vintrel-cli'] / means['floor']:.2f} | "
          f"{means['vintrel-cli --json'] / means['vintrel-cli']:.2f} | "
          f"{cpu['vintrel-cli'] / cpu['floor']:.2f} / {cpu['vintrel-cli --json'] / cpu['vintrel-cli']:.2f} | "
          f"{cli} | {floor} | {cli - floor} | {versus_peer} |")
