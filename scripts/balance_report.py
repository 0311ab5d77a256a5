"""Turns the summaries of scripts/balance (one JSON file per level and seed, in one folder per pace)
into docs/balance.md and, when matplotlib is there, docs/balance.png: the closest each level's
monsters came to the lose line, by pace.

    /usr/bin/python3 scripts/balance_report.py RUNS_DIR OUT_DIR [idle]
"""
import glob
import json
import os
import sys

runs_dir, out_dir = sys.argv[1], sys.argv[2]
idle = len(sys.argv) > 3 and sys.argv[3] == "idle"
PACES = {"quick": "quick (0.25 s to react, 4 presses a second)", "casual": "casual (0.6 s, 2 presses a second)"}


def load(folder):
    runs = {}
    for path in glob.glob(os.path.join(folder, "*.json")):
        with open(path) as f:
            text = f.read().strip()
        if text:
            s = json.loads(text)
            runs[(s["level"], s["seed"])] = s
    return runs


paces = {p: load(os.path.join(runs_dir, p)) for p in PACES if os.path.isdir(os.path.join(runs_dir, p))}
paces = {p: r for p, r in paces.items() if r}
player = "the idle player" if idle else "the reference bot"
lines = [
    f"# Balance: {player} on every level",
    "",
    "Written by `scripts/balance`. The bot knows only what a person sees and plays at a person's",
    "pace: it answers what shows no sooner than its reaction time and presses no faster than its",
    "hand (picking a card and pressing its cell are two presses). Each cell: result, game seconds,",
    "gold left at the end, and the closest an attacker came to the lose line (in cells; one touches",
    "the lose zone at about 0.6, so 0 means lost). Lower margins are harder levels.",
    "",
]
for pace, runs in paces.items():
    levels = sorted({l for l, _ in runs})
    seeds = sorted({s for _, s in runs})
    wins = sum(r["result"] == "win" for r in runs.values())
    lines += [
        f"## {'Presses nothing' if idle else 'At the ' + PACES[pace] + ' pace'}",
        "",
        f"{wins} of {len(runs)} battles won.",
        "",
        "| level | " + " | ".join(f"seed {s}" for s in seeds) + " | closest |",
        "|---|" + "---|" * len(seeds) + "---|",
    ]
    for l in levels:
        cells, margins = [], []
        for s in seeds:
            r = runs.get((l, s))
            if not r:
                cells.append("-")
                continue
            margins.append(r["closest"])
            cells.append(f'{r["result"]} {r["gameSeconds"]:.0f}s {r["goldLeft"]}g {r["closest"]:.2f}')
        lines.append(f"| {l} | " + " | ".join(cells) + f" | {min(margins) if margins else '-'} |")
    lines.append("")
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

fig, ax = plt.subplots(figsize=(11, 4.8))
colours = {"quick": "tab:blue", "casual": "tab:orange"}
for pace, runs in paces.items():
    levels = sorted({l for l, _ in runs})
    seeds = sorted({s for _, s in runs})
    # The hardest seed of each level, and each seed faintly.
    worst = [min(runs[(l, s)]["closest"] for s in seeds if (l, s) in runs) for l in levels]
    label = "idle" if idle else PACES[pace]
    ax.plot(levels, worst, marker="o", linewidth=1.6, color=colours[pace], label=f"{label}: hardest seed")
    for s in seeds:
        xs = [l for l in levels if (l, s) in runs]
        ax.plot(xs, [runs[(l, s)]["closest"] for l in xs], linewidth=0.6, alpha=0.35, color=colours[pace])
    lost = [(l, s) for (l, s), r in runs.items() if r["result"] != "win"]
    ax.scatter([l for l, _ in lost], [0] * len(lost), marker="x", color=colours[pace], zorder=3)
ax.axhline(0.6, color="red", linewidth=0.8, linestyle="--", label="lose zone (x: a battle lost)")
for start in (9, 17, 25, 33):
    ax.axvline(start - 0.5, color="grey", linewidth=0.5)
ax.set_xlabel("level (sun, rain, river, cloud, sea)")
ax.set_ylabel("closest to the lose line (cells)")
ax.set_title(f"How close the monsters came, by level and pace ({player})")
ax.set_xticks(range(1, 41))
ax.tick_params(axis="x", labelsize=7)
ax.set_ylim(bottom=-0.2)
ax.legend(loc="upper right", fontsize=8)
fig.tight_layout()
fig.savefig(os.path.join(out_dir, "balance.png"), dpi=100)
print("chart:", os.path.join(out_dir, "balance.png"))
