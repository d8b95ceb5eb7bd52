#!/usr/bin/env bash
# Installs what is missing, builds Tavrino (Release) and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTAVRINO_BUILD_TESTS=OFF
cmake --build build -j2 --target tavrino
exec ./build/tavrino
