#!/usr/bin/env bash
# Builds the static Qt 6 for Windows that tavrino.exe is linked with, from Debian's source package of
# qtbase (the version of the host's Qt tools, which the cross build runs), with the MinGW-w64
# compilers of cmake/mingw-w64.cmake. Only what the window and its tests need is built: Core, Gui,
# Widgets, Test and the platform plugins (windows, offscreen), with the modules and features the
# window does not use configured off.
#
#   bash scripts/build-qt-windows.sh      prints the folder of the finished Qt on its last line
#
# The Qt lands in a cache folder named after the Qt version and the build options, outside the
# clone: $TAVRINO_QT_WINDOWS if set, else ${XDG_CACHE_HOME:-~/.cache}/tavrino/qt-VERSION-OPTIONS.
# When that folder is complete this does nothing. An interrupted build goes on where it stopped.
# The first build takes about 35 minutes of both cores.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# The host's Qt: its tools (moc, rcc, uic) serve the cross build, and its version is the one built.
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
qt_version=${host_version%%+*}

# Everything not named here stays as Qt's configure chooses for Windows.
options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  # Modules the window does not use.
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
  # No OpenGL or Vulkan: the window paints with the raster engine. Qt 6.4's Windows plugin uses
  # OpenGL types under dynamicgl alone, so that goes too.
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF
  # Debian's source leaves out wintab.h, which tablet support needs.
  -DFEATURE_tabletevent=OFF
  # Image formats beyond PNG, ICU. Direct2D stays (Qt 6.4 builds its DirectWrite font database
  # only with it, and the Windows plugin needs that), and so does FreeType (the offscreen
  # platform is built only with it).
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_icu=OFF
  # Qt's own copies of the third-party libraries, linked in.
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_doubleconversion=OFF
)

tag=$(printf '%s\n' "$qt_version" "${options[@]}" | sha256sum | cut -c1-10)
home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
prefix=${TAVRINO_QT_WINDOWS:-${XDG_CACHE_HOME:-$home/.cache}/tavrino/qt-$qt_version-mingw-w64-static-$tag}
complete=$prefix/.tavrino-complete
if [ -f "$complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$prefix.work
mkdir -p "$work"
log=$work/build.log
echo "Building Qt $qt_version for Windows into $prefix (about 35 minutes the first time; log: $log)" >&2

# Debian's source package, fetched with a sources list of our own (the machine's archives, as
# deb-src) so that the machine's apt configuration stays as it is. apt checks the hashes.
source_dir=$work/qtbase
if [ ! -f "$source_dir/.tavrino-unpacked" ]; then
  apt_dir=$work/apt
  rm -rf "$apt_dir" "$source_dir"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" \
    "$work/download"
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources.list.d/${file##*/}"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list.d/machine.list"
  fi
  apt_options=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
    -o APT::Sandbox::User=root -o Debug::NoLocking=1)
  apt-get "${apt_options[@]}" update >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
  (cd "$work/download" && apt-get "${apt_options[@]}" source --download-only \
    "qt6-base=$host_version") >>"$log" 2>&1 || { cat "$log" >&2; exit 1; }
  # Debian's patches (among them its security fixes) are applied as they are to the host's Qt.
  (cd "$work/download" && dpkg-source -x qt6-base_*.dsc "$source_dir") >>"$log" 2>&1 ||
    { cat "$log" >&2; exit 1; }
  rm -rf "$work/download" "$apt_dir"
  touch "$source_dir/.tavrino-unpacked"
fi

build_dir=$work/build
if [ ! -f "$build_dir/build.ninja" ]; then
  echo "Configuring Qt" >&2
  cmake -G Ninja -S "$source_dir" -B "$build_dir" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${options[@]}" >>"$log" 2>&1 || { tail -n 60 "$log" >&2; exit 1; }
fi

# Ninja's progress, one line in fifty, and every other line it prints (warnings, errors).
echo "Building Qt" >&2
NINJA_STATUS='[%f/%t %es] ' ninja -C "$build_dir" -j2 2>&1 | tee -a "$log" |
  awk '/^\[[0-9]+\/[0-9]+ / { split(substr($1, 2), step, "/"); if (step[1] % 50 == 0 || step[1] == step[2]) { print; fflush() }; next } { print; fflush() }' >&2

echo "Installing Qt into $prefix" >&2
cmake --install "$build_dir" >>"$log" 2>&1 ||
  { tail -n 40 "$log" >&2; exit 1; }
touch "$complete"
rm -rf "$work"
echo "$prefix"
