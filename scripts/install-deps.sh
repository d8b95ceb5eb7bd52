#!/usr/bin/env bash
# Installs the Debian 12 packages that Tavrino needs and this machine lacks. When every one is
# there it changes nothing and needs neither root nor the network.
#   bash scripts/install-deps.sh          building, testing, packaging, benchmarks and fuzzing
#   bash scripts/install-deps.sh window   building and running the window only
set -euo pipefail

window_packages=(
  g++ cmake make
  qt6-base-dev qt6-base-dev-tools libgl-dev libglx-dev
  fonts-dejavu-core
)
all_packages=(
  "${window_packages[@]}"
  ca-certificates
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth time
  # The window read through the accessibility bus, as a screen reader reads it.
  at-spi2-core python3-pyatspi dbus dbus-x11
  # Install files, the Debian package and their checks.
  help2man gzip file binutils dpkg-dev lintian
  desktop-file-utils appstream shared-mime-info man-db bash-completion
  # tavrino.exe and tavrino-cli.exe for Windows and their tests under Wine; Qt for Windows
  # from Debian's source package of it (scripts/build-qt-windows.sh).
  g++-mingw-w64-x86-64-posix googletest wine64 ninja-build perl xz-utils
  # A look at tavrino.exe's window under Xvfb.
  x11-utils imagemagick
  # The Windows installer (makensis, for cpack -G NSIS) and the GPL's text for it.
  nsis base-files
)

case "${1:-all}" in
  all) wanted=("${all_packages[@]}") ;;
  window) wanted=("${window_packages[@]}") ;;
  *)
    echo "usage: bash scripts/install-deps.sh [window]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing the missing packages: ${missing[*]}"
as_root=()
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null || { echo "not root and no sudo: install them as root" >&2; exit 1; }
  as_root=(sudo)
fi
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${missing[@]}"
