"""Prints the table of bench/compare-exports from the files it left in a folder:
runN.json (hyperfine), memN.cli and memN.floor (peak KB), nameN (the input),
namesN (the bytes of its names)."""
import json
import os
import sys

folder, count = sys.argv[1], int(sys.argv[2])


def read(name):
    with open(os.path.join(folder, name)) as f:
        return f.read().strip()


print("| Input | Size | Tool | Mean ms | x floor | x vintrel-cli |")
print("|---|---:|---|---:|---:|---:|")
memory = []
for n in range(1, count + 1):
    path = read(f"name{n}")
    results = {r["command"]: r["mean"] * 1000 for r in json.loads(read(f"run{n}.json"))["results"]}
    input_name, size = os.path.basename(path), os.path.getsize(path)
    for tool, mean in results.items():
        print(f"| {input_name} | {size / 1e6:.1f} MB | {tool} | {mean:.2f} | "
              f"{mean / results['floor']:.2f} | {mean / results['vintrel-cli']:.2f} |")
    fastest_peer = min(mean for tool, mean in results.items() if tool not in ("vintrel-cli", "floor"))
    allowance = (size + 3 * int(read(f"names{n}"))) // 1024
    memory.append((input_name, int(read(f"mem{n}.cli")), int(read(f"mem{n}.floor")), allowance,
                   results["vintrel-cli"] / fastest_peer))

print()
print("| Input | vintrel-cli peak KB | floor peak KB | above floor KB | allowed KB (file + 3x names) "
      "| vintrel-cli / fastest peer |")
print("|---|---:|---:|---:|---:|---:|")
for input_name, cli, floor, allowance, peer in memory:
    print(f"| {input_name} | {cli} | {floor} | {cli - floor} | {allowance} | {peer:.2f} |")
