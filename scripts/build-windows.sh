#!/usr/bin/env bash
# Builds tavrino.exe and tavrino-cli.exe for 64-bit Windows (Release, into BUILD_DIR, default
# build-windows/), from the same sources as on Linux, with MinGW-w64 and the static Qt that
# scripts/build-qt-windows.sh builds the first time (about 35 minutes; later it is there):
#   bash scripts/build-windows.sh [BUILD_DIR]
# Each program is one statically linked file that needs only DLLs that come with Windows.
# The build runs a helper under Wine (the window's icon is drawn by the window's own code).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-windows}

bash scripts/install-deps.sh
qt=$(bash scripts/build-qt-windows.sh | tail -n 1)

# A Wine of the build's own for the helper, so that no ~/.wine is made or changed.
export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$PWD/$build_dir/wine-prefix}
cmake -S . -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DTAVRINO_QT_WINDOWS="$qt" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" -j2 --target tavrino tavrino-cli
echo "Built $build_dir/tavrino.exe and $build_dir/tavrino-cli.exe"
