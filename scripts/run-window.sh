#!/usr/bin/env bash
# Installs what the window lacks, builds it (Release, in build-window/, apart from the test build
# in build/) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh window
cmake -S . -B build-window -DCMAKE_BUILD_TYPE=Release -DTAVRINO_BUILD_TESTS=OFF
cmake --build build-window -j2 --target tavrino
exec ./build-window/tavrino
