#!/usr/bin/env bash
# Installs what is missing, builds everything (Release, in build/) and runs every test through
# CTest, the install tree and the Debian package among them, and the window as a screen reader
# reads it (tests/a11y/window_a11y_test.sh); then the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, a short pass of every fuzz target, and the
# Windows build of tavrino.exe and tavrino-cli.exe, their installer and .zip, with their tests
# under Wine (the first time with Qt for Windows built from its source, about 35 minutes). TAVRINO_SKIP_WINDOWS=1 leaves
# the Windows part out, for work on Linux-only code; CI never does.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTAVRINO_BUILD_TESTS=ON
cmake --build build -j2
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --no-tests=error -j2
bash tests/a11y/window_a11y_test.sh build/tavrino

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Release -DTAVRINO_BUILD_TESTS=ON -DTAVRINO_SANITIZE=ON \
  -DTAVRINO_BUILD_BENCH=OFF
cmake --build build-asan -j2
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure --no-tests=error -j2

bash scripts/fuzz.sh 20000

if [ "${TAVRINO_SKIP_WINDOWS:-0}" = 1 ] && [ "${CI:-}" != true ]; then
  echo "TAVRINO_SKIP_WINDOWS=1: the Windows build and its tests were left out"
else
  time bash scripts/run-windows-tests.sh build/tavrino-cli
fi
