#!/usr/bin/env python3
"""The WebAssembly render's time against the native one's, from render-timing's lines
(native) and measure.mjs's (web): each size and depth with its ratio and the goal.
Usage: ratios.py NATIVE_LINES WEB_LINES; exits 1 when a ratio misses the goal."""
import sys
native = {tuple(l.split()[1:3]): float(l.split()[3]) for l in sys.argv[1].splitlines()}
web = {tuple(l.split()[2:4]): float(l.split()[4]) for l in sys.argv[2].splitlines()
       if l.startswith("wasm render")}
missed = 0
for key in sorted(native, key=lambda k: (int(k[0]), -int(k[1]))):
    ratio = web[key] / native[key]
    ok = ratio <= 1.5
    missed += not ok
    print(f"render {key[0]}, depth {key[1]:>2}: native {native[key]:8.1f} µs, "
          f"WebAssembly {web[key]:8.1f} µs, {ratio:.2f}x  (goal <= 1.5x: {'met' if ok else 'MISSED'})")
sys.exit(1 if missed else 0)
