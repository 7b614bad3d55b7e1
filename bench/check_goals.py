#!/usr/bin/env python3
"""Checks quillane-bench's JSON report against the goals: a depth ±5 render within 1.5×
of filling its image (sides from 917 up), a PNG file within 1.05× of bare libpng, the
depth-5 SVG document under 1 ms. Usage: check_goals.py REPORT.json; exits 1 when a goal
is missed, 2 when a benchmark failed."""
import json
import re
import sys

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

with open(sys.argv[1]) as f:
    report = json.load(f)

# Per benchmark and aggregate (median, min, cv), the process's CPU time: user and
# system, so the page faults of a fresh image count. Times in seconds.
figures = {}
failed = []
for b in report["benchmarks"]:
    name, aggregate = b["run_name"], b.get("aggregate_name")
    if "error_occurred" in b:
        failed.append(f"{name}: {b.get('error_message', 'failed')}")
        continue
    if aggregate == "cv":
        figures.setdefault(name, {})["cv"] = b["cpu_time"]
    elif aggregate in ("median", "min"):
        figures.setdefault(name, {})[aggregate] = b["cpu_time"] * UNIT[b["time_unit"]]


def order(name):
    return [int(p) if re.fullmatch(r"-?\d+", p) else p for p in name.split("/")]


def shown(seconds):
    if abs(seconds) >= 1e-3:
        return f"{seconds * 1e3:.3f} ms"
    return f"{seconds * 1e6:.1f} us"


print(f"\n{'benchmark':<24} {'median':>12} {'min':>12} {'cv':>7}")
for name in sorted(figures, key=order):
    f = figures[name]
    print(f"{name:<24} {shown(f.get('median', 0)):>12} {shown(f.get('min', 0)):>12} "
          f"{f.get('cv', 0) * 100:6.1f}%")
for line in failed:
    print(f"FAILED {line}")

missed = []


def check(label, value, limit, text, median_value=None, note=""):
    ok = value is not None and value <= limit
    if value is None:
        print(f"  {label:<22} {'no figure':>10}                     MISSING")
    else:
        beside = f"(median {text(median_value)}{note})" if median_value is not None else ""
        print(f"  {label:<22} {text(value):>10}  goal <= {text(limit):<9} {'ok' if ok else 'MISSED':<6} "
              f"{beside}")
    if not ok:
        missed.append(label)


def ratio(a, b, statistic):
    if a in figures and b in figures and statistic in figures[a] and statistic in figures[b]:
        return figures[a][statistic] / figures[b][statistic]
    return None


def times(r):
    return f"{r:.3f}x"


# Goals are judged on the least of the repetitions, the figure a neighbour disturbs least.
print("\nRender at depth ±5 against filling its image white (least of the repetitions):")
for side in (280, 917, 2000, 4000):
    for depth in (5, -5):
        label = f"render {side}/{depth}"
        render, floor = f"BM_Render/{side}/{depth}", f"BM_RenderFloor/{side}"
        r, m = ratio(render, floor, "min"), ratio(render, floor, "median")
        # The render's cost above its floor: steadier than the ratio when the speed of
        # the fill wanders (it does on virtual machines); below zero it is only noise.
        extra = ""
        if r is not None:
            extra = f", {shown(figures[render]['min'] - figures[floor]['min'])} over the floor"
        if side >= 917:
            check(label, r, 1.5, times, m, extra)
        elif r is not None:
            print(f"  {label:<22} {times(r):>10}  (no goal{extra})")
print("PNG file against bare libpng with the same settings:")
for side in (280, 917, 2000, 4000):
    a, b = f"BM_PngWrite/{side}", f"BM_PngFloor/{side}"
    check(f"png {side}", ratio(a, b, "min"), 1.05, times, ratio(a, b, "median"))
print("SVG document and its UTF-8 bytes, 280-pixel window:")
svg = figures.get("BM_SvgDocument/5", {})
check("svg depth 5", svg.get("min"), 1e-3, shown, svg.get("median"))

if failed:
    print("\nbench: some benchmarks failed")
    sys.exit(2)
if missed:
    print(f"\nbench: {len(missed)} goal(s) missed: " + ", ".join(missed))
    sys.exit(1)
print("\nbench: every goal met")
