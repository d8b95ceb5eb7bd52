#!/usr/bin/env bash
# Builds tavrino.exe and tavrino-cli.exe for 64-bit Windows (Release, into BUILD_DIR, default
# build-windows/ in the repository), from the same sources as on Linux, with MinGW-w64 and the
# static Qt that scripts/build-qt-windows.sh builds the first time (about 35 minutes; later it is
# there):
#   bash scripts/build-windows.sh [BUILD_DIR]
# A relative BUILD_DIR is taken from the folder the command is typed in.
# Each program is one statically linked file that needs only DLLs that come with Windows.
# The build runs a helper under Wine (the window's icon is drawn by the window's own code).
set -euo pipefail
# Made absolute before the cd into the repository, so that a relative folder is where the user
# typed the command, and the Wine prefix inside it an absolute path, as Wine wants.
build_dir=${1:-}
if [[ -n $build_dir && $build_dir != /* ]]; then build_dir=$PWD/$build_dir; fi
cd "$(dirname "$0")/.."
build_dir=${build_dir:-$PWD/build-windows}

bash scripts/install-deps.sh
qt=$(bash scripts/build-qt-windows.sh | tail -n 1)

# A Wine of the build's own for the helper, so that no ~/.wine is made or changed.
export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$build_dir/wine-prefix}
cmake -S . -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DTAVRINO_QT_WINDOWS="$qt" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" -j2 --target tavrino tavrino-cli
echo "Built $build_dir/tavrino.exe and $build_dir/tavrino-cli.exe"
