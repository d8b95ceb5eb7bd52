#!/usr/bin/env bash
# Installs what the window lacks, builds it and tavrino-cli (Release, in build-window/, apart from
# the test build in build/) and starts the window, with the files given (e.g. board.net, taken
# from the current folder).
set -euo pipefail
here="$PWD"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh window
cmake -S . -B build-window -DCMAKE_BUILD_TYPE=Release -DTAVRINO_BUILD_TESTS=OFF
cmake --build build-window -j2 --target tavrino tavrino-cli
cd "$here"
exec "$root/build-window/tavrino" "$@"
