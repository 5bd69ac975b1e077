#!/usr/bin/env bash
# Installs what is missing, builds, bakes and runs the tests. Arguments go to CTest, as in ./test.sh -R Physics.
# PRESET=dev or PRESET=sanitize picks another build.
set -euo pipefail
cd "$(dirname "$0")"
preset=${PRESET:-release}

tools/prepare.sh "$preset"
exec ctest --preset "$preset" --parallel "$(nproc)" "$@"
