#!/bin/sh
# The stealth-guards scenario here and in the Godot peer, interleaved on the same machine:
# RUNS rounds (default 3) of our benchmark then the peer's run.sh, each over N = 55, 110, 220,
# 440, then per N the median of each side's per-run median frame time and their ratio.
#   bench/guards/compare.sh                 (after scripts/build release bench_guards)
#   RUNS=5 PEER=/path/to/peer/godot bench/guards/compare.sh
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
ours=${OURS:-$root/build/release/bench/guards/bench_guards}
peer=${PEER:-$root/../shared/peer/godot}
[ -d "$peer" ] || peer=/work/shared/peer/godot
runs=${RUNS:-3}
out=$(mktemp)
trap 'rm -f "$out"' EXIT INT TERM
i=1
while [ "$i" -le "$runs" ]; do
  "$ours" | tee -a "$out"
  "$peer/run.sh" | tee -a "$out"
  i=$((i + 1))
done
python3 - "$out" <<'PY'
import re, statistics, sys
rows = {}
for line in open(sys.argv[1]):
    f = dict(kv.split("=", 1) for kv in line.split()[1:] if "=" in kv)
    rows.setdefault((line.split()[0], int(f["guards"])), []).append(f)
print("\n| N | rays | seen ours / peer | ours median ms | peer median ms | peer / ours |")
print("| --- | --- | --- | --- | --- | --- |")
for n in (55, 110, 220, 440):
    o, p = rows[("golden-slate", n)], rows[("godot3", n)]
    om = statistics.median(float(r["median_ms"]) for r in o)
    pm = statistics.median(float(r["median_ms"]) for r in p)
    print(f"| {n} | {o[0]['rays']} / {p[0]['rays']} | {o[0]['seen']} / {p[0]['seen']} | {om:.4f} | {pm:.4f} | {pm / om:.2f} |")
PY
