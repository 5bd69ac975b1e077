#!/usr/bin/env bash
# The test program, told to stop by SIGTERM or SIGINT, ends within seconds, as killed by that signal, and leaves none of
# the processes that its tests started behind. It is told so while the tests loop that open the player's window (whose
# library would turn the signals into a quit event that no test reads) and that start processes of their own: one that
# forks a child which loops until it is killed, and one that reads the saved files by a program of another language.
#   tests/support/ends_on_signal.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
tests='SystemInput.EveryKeyHasOneScanCode:SavedFiles.ASaveSurvivesAKillAtAnyInstant'
tests+=':SavedFiles.AReaderWrittenApartFromTheGameParsesAllFour'
pid=""

# The processes of the program's session, itself among them: all it started keep to it.
session() { ps -e -o pid=,sid= | awk -v sid="$1" '$2 == sid { print $1 }'; }
# Whether it runs still: until it is waited for, one that has ended lingers as a zombie.
running() { ps -o stat= -p "$1" | grep -qv Z; }

cleanup() {
    if [ -n "$pid" ]; then
        for left in $(session "$pid"); do kill -KILL "$left" 2>/dev/null || true; done
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    tail -20 "$work/log" >&2 || true
    exit 1
}

for signal in TERM INT; do
    # A session of its own, and the interrupt as a terminal's foreground program has it, not ignored as a background one.
    setsid env --default-signal=INT "$program" --gtest_filter="$tests" --gtest_repeat=-1 >"$work/log" 2>&1 &
    pid=$!
    # Past the first round, so that the window has been opened, then at a moment when a test has a child running.
    # A child seen is enough: it may end before the signal comes, and then the next one is killed or none is left.
    seen=""
    for ((i = 0; i < 6000; i++)); do
        if grep -q 'iteration 2' "$work/log" && [ "$(session "$pid" | wc -l)" -gt 1 ]; then seen=yes; break; fi
        running "$pid" || fail "the program ended by itself"
        sleep 0.01
    done
    [ -n "$seen" ] || fail "no test started a process within a minute"

    kill -"$signal" "$pid"
    for ((i = 0; i < 100; i++)); do
        running "$pid" || break
        sleep 0.1
    done
    ! running "$pid" || fail "SIG$signal: the program still runs ten seconds later"
    status=0
    wait "$pid" || status=$?
    expected=$((128 + $(kill -l "$signal")))
    [ "$status" -eq "$expected" ] || fail "SIG$signal: the program ended with $status, not $expected"
    sleep 0.2
    left=$(session "$pid" | xargs)
    [ -z "$left" ] || { ps -o pid,ppid,stat,cmd -p "${left// /,}" >&2; fail "SIG$signal: processes $left that the tests started still run"; }
    pid=""
    echo "SIG$signal: ended with $status, nothing left behind"
done
