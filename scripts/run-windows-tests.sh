#!/usr/bin/env bash
# Builds tavrino.exe, tavrino-cli.exe and the test programs for Windows (scripts/build-windows.sh,
# into build-windows/; Qt for Windows first when its cache is missing), the installer and the .zip
# (cpack, into build-windows/packages/), and runs them under Wine: the test programs through CTest
# (the window's tests offscreen), tavrino.exe in a window of its own under Xvfb, the installer
# in a Wine of its own (tests/packaging/windows_installer_test.sh), then tavrino-cli.exe on a
# table of cases, side by side with the Linux build given as $1 (default build/tavrino-cli).
# Ends with status 1 when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux_cli=$(realpath "${1:-build/tavrino-cli}")
windows_cli=$root/build-windows/tavrino-cli.exe
windows_window=$root/build-windows/tavrino.exe
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

bash scripts/build-windows.sh build-windows
cmake --build build-windows -j2
rm -rf build-windows/packages
(cd build-windows && cpack -B packages) >build-windows/cpack.log 2>&1 ||
  { cat build-windows/cpack.log >&2; exit 1; }
installers=("$root"/build-windows/packages/tavrino-*-win64.exe)
installer=${installers[0]}

# A Wine of our own, thrown away at the end. Wine turns the UTF-8 command line and file names
# into Windows' wide strings by the locale, and takes its ANSI code page from it (1252 here).
export WINEDEBUG=-all LC_ALL=C.UTF-8
WINEPREFIX=$(mktemp -d)
export WINEPREFIX
work=$(mktemp -d)
# One X display for Wine's whole life: a Qt program under Wine needs one even offscreen (Qt's
# event loop on Windows runs through a hidden window, and Wine makes its windows through X), and
# Wine's desktop stays on the display it first met.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap '"$wineserver" -k || true; kill "$xvfb" || true; rm -rf "$WINEPREFIX" "$work"' EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY
# wineboot -i returns while the new prefix is still being set up: -w waits for Wine to finish.
# Then one Wine server for every program, instead of one started and stopped per program
# (seconds each). The services that the second wineboot starts live as long as the server and
# keep the output files they were given: a log file, never a pipe that a caller waits on.
if ! { "$wine" wineboot -i && "$wineserver" -w && "$wineserver" -p && "$wine" wineboot; } \
  </dev/null >"$work/wineboot.log" 2>&1; then
  cat "$work/wineboot.log" >&2
  exit 1
fi
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# A test that fails is run once more: now and then Wine's cmd, the first time it runs under
# another locale (the Cyrillic code page's run), does not find the program it is given.
ctest --test-dir build-windows --output-on-failure --no-tests=error --repeat until-pass:2 ||
  fail "the test programs under Wine"

# tavrino.exe in its own window, as a user starts it from Explorer; the screenshots are kept.
rm -rf build-windows/window-under-wine
bash tests/window/window_under_wine.sh "$wine" "$windows_window" \
  "$root/build-windows/window-under-wine" || fail "tavrino.exe in a window under Wine"

# The installer, in a prefix of its own; the .zip: the same two programs, beside the licence and
# the readme, in a folder of the package's name.
bash tests/packaging/windows_installer_test.sh "$installer" build-windows "$linux_cli" ||
  fail "the installer under Wine"
zip=${installer%.exe}.zip
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
folder=$(basename "$zip" .zip)
[ "$(cd "$work/zip" && find . -type f | LC_ALL=C sort)" = "$(printf "./$folder/%s\n" \
  LICENSE.txt README.txt tavrino-cli.exe tavrino.exe)" ] || fail "$zip: $(cd "$work/zip" && find .)"
for program in tavrino.exe tavrino-cli.exe; do
  cmp -s "build-windows/$program" "$work/zip/$folder/$program" || fail "$zip: $program is not the built one"
done

# The files each case starts from.
fixture=$work/fixture
mkdir -p "$fixture/dir with blank"
printf '%s\n' '( OrCAD netlist )' PARTS 'DIP14 = U1;74HC00' '      U2;74HC04' 'SO8 = U3' NETS \
  'N1 U1.1 U2.1' >"$fixture/board.net"
printf '%s\r\n' ' U1=7400  :DIP14 ' ' U2=7404  :SO14 ' 'just a remark' ' U9=7432  :DIP14 ' \
  >"$fixture/board.mpf"
printf '%s\r\n' '( OrCAD netlist )' PARTS 'DIP14 = U1;74HC00' '      U2;74HC04' 'SO8 = U3' NETS \
  >"$fixture/crlf.net"
printf 'the old ALT\r\n' >"$fixture/old.alt"
printf 'NETS\r\nN1 U1.1\r\n' >"$fixture/no-parts.net"
cp "$fixture/board.net" "$fixture/dir with blank/böard ü.net"
printf ' U1=7400  :DIP14 \r\n U3=LM358  :SO8 \r\n' >"$fixture/dir with blank/карта.mpf"
printf 'DIP14\t74HC04\tSN74HC04N\r\nSO8\t*\tLM358\r\nnot a rule\r\n' >"$fixture/parts.rules"
printf 'SO8\t\tLM358\r\nSO8\t\tLM324\r\n' >"$fixture/conflict.rules"

