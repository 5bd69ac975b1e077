#!/usr/bin/env bash
# Compiles each header of the project as a file of its own, so that a header that builds only after another has brought
# in what it uses is found before someone drops that other include. Lists the headers that fail, with their first
# errors. Takes the compiler's flags from a configured build (the development one unless BUILD names another).
# Each is compiled without the precompiled header, as the fuzzers' build compiles, so that a header that uses the
# standard library without including it is found too; PCH=1 compiles on the precompiled header, about three times as
# fast, for a quick look at the project's own includes only.
#   tools/headers_alone.sh [HEADER...]        every header under src/, tools/ and tests/, or those named
#   JOBS=3 BUILD=build tools/headers_alone.sh src/core/fsm/state.h
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build-dev}
jobs=${JOBS:-3}
[ -f "$build/compile_commands.json" ] || { echo "No $build/compile_commands.json: configure it first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every include folder and definition that some target compiles with, the sanitizers' and the fuzzers' left out.
python3 - "$build/compile_commands.json" >"$work/flags" <<'EOF'
import json, shlex, sys
flags = []
for entry in json.load(open(sys.argv[1])):
    words = shlex.split(entry["command"])
    for index, word in enumerate(words):
        if word in ("-isystem", "-I") and index + 1 < len(words):
            pair = [word, words[index + 1]]
        elif word.startswith(("-I", "-D")) and not word.endswith("_EXPORTS"):
            pair = [word]
        else:
            continue
        if pair not in flags:
            flags.append(pair)
print("\n".join(["-std=c++20"] + [word for pair in flags for word in pair]))
EOF
mapfile -t flags <"$work/flags"
if [ "${PCH:-0}" = 1 ]; then
    # The precompiled header that every target has, compiled once here.
    clang++-16 "${flags[@]}" -x c++-header cmake/precompiled.h -o "$work/precompiled.pch"
    echo "-include-pch" >>"$work/flags"
    echo "$work/precompiled.pch" >>"$work/flags"
fi

if [ $# -eq 0 ]; then
    mapfile -t headers < <(git ls-files 'src/*.h' 'tools/*.h' 'tests/*.h' 2>/dev/null || find src tools tests -name '*.h' | sort)
else
    headers=("$@")
fi
export work
printf '%s\n' "${headers[@]}" | xargs -P "$jobs" -I{} bash -c '
    header={}
    mapfile -t flags <"$work/flags"
    clang++-16 "${flags[@]}" -Wno-pragma-once-outside-header -fsyntax-only \
        -ferror-limit=3 -x c++ "$header" >"$work/$(echo "$header" | tr / _).log" 2>&1 ||
        echo "$header" >>"$work/failed"'
if [ -s "$work/failed" ]; then
    sort "$work/failed" | while read -r header; do
        echo "== $header"
        grep -m3 'error:' "$work/$(echo "$header" | tr / _).log"
    done
    echo "$(wc -l <"$work/failed") of ${#headers[@]} headers do not compile alone"
    exit 1
fi
echo "All ${#headers[@]} headers compile alone"
