#!/usr/bin/env bash
# Makes the Debian package with cpack as a packager would, and checks it: its name and control
# fields (dependencies from dpkg-shlibdeps), its file list, no lintian error, and that the
# packaged tavrino-cli, unpacked into a temporary folder, converts a small board exactly as the
# built one does.
#   deb_package_test.sh CPACK BUILD_DIR TAVRINO_CLI
set -euo pipefail
cpack=$1
build=$2
built_cli=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v dpkg-deb >/dev/null; then
  echo "dpkg-deb not found: no Debian package can be made on this system"
  exit 77
fi
for tool in dpkg-shlibdeps lintian readelf; do
  command -v "$tool" >/dev/null || { echo "$tool not found: run scripts/install-deps.sh" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one .deb, cpack made: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
expected_name=tavrino_${version}_$(dpkg --print-architecture).deb
[ "$(basename "$deb")" = "$expected_name" ] || fail "package is $(basename "$deb"), expected $expected_name"
echo "== $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Section Maintainer Depends

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6; do
  [[ $depends =~ (^|, )"$library"\ \( ]] || fail "Depends has no $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = electronics ] || fail "Section is not electronics"

# The same files as an install into /usr, every one owned by root.
dpkg-deb -c "$deb" >"$work/listing"
if ! diff -u <(sed 's|^|usr/|' "$here/installed_files.txt") \
  <(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "$work/listing" | LC_ALL=C sort) >"$work/files.diff"; then
  fail "packaged files differ from installed_files.txt under usr/ (- missing, + unexpected):"
  cat "$work/files.diff" >&2
fi
awk '$2 != "root/root" { print "FAIL: not owned by root: " $0; bad = 1 } END { exit bad }' "$work/listing" >&2 ||
  failures=$((failures + 1))

root=$work/root
dpkg-deb -x "$deb" "$root"
for program in tavrino tavrino-cli; do
  binary=$root/usr/bin/$program
  readelf -d "$binary" | grep -E 'RPATH|RUNPATH' && fail "$program has a run path into the build"
  readelf -S "$binary" | grep -q '\.debug_\|\.symtab' && fail "$program is not stripped"
done

# Three components; U2 continues U1's footprint; the map gives U1 its part, marks U2 NEW (its
# footprint changed) and leaves U3 without one.
for run in built packaged; do
  mkdir "$work/$run"
  printf '( OrCAD netlist )\nPARTS\nDIP14 = U1;74HC00\n      U2;74HC04\nSO8 = U3\nNETS\nN1 U1.1 U2.1\n' \
    >"$work/$run/board.net"
  printf ' U1=7400  :DIP14 \r\n U2=7404  :SO14 \r\n' >"$work/$run/board.mpf"
done
cli_in() {
  (cd "$work/$2" && "$1" board.net --map board.mpf --alt board.alt --save-map new.mpf >stdout 2>stderr) ||
    fail "$2 tavrino-cli exited with status $?: $(cat "$work/$2/stderr")"
}
cli_in "$built_cli" built
cli_in "$root/usr/bin/tavrino-cli" packaged
grep -qx 'Components : 3' "$work/packaged/stdout" || fail "packaged tavrino-cli: $(cat "$work/packaged/stdout")"
for output in stdout stderr board.alt new.mpf; do
  cmp -s "$work/built/$output" "$work/packaged/$output" ||
    fail "$output of the packaged tavrino-cli differs from the built one's"
done

echo "== lintian"
lintian_status=0
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian found errors (status $lintian_status)"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package in order"
