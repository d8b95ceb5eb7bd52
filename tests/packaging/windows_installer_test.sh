#!/usr/bin/env bash
# Installs Tavrino for Windows with its installer, silently, into a fresh Wine prefix of its own,
# and checks what a user gets: the files, the Start-menu link and the registry entries, exactly
# (nothing else added or changed); the installed programs, byte for byte the built ones, running,
# tavrino-cli.exe also through the PATH; an install over the last one that changes nothing;
# tavrino.exe --reset-settings, and an uninstall that leaves the prefix as it was, the settings
# that tavrino.exe kept gone too. Then the user's PATH on a table of cases: added
# to in its own style, left alone when too long or not wanted, restored by the uninstaller.
#   windows_installer_test.sh INSTALLER BUILD_DIR LINUX_CLI
# INSTALLER is tavrino-VERSION-win64.exe, BUILD_DIR the Windows build that it was made from,
# LINUX_CLI the Linux build's tavrino-cli. Wine needs an X display: DISPLAY must name one.
set -euo pipefail
installer=$(realpath "$1")
build=$(realpath "$2")
linux_cli=$(realpath "$3")
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -n "${DISPLAY:-}" ] || { echo "no X display in DISPLAY: Wine needs one" >&2; exit 1; }
version=$(basename "$installer")
version=${version#tavrino-}
version=${version%-win64.exe}

# A prefix and a home of our own: the prefix's Desktop, Documents and the like point into the
# home. winemenubuilder, which would copy Start-menu links and file types into the Linux
# desktop, is off.
work=$(mktemp -d)
export WINEPREFIX=$work/prefix HOME=$work/home WINEDEBUG=-all LC_ALL=C.UTF-8 \
  WINEDLLOVERRIDES=winemenubuilder.exe=d
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$HOME"
if ! { "$wine" wineboot -i && "$wineserver" -w; } </dev/null >"$work/wineboot.log" 2>&1; then
  cat "$work/wineboot.log" >&2
  exit 1
fi
for folder in "$WINEPREFIX"/drive_c/users/*; do
  [ "${folder##*/}" = Public ] || user=${folder##*/}
