#!/usr/bin/env bash
# The emulator of the Windows cross build (cmake/mingw-w64.cmake): runs a Windows program under
# Wine, for CTest and for the build's helpers:
#   wine-run.sh PROGRAM.exe [ARGUMENT]...
# Wine gives a Windows program none of the variables named QT_* (they are meant for the Linux
# machine's Qt). Those of this environment (QT_QPA_PLATFORM=offscreen for the window tests) are
# handed over through cmd's "set" instead; the program's own status comes back.
set -euo pipefail
wine=/usr/lib/wine/wine64
program=$1
shift

mapfile -t qt_variables < <(env | grep '^QT_[A-Za-z0-9_]*=' || true)
if [ ${#qt_variables[@]} -eq 0 ]; then
  exec "$wine" "$program" "$@"
fi

# cmd takes a Windows path: Wine's drive Z: is the Linux root. Wine hands a quoted command line
# to cmd with its quotes escaped in a way cmd does not read, so nothing is quoted here, and a
# word that cmd would take apart is refused.
case $program in
  /*) ;;
  *) program=$PWD/$program ;;
esac
words=("${qt_variables[@]}" "$program" "$@")
for word in "${words[@]}"; do
  if [[ $word =~ [[:space:]\&\|\<\>\^\"%] ]]; then
    echo "wine-run.sh: cannot hand \"$word\" to cmd along with the QT_ variables" >&2
    exit 2
  fi
done
command_line=""
for variable in "${qt_variables[@]}"; do
  command_line+="set $variable&& "
done
command_line+="Z:${program//\//\\}"
for argument in "$@"; do
  command_line+=" $argument"
done
exec "$wine" cmd /c "$command_line"
