#!/usr/bin/env bash
# Runs each benchmark in a process of its own, so that none inherits the heap, caches or statics that another left, and
# prints one table of them. RUNS processes are run of each, and the table gives their median.
#   tools/bench/run.sh [REGEX]           every benchmark, or those whose names match
#   RUNS=5 BENCH=build/bin/bench tools/bench/run.sh CombatFrame
# Only a release build's figures mean anything: tools/prepare.sh release bench archives
set -euo pipefail
cd "$(dirname "$0")/../.."
bench=${BENCH:-build/bin/bench}
runs=${RUNS:-3}
filter=${1:-.}
[ -x "$bench" ] || { echo "No $bench: build it with tools/prepare.sh release bench archives" >&2; exit 1; }

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
mapfile -t names < <("$bench" --benchmark_list_tests --benchmark_filter="$filter")
# Round by round, each benchmark once in each: what the machine's other work leaves of its caches and memory changes
# from one minute to the next, and the crowded frames' sizes, which are compared with each other, are then measured
# in the same minutes.
for run in $(seq "$runs"); do
    for index in "${!names[@]}"; do
        name=${names[$index]}
        pattern="^$(printf '%s' "$name" | sed 's/[][().*+?^$|\\]/\\&/g')\$"
        "$bench" --benchmark_filter="$pattern" --benchmark_out="$results/$(printf '%03d' "$index").$run.json" \
            --benchmark_out_format=json >/dev/null 2>"$results/stderr" || { cat "$results/stderr" >&2; exit 1; }
    done
done

python3 - "$results" <<'EOF'
import json, pathlib, statistics, sys

runs = {}
for path in sorted(pathlib.Path(sys.argv[1]).glob("*.json")):
    for entry in json.loads(path.read_text())["benchmarks"]:
        runs.setdefault(entry["name"], []).append(entry)

standard = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
            "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "aggregate_name",
            "aggregate_unit"}
rows = []
for name, entries in runs.items():
    unit = entries[0]["time_unit"]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[unit]
    times = [entry["real_time"] * scale for entry in entries]
    cpu = statistics.median(entry["cpu_time"] * scale for entry in entries)
    counters = {key: statistics.median(entry[key] for entry in entries)
                for key in entries[0] if key not in standard and isinstance(entries[0][key], (int, float))}
    extra = "  ".join(f"{key} {value:.4g}" if abs(value) < 1e6 else f"{key} {value:.0f}"
                      for key, value in counters.items())
    rows.append((name.split("/iterations:")[0], statistics.median(times), min(times), max(times), cpu, len(times), extra))

width = max(len(row[0]) for row in rows)
print(f"{'benchmark':<{width}}  {'median ms':>10}  {'least':>9}  {'most':>9}  {'cpu ms':>9}  runs  counters (median)")
for name, median, least, most, cpu, count, extra in rows:
    print(f"{name:<{width}}  {median:>10.3f}  {least:>9.3f}  {most:>9.3f}  {cpu:>9.3f}  {count:>4}  {extra}")

# How far the crowded frame is from growing linearly, by the medians and round by round: 40/3200 against 40/200 and
# 3,000 more shots at the 200-800 rate, and 320/3200 against 40/3200 and 280 more enemies at the 40-160 rate.
sizes = ("40/200", "160/200", "40/800", "40/3200", "320/3200")
frames = {size: next((entries for name, entries in runs.items() if name.startswith(f"CombatFrame/{size}/")), None)
          for size in sizes}
if all(frames.values()):
    def growth(times):
        a, b, c, d, e = times
        return d / (a + 3000 * (c - a) / 600), e / (d + 280 * (b - a) / 120)
    def ms(entry):
        return entry["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry["time_unit"]]
    medians = growth([statistics.median(ms(entry) for entry in frames[size]) for size in sizes])
    rounds = [growth([ms(frames[size][i]) for size in sizes]) for i in range(min(len(frames[size]) for size in sizes))]
    for label, index in (("40/3200 over its linear growth", 0), ("320/3200 over its two parts", 1)):
        each = ", ".join(f"{bounds[index]:.3f}" for bounds in rounds)
        print(f"{label}: {medians[index]:.3f} by the medians (at most 1.2), by round {each}")

# Each tier's crowd beside the neutral one of its size, by the medians and round by round.
def milliseconds(entry):
    return entry["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry["time_unit"]]
neutral = next((entries for name, entries in runs.items() if name.startswith("CombatFrame/40/200/")), None)
tiers = [(name.split("/")[1], entries) for name, entries in runs.items()
         if name.startswith("TierCombatFrame/") and "/40/200/" in name]
if neutral and tiers:
    base = statistics.median(milliseconds(entry) for entry in neutral)
    for tier, entries in tiers:
        count = min(len(entries), len(neutral))
        each = ", ".join(f"{milliseconds(entries[i]) / milliseconds(neutral[i]):.3f}" for i in range(count))
        median = statistics.median(milliseconds(entry) for entry in entries)
        print(f"{tier} over CombatFrame/40/200: {median / base:.3f} by the medians (at most 1.2), by round {each}")
EOF