# run PROGRAM FOLDER ARGS...: runs PROGRAM (Linux or Windows) in a fresh copy of the fixture at
# FOLDER, with crlf.net on standard input; its status, standard output and error are kept beside
# the folder.
run() {
  local program=$1 folder=$2 status=0
  shift 2
  cp -r "$fixture" "$folder"
  if [[ $program == *.exe ]]; then
    (cd "$folder" && "$wine" "$program" "$@") <"$fixture/crlf.net" >"$folder.out" 2>"$folder.err" ||
      status=$?
  else
    (cd "$folder" && "$program" "$@") <"$fixture/crlf.net" >"$folder.out" 2>"$folder.err" ||
      status=$?
  fi
  echo "$status" >"$folder.status"
}

# like_linux NAME STATUS ARGS...: the Windows build ends with STATUS, as the Linux build does,
# and prints and writes the same bytes, file names included.
like_linux() {
  local name=$1 status=$2
  shift 2
  run "$linux_cli" "$work/$name.linux" "$@"
  run "$windows_cli" "$work/$name.windows" "$@"
  [ "$(cat "$work/$name.windows.status")" = "$status" ] ||
    fail "$name: status $(cat "$work/$name.windows.status"), expected $status"
  for part in status out err; do
    cmp -s "$work/$name.linux.$part" "$work/$name.windows.$part" ||
      fail "$name: $part differs from Linux"
  done
  diff -r "$work/$name.linux" "$work/$name.windows" >&2 || fail "$name: files differ from Linux"
}

# on_windows NAME STATUS STDERR ARGS...: the Windows build ends with STATUS and prints STDERR,
# and leaves the files of the fixture as they were.
on_windows() {
  local name=$1 status=$2 err=$3
  shift 3
  run "$windows_cli" "$work/$name" "$@"
  [ "$(cat "$work/$name.status")" = "$status" ] ||
    fail "$name: status $(cat "$work/$name.status"), expected $status"
  [ "$(cat "$work/$name.err")" = "$err" ] || fail "$name: standard error: $(cat "$work/$name.err")"
  diff -r "$fixture" "$work/$name" >&2 || fail "$name: files changed"
}

like_linux convert 0 -m board.mpf -o board.alt -s board.out.mpf board.net
like_linux crlf-netlist 0 -o crlf.alt -s crlf.mpf crlf.net
like_linux standard-streams 0 - -m board.mpf --alt -
like_linux check 3 --check -m board.mpf board.net
like_linux replace-output 0 -o old.alt board.net
like_linux non-ascii-path 0 -m "dir with blank/карта.mpf" -o "dir with blank/böard ü.alt" \
  -s "dir with blank/böard ü.mpf" "dir with blank/böard ü.net"
like_linux no-parts 1 no-parts.net -o no-parts.alt
like_linux report-and-rules 0 -m board.mpf --report board.txt --rules parts.rules \
  --save-rules parts.rules -o board.alt board.net
like_linux non-ascii-report 0 -m "dir with blank/карта.mpf" --report "dir with blank/отчёт.txt" \
  --save-rules "dir with blank/правила.rules" "dir with blank/böard ü.net"
like_linux rules-conflict 1 --rules conflict.rules -o board.alt board.net
like_linux usage 2 --colour board.net
like_linux version 0 --version

# The help speaks cmd's language on Windows (console_test reads it off a console's screen): here
# it answers --help and /? alike, with cmd's examples.
run "$windows_cli" "$work/help" --help
run "$windows_cli" "$work/help-slash" "/?"
for name in help help-slash; do
  [ "$(cat "$work/$name.status")" = 0 ] && [ ! -s "$work/$name.err" ] ||
    fail "$name: status $(cat "$work/$name.status"), standard error: $(cat "$work/$name.err")"
done
cmp -s "$work/help.out" "$work/help-slash.out" || fail "help: /? differs from --help"
grep -qF '> type board.net | tavrino-cli.exe - --map board.mpf --alt - > board.alt' \
  "$work/help.out" || fail "help: no cmd example"

# Wine's words for ERROR_FILE_NOT_FOUND and ERROR_PATH_NOT_FOUND.
on_windows missing-netlist 1 "tavrino-cli: Error open file: gone.net: File not found" gone.net
missing="dir with blank/plätt ł.net"
on_windows missing-non-ascii 1 "tavrino-cli: Error open file: $missing: File not found" "$missing"
on_windows missing-folder 1 "tavrino-cli: Error open file: missing/board.alt: Path not found" \
  -o missing/board.alt board.net
on_windows over-the-netlist 1 "tavrino-cli: refusing to write over the netlist: ./board.net" \
  -o ./board.net board.net
on_windows into-nul 0 "" -q -o NUL board.net

if [ "$failures" -ne 0 ]; then
  echo "$failures Windows case(s) failed" >&2
  exit 1
fi
echo "tavrino.exe and tavrino-cli.exe under Wine: every case passed"
