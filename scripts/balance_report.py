"""Turns the summaries of scripts/balance (one JSON file per level and seed) into docs/balance.md and,
when matplotlib is there, docs/balance.png: the closest each level's monsters came to the lose line.

    /usr/bin/python3 scripts/balance_report.py RUNS_DIR OUT_DIR
"""
import glob
import json
import os
import sys

runs_dir, out_dir = sys.argv[1], sys.argv[2]
runs = {}
for path in glob.glob(os.path.join(runs_dir, "*.json")):
    with open(path) as f:
        text = f.read().strip()
    if not text:
        continue
    s = json.loads(text)
    runs[(s["level"], s["seed"])] = s

levels = sorted({l for l, _ in runs})
seeds = sorted({s for _, s in runs})
lines = [
    "# Balance: the reference bot on every level",
    "",
    "Written by `scripts/balance`. Each cell: result, game seconds, gold left at the end, and the",
    "closest an attacker came to the lose line (in cells; one touches the lose zone at about 0.6,",
    "so 0 means lost). Lower margins are harder levels.",
    "",
    "| level | " + " | ".join(f"seed {s}" for s in seeds) + " | closest |",
    "|---|" + "---|" * len(seeds) + "---|",
]
wins = 0
for l in levels:
    cells, margins = [], []
    for s in seeds:
        r = runs.get((l, s))
        if not r:
            cells.append("-")
            continue
        wins += r["result"] == "win"
        margins.append(r["closest"])
        cells.append(f'{r["result"]} {r["gameSeconds"]:.0f}s {r["goldLeft"]}g {r["closest"]:.2f}')
    lines.append(f"| {l} | " + " | ".join(cells) + f" | {min(margins) if margins else '-'} |")
lines += ["", f"{wins} of {len(runs)} battles won.", ""]
with open(os.path.join(out_dir, "balance.md"), "w") as f:
    f.write("\n".join(lines))
print("\n".join(lines))

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    print("no matplotlib: chart skipped (install python3-matplotlib)")
    sys.exit(0)

fig, ax = plt.subplots(figsize=(11, 4.5))
for s in seeds:
    xs = [l for l in levels if (l, s) in runs]
    ys = [runs[(l, s)]["closest"] for l in xs]
    ax.plot(xs, ys, marker="o", linewidth=1, label=f"seed {s}")
    lost = [l for l in xs if runs[(l, s)]["result"] != "win"]
    ax.scatter(lost, [0] * len(lost), marker="x", color="red", zorder=3)
ax.axhline(0.6, color="red", linewidth=0.8, linestyle="--", label="lose zone")
for start in (9, 17, 25, 33):
    ax.axvline(start - 0.5, color="grey", linewidth=0.5)
ax.set_xlabel("level (sun, rain, river, cloud, sea)")
ax.set_ylabel("closest to the lose line (cells)")
ax.set_title("How close the monsters came, by level (reference bot)")
ax.set_xticks(levels)
ax.tick_params(axis="x", labelsize=7)
ax.set_ylim(bottom=0)
ax.legend(loc="upper right", fontsize=8)
fig.tight_layout()
fig.savefig(os.path.join(out_dir, "balance.png"), dpi=100)
print("chart:", os.path.join(out_dir, "balance.png"))