done
programs_win="C:\\users\\$user\\AppData\\Local\\Programs\\Tavrino"
programs=$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Tavrino
link=$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Tavrino.lnk

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# snapshot NAME: once every Wine program has ended and the registry is saved, one line per key
# and per value of the prefix's registry (backslashes unescaped, without Wine's timestamps), and
# one per file and folder of drive C:. Left out: the device classes, which Wine's display driver
# writes again at its start (the first time without their names); and the copy of itself that NSIS's uninstaller runs from, in %TEMP%, with the
# request to delete it at the next start of Windows.
snapshot() {
  "$wineserver" -w
  local hive
  for hive in HKCU:user.reg HKLM:system.reg; do
    sed -e ':a' -e '/\\$/N; s/\\\n *//; ta' "$WINEPREFIX/${hive#*:}" |
      awk -v hive="${hive%%:*}" '
        /^\[/ { key = $0; sub(/^\[/, "", key); sub(/\] [0-9]+$/, "", key); print hive "\\" key; next }
        key == "" || /^#time=/ || /^$/ { next }
        { print hive "\\" key " " $0 }' |
      sed 's/\\\\/\\/g' | grep -v '^HKLM\\System\\CurrentControlSet\\Control\\Class\\\|Session Manager "PendingFileRenameOperations"='
  done >"$work/$1"
  (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 -printf 'file %P\n') |
    grep -v "^file users/$user/Temp/~nsu[0-9]*\.tmp\(/\|$\)" >>"$work/$1"
  LC_ALL=C sort -o "$work/$1" "$work/$1"
}

# expect_change BEFORE AFTER EXPECTED_REMOVED EXPECTED_ADDED: the lines of snapshot BEFORE that
# AFTER lacks, and those it adds, are the ones given (one a line, any order).
expect_change() {
  local want
  for want in removed:"$3" added:"$4"; do
    local kind=${want%%:*} column=-23
    [ "$kind" = added ] && column=-13
    if ! diff -u <(printf '%s' "${want#*:}" | LC_ALL=C sort) \
      <(LC_ALL=C comm "$column" "$work/$1" "$work/$2") >"$work/change.diff"; then
      fail "from $1 to $2, lines $kind other than expected (- expected, + found):"
      cat "$work/change.diff" >&2
    fi
  done
}

install() {
  local status=0
  "$wine" "$installer" "$@" </dev/null >"$work/install.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "installer $*: status $status: $(cat "$work/install.log")"
}
uninstall() {
  # It returns at once, leaving the work to its copy in %TEMP%: the next snapshot waits for it.
  "$wine" "$programs/tavrino-uninstall.exe" /S </dev/null >"$work/uninstall.log" 2>&1 ||
    fail "uninstaller: status $?: $(cat "$work/uninstall.log")"
}
user_path() {
  "$wine" reg query 'HKCU\Environment' /v Path 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *Path *REG_[A-Z_]* *//p' || true
}

# A user's machine: Windows' own user PATH (ending in a separator), and .net files that another
# tool opens by default and lists in its OpenWithList.
"$wine" reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ \
  /d '%USERPROFILE%\AppData\Local\Microsoft\WindowsApps;' /f >/dev/null
"$wine" reg add 'HKCU\Software\Classes\.net' /ve /d OrCAD.Netlist /f >/dev/null
"$wine" reg add 'HKCU\Software\Classes\.net\OpenWithList\capture.exe' /f >/dev/null
snapshot before
start=$(date +%s)
install /S
echo "installed in $(($(date +%s) - start)) s"
snapshot installed

size=$(cat "$programs"/* | wc -c)
expect_change before installed \
  "HKCU\\Environment \"Path\"=str(2):\"%USERPROFILE%\\AppData\\Local\\Microsoft\\WindowsApps;\"
" "HKCU\\Environment \"Path\"=str(2):\"%USERPROFILE%\\AppData\\Local\\Microsoft\\WindowsApps;$programs_win;\"
HKCU\\Software\\Classes\\.mpf\\OpenWithList\\tavrino.exe
HKCU\\Software\\Classes\\.mpf\\OpenWithList\\tavrino.exe @=\"\"
HKCU\\Software\\Classes\\.net\\OpenWithList\\tavrino.exe
HKCU\\Software\\Classes\\.net\\OpenWithList\\tavrino.exe @=\"\"
HKCU\\Software\\Classes\\Applications\\tavrino.exe
HKCU\\Software\\Classes\\Applications\\tavrino.exe \"FriendlyAppName\"=\"Tavrino\"
HKCU\\Software\\Classes\\Applications\\tavrino.exe\\SupportedTypes
HKCU\\Software\\Classes\\Applications\\tavrino.exe\\SupportedTypes \".mpf\"=\"\"
HKCU\\Software\\Classes\\Applications\\tavrino.exe\\SupportedTypes \".net\"=\"\"
HKCU\\Software\\Classes\\Applications\\tavrino.exe\\shell\\open\\command
HKCU\\Software\\Classes\\Applications\\tavrino.exe\\shell\\open\\command @=\"\\\"$programs_win\\tavrino.exe\\\" \\\"%1\\\"\"
HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavrino
HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavrino \"DisplayIcon\"=\"$programs_win\\tavrino.exe\"
HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavrino \"DisplayName\"=\"Tavrino\"
HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavrino \"DisplayVersion\"=\"$version\"
HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavrino \"EstimatedSize\"=dword:$(printf %08x $((size / 1024)))
HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavrino \"InstallLocation\"=\"$programs_win\"
HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavrino \"NoModify\"=dword:00000001
HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavrino \"NoRepair\"=dword:00000001
HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavrino \"Publisher\"=\"The Tavrino developers\"
HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavrino \"QuietUninstallString\"=\"\\\"$programs_win\\tavrino-uninstall.exe\\\" /S\"
HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavrino \"UninstallString\"=\"\\\"$programs_win\\tavrino-uninstall.exe\\\"\"
file users/$user/AppData/Local/Programs
file users/$user/AppData/Local/Programs/Tavrino
file users/$user/AppData/Local/Programs/Tavrino/LICENSE.txt
file users/$user/AppData/Local/Programs/Tavrino/README.txt
file users/$user/AppData/Local/Programs/Tavrino/tavrino-cli.exe
file users/$user/AppData/Local/Programs/Tavrino/tavrino-uninstall.exe
file users/$user/AppData/Local/Programs/Tavrino/tavrino.exe
file users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tavrino.lnk
"

for program in tavrino.exe tavrino-cli.exe; do
  cmp -s "$build/$program" "$programs/$program" || fail "installed $program is not the built one"
done
sed 's/$/\r/' /usr/share/common-licenses/GPL-3 | cmp -s - "$programs/LICENSE.txt" ||
  fail "LICENSE.txt is not the GPL-3 with Windows' line ends"
head -n 1 "$programs/README.txt" | grep -qx $'Tavrino '"$version"$' for Windows\r' ||
  fail "README.txt does not begin with Tavrino $version for Windows"
strings -a "$link" | grep -qxF "$programs_win\\tavrino.exe" ||
  fail "the Start-menu link does not lead to $programs_win\\tavrino.exe"

# The installed programs run; tavrino-cli also by name alone, found through the user's PATH as a
# new console finds it, and converts a board as the Linux build does.
linux_version=$("$linux_cli" --version)
cli_version=$("$wine" "$programs/tavrino-cli.exe" --version) || fail "tavrino-cli.exe --version: status $?"
[ "$cli_version" = "$linux_version" ] || fail "tavrino-cli.exe --version: $cli_version"
mkdir "$work/elsewhere"
found_version=$(cd "$work/elsewhere" && "$wine" cmd /c tavrino-cli --version | tr -d '\r') ||
  fail "tavrino-cli through the PATH: status $?"
[ "$found_version" = "$linux_version" ] || fail "tavrino-cli through the PATH: $found_version"
window_version=$("$wine" "$programs/tavrino.exe" --version) || fail "tavrino.exe --version: status $?"
[ "$window_version" = "Tavrino ${linux_version#tavrino-cli }" ] || fail "tavrino.exe --version: $window_version"
for run in linux windows; do
  mkdir "$work/$run"
  printf '( OrCAD netlist )\r\nPARTS\r\nDIP14 = U1;74HC00\r\n      U2;74HC04\r\nSO8 = U3\r\nNETS\r\n' \
    >"$work/$run/board.net"
  printf ' U1=7400  :DIP14 \r\n U2=7404  :SO14 \r\n' >"$work/$run/board.mpf"
done
(cd "$work/linux" && "$linux_cli" board.net -m board.mpf -o board.alt -s new.mpf >stdout 2>stderr) ||
  fail "Linux tavrino-cli: status $?"
(cd "$work/windows" && "$wine" "$programs/tavrino-cli.exe" board.net -m board.mpf -o board.alt \
  -s new.mpf >stdout 2>stderr) || fail "installed tavrino-cli.exe: status $?"
diff -r "$work/linux" "$work/windows" >&2 || fail "installed tavrino-cli.exe: a conversion unlike Linux's"

# Over itself, as a newer version goes over an older one: nothing changes.
install /S
snapshot reinstalled
expect_change installed reinstalled "" ""

# What tavrino.exe remembers lives under HKCU\Software\Tavrino: tavrino.exe --reset-settings
# takes it away, and so does the uninstaller.
remember_settings() {
  "$wine" reg add 'HKCU\Software\Tavrino\Tavrino\Window' /v Width /t REG_DWORD /d 600 /f >/dev/null
  "$wine" reg add 'HKCU\Software\Tavrino\Tavrino\RecentBoards\1' /v Netlist \
    /d 'C:\boards\board.net' /f >/dev/null
}
remember_settings
reset_output=$("$wine" "$programs/tavrino.exe" --reset-settings 2>&1) ||
  fail "tavrino.exe --reset-settings: status $?: $reset_output"
[ -z "$reset_output" ] || fail "tavrino.exe --reset-settings printed: $reset_output"
snapshot reset
expect_change installed reset "" ""
remember_settings

start=$(date +%s)
uninstall
snapshot uninstalled
echo "uninstalled in $(($(date +%s) - start)) s"
expect_change before uninstalled "" ""

# path_case BEFORE AFTER RUN...: with the user's PATH at BEFORE, the installer run once per RUN
# (its options) leaves it at AFTER ("-": no PATH); the uninstaller leaves everything as before.
long_path=$(printf 'C:\\Tools\\%04d;' $(seq 100))
full_path=${long_path:0:$((1021 - ${#programs_win}))}
path_case() {
  local before=$1 after=$2 run
  shift 2
  if [ "$before" = - ]; then
    "$wine" reg delete 'HKCU\Environment' /v Path /f >/dev/null
  else
    "$wine" reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$before" /f >/dev/null
  fi
  snapshot path-before
  for run in "$@"; do
    # shellcheck disable=SC2086 # the options are words
    install $run
  done
  local path
  path=$(user_path)
  [ "${path:--}" = "$after" ] ||
    fail "PATH of ${#before} characters, installer runs $*: PATH ${path:0:60}...${path: -60} (${#path})"
  uninstall
  snapshot path-after
  expect_change path-before path-after "" ""
}
path_case - "$programs_win" /S
path_case 'C:\Tools;C:\Program Files\Git\cmd' "C:\\Tools;C:\\Program Files\\Git\\cmd;$programs_win" /S
path_case 'C:\Tools' 'C:\Tools' "/S /NOPATH"
# Unchecked over an install that had it: the folder leaves the PATH.
path_case 'C:\Tools' 'C:\Tools' /S "/S /NOPATH"
# Longer than the installer's strings (1,024 characters); too long to take the folder and still
# fit them, for the uninstaller; and the longest that takes it.
path_case "$long_path" "$long_path" /S
path_case "$full_path" "$full_path" /S
path_case "${full_path%?}" "${full_path%?};$programs_win" /S

if [ "$failures" -ne 0 ]; then
  echo "$failures installer check(s) failed" >&2
  exit 1
fi
echo "installer in order: $(basename "$installer"), $(($(stat -c %s "$installer") / 1024)) KiB;" \
  "checked in $SECONDS s"
