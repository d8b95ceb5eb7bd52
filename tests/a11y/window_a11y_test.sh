#!/usr/bin/env bash
# The window read by a screen reader's means: tavrino under Xvfb, on a D-Bus session of its own
# with the accessibility bus that session starts, read by window_a11y_test.py through pyatspi.
#   bash tests/a11y/window_a11y_test.sh build/tavrino
# A bus or a window that hangs ends the run after two minutes, as a failure.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tavrino=$(realpath "${1:?usage: window_a11y_test.sh TAVRINO}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'PARTS\nSO8 = U1;LM358\nR0805 = R1;10k\nNETS\n' >"$work/board.net"
# U1 gets its part back; U9 is gone, so the map does not fit and the report opens.
printf ' U1=LM358  :SO8 \r\n U9=LM324  :SO8 \r\n' >"$work/board.mpf"

export TAVRINO_SETTINGS="$work/settings.ini" XDG_RUNTIME_DIR="$work"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# A screen with room for the report beside the window, where it covers none of the table.
timeout -k 10 120 xvfb-run -a -s "-screen 0 1600x900x24 -nolisten tcp" \
  dbus-run-session -- /usr/bin/python3 "$here/window_a11y_test.py" "$tavrino" \
  "$work/board.net" "$work/board.mpf"
