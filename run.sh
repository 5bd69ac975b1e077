#!/usr/bin/env bash
# Installs what is missing, builds, bakes and starts the game.
set -euo pipefail
cd "$(dirname "$0")"

tools/prepare.sh release quorvane playtest archives

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-}" ]; then
    cat >&2 <<'TEXT'
Quorvane is built, but there is no display to open its window on.
This plays it without one and saves screenshots:

    printf 'boot\nwait 400\nshot title.png\nscene Fire\nbot 900\nshot fight.png\n' | build/bin/playtest

TEXT
    exit 1
fi
exec build/bin/quorvane
