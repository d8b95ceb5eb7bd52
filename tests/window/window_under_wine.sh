#!/usr/bin/env bash
# tavrino.exe in a window of its own, with Windows' platform plugin, under Wine and Xvfb:
#   bash window_under_wine.sh WINE TAVRINO.EXE OUT_DIR
# For each display scale (100, 150, 200 %), the program is started as Explorer starts it, with
# the full Windows path of a netlist; its window must show the caption it has on Linux, lie inside
# the screen, and show the table filled: the rows of the three components hold text, the rows
# below them none. Then the netlist must be the latest recent board in the registry, until
# tavrino.exe --reset-settings takes the program's key away. The screenshots are kept in
# OUT_DIR. Needs WINEPREFIX set, and xvfb-run, xwininfo and ImageMagick. Ends with status 1 when
# a check failed.
set -euo pipefail
wine=$1
program=$2
out=$3
mkdir -p "$out"
netlist=$out/board.net
printf '%s\r\n' '( OrCAD netlist )' PARTS 'DIP14 = U1;74HC00' '      U2;74HC04' 'SO8 = U3' NETS \
  'N1 U1.1 U2.1' >"$netlist"
windows_path=$("$wine" winepath -w "$netlist" | tr -d '\r')
# The caption names the project's version and, once it is open, the netlist.
version=$(sed -n 's/^project(tavrino VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
caption="Tavrino   v$version - board.net"
screen_width=1920
screen_height=1080

# Runs inside Xvfb: one start of the program at LogPixels $1.
one_scale() {
  local dpi=$1 shot=$2 failures=0
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
  "$wine" "$program" "$windows_path" >"$out/tavrino-$dpi.log" 2>&1 &
  local pid=$! window=
  for _ in $(seq 120); do
    window=$(xwininfo -root -tree | awk -v name="\"$caption\":" 'index($0, name) { print $1 }')
    [ -n "$window" ] && break
    sleep 0.5
  done
  if [ -z "$window" ]; then
    echo "FAILED: at $dpi dpi no window named \"$caption\" appeared" >&2
    kill "$pid" 2>/dev/null || true
    return 1
  fi
  # Time for the netlist to open and the window to be painted.
  sleep 3
  import -window root "$shot"
  local geometry x y width height
  geometry=$(xwininfo -id "$window")
  x=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$geometry")
  y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$geometry")
  width=$(awk '/Width:/ { print $NF }' <<<"$geometry")
  height=$(awk '/Height:/ { print $NF }' <<<"$geometry")
  echo "$dpi dpi: window at $x,$y, ${width}x$height"
  if ((x < 0 || y < 0 || x + width > screen_width || y + height > screen_height)); then
    echo "FAILED: at $dpi dpi the window lies outside the screen" >&2
    failures=1
  fi
  # The grid's data rows, in the window's own pixels (20 pixels a row below a title row of 20,
  # at 20,104), scaled: text is dark on the rows' light background.
  local scale=$((dpi * 100 / 96))
  dark_pixels() {
    local first_row=$1 rows=$2
    convert "$shot" -crop "$((406 * scale / 100))x$((rows * 21 * scale / 100))+$((x + 20 * scale / 100))+$((y + (104 + 21 * first_row) * scale / 100))" \
      -colorspace Gray -threshold 40% -negate -format '%[fx:mean*w*h]' info:
  }
  local filled empty
  filled=$(dark_pixels 1 3)
  empty=$(dark_pixels 5 5)
  echo "$dpi dpi: dark pixels in the component rows $filled, in the rows below $empty"
  if ! awk -v filled="$filled" -v empty="$empty" 'BEGIN { exit !(filled > 100 && empty < 10) }'; then
    echo "FAILED: at $dpi dpi the table does not show the netlist (see $shot)" >&2
    failures=1
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  return "$failures"
}

failures=0
for dpi in 96 144 192; do
  one_scale "$dpi" "$out/tavrino-$dpi.png" || failures=$((failures + 1))
done
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null

# The netlist opened is the latest of the recent boards, in the registry where Windows programs
# keep their settings; tavrino.exe --reset-settings takes the key away again.
settings_key='HKCU\Software\Tavrino\Tavrino'
recent=$("$wine" reg query "$settings_key\RecentBoards\1" /v Netlist 2>/dev/null | tr -d '\r' |
  sed -n 's/^ *Netlist *REG_SZ *//p') || true
if [ "$recent" != "$windows_path" ]; then
  echo "FAILED: the latest recent board in $settings_key is \"$recent\", not the netlist opened" >&2
  failures=$((failures + 1))
fi
"$wine" "$program" --reset-settings || failures=$((failures + 1))
if "$wine" reg query 'HKCU\Software\Tavrino' >/dev/null 2>&1; then
  echo 'FAILED: HKCU\Software\Tavrino is still there after --reset-settings' >&2
  failures=$((failures + 1))
fi
exit $((failures > 0))
