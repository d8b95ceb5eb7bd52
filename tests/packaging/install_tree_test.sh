#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a Linux desktop needs from it: the
# files of installed_files.txt and no others, a desktop entry and AppStream metadata that their
# validators pass, file types for the entry's MimeType, icons of the sizes their folders name,
# manual pages that man reads without warnings, and one version everywhere.
#   install_tree_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
app_id=org.tavrino.Tavrino

for tool in desktop-file-validate appstreamcli update-mime-database man file; do
  command -v "$tool" >/dev/null || { echo "$tool not found: run scripts/install-deps.sh" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log" >&2; exit 1; }

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Every file in its place, and nothing else (no helper program of the build, no test).
if ! diff -u "$here/installed_files.txt" <(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort) \
  >"$work/files.diff"; then
  fail "installed files differ from installed_files.txt (- missing, + unexpected):"
  cat "$work/files.diff" >&2
fi
for program in tavrino tavrino-cli; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done

desktop=$prefix/share/applications/$app_id.desktop
if [ -f "$desktop" ]; then
  # Hints too: one says that no main category would place the entry in a menu.
  desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 && [ ! -s "$work/desktop.log" ] ||
    fail "desktop-file-validate: $(cat "$work/desktop.log")"
  grep -qx 'Exec=tavrino %f' "$desktop" || fail "desktop entry: Exec is not 'tavrino %f'"
  grep -qx "Icon=$app_id" "$desktop" || fail "desktop entry: Icon is not $app_id"
  grep -q '^Categories=.*Electronics;' "$desktop" || fail "desktop entry: not in Electronics"
fi

metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.log")"
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo: launchable is not $app_id.desktop"
fi

# The types that the desktop entry claims are defined, with the patterns of the files opened.
mime=$work/mime
mkdir -p "$mime/packages"
cp "$prefix/share/mime/packages/$app_id.xml" "$mime/packages/" || fail "no MIME package to check"
update-mime-database "$mime" >/dev/null 2>"$work/mime.log" || fail "update-mime-database: $(cat "$work/mime.log")"
for type_and_glob in 'text/x-orcad-netlist:*.net' 'text/x-tavrino-map:*.mpf'; do
  grep -qxF "50:$type_and_glob" "$mime/globs2" || fail "MIME database: no $type_and_glob"
  grep -q "^MimeType=.*${type_and_glob%%:*};" "$desktop" || fail "desktop entry: no ${type_and_glob%%:*}"
done

for size in 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$icon" ] || continue
  file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "$icon: $(file -b "$icon")"
done

for page in tavrino tavrino-cli; do
  path=$prefix/share/man/man1/$page.1.gz
  [ -f "$path" ] || continue
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$path" 2>&1 >/dev/null) ||
    fail "man $page: failed"
  [ -z "$warnings" ] || fail "man $page: $warnings"
  zgrep -q '^\.SH DESCRIPTION' "$path" || fail "man $page: no DESCRIPTION"
done
# The exit statuses of tavrino-cli's help are a section of the manual page.
cli_page=$prefix/share/man/man1/tavrino-cli.1.gz
if [ -f "$cli_page" ]; then
  zgrep -q '^\.SH "EXIT STATUS"' "$cli_page" || fail "man tavrino-cli: no EXIT STATUS section"
fi

# The hand-kept release notes follow the program's version (tavrino-cli 2.8: release 2.8,
# Debian version 2.8 or 2.8.0).
version=$("$prefix/bin/tavrino-cli" --version | sed -n 's/^tavrino-cli //p')
[ -n "$version" ] || fail "tavrino-cli --version prints no version"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo: no release $version"
newest_change=$(zcat "$prefix/share/doc/tavrino/changelog.gz" | sed -n 1p)
[[ $newest_change =~ ^tavrino\ \($version(\.0)?\)\  ]] || fail "changelog: newest entry is not $version: $newest_change"
zgrep -q "^\\.TH TAVRINO 1 .* \"tavrino $version\"" "$prefix/share/man/man1/tavrino.1.gz" ||
  fail "tavrino.1: not of version $version"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "install tree in order"
