# What the soaks that play one script on a range of seeds share. Source it from the checkout's top once `first`,
# `runs`, `logs` and `script` are set; JOBS sets how many run at once (3), FOLDER the build (build-dev).
# `play_seeds` then calls the soak's own `play SEED` on each seed, JOBS at once, and writes what each printed, in the
# seeds' order, to the screen and to $logs/summary.txt.
jobs=${JOBS:-3}
folder=${FOLDER:-build-dev}
rm -rf "$logs" && mkdir -p "$logs"

play_seeds() {
    export -f play
    export folder logs script
    seq "$first" $((first + runs - 1)) | xargs -P "$jobs" -n 1 bash -c 'play "$0"' | sort | tee "$logs/summary.txt"
}
