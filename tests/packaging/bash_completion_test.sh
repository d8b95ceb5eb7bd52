#!/usr/bin/env bash
# Completes command lines of tavrino-cli with its bash completion, as bash does on TAB, in a
# folder of sample files, and compares what is offered with what should be.
#   bash_completion_test.sh COMPLETION_FILE TAVRINO_CLI
set -euo pipefail
completion=$(realpath "$1")
cli=$(realpath "$2")
framework=/usr/share/bash-completion/bash_completion
[ -f "$framework" ] || { echo "$framework not found: run scripts/install-deps.sh" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files/boards"
touch "$work"/files/{board.net,OLD.NET,board.mpf,old.MPF,board.alt,notes.txt,parts.rules}
# The completion asks the program on PATH for its options, as it does once installed.
mkdir "$work/bin"
ln -s "$cli" "$work/bin/tavrino-cli"
cd "$work/files"

# Prints what TAB offers at the end of the command line, sorted, on one line.
offered() {
  PATH="$work/bin:$PATH" bash -c '
    set +e
    source "$1"
    source "$2"
    # compopt works only inside a completion that bash itself runs.
    compopt() { :; }
    COMP_LINE=$3
    COMP_POINT=${#COMP_LINE}
    # Bash breaks words at "=" too: --map=b is the three words --map, = and b.
    read -ra COMP_WORDS <<<"${COMP_LINE//=/ = }"
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tavrino_cli tavrino-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd " "
  ' completion-test "$framework" "$completion" "$1"
}

# Every long option that --help lists, so that a new option cannot be left out; one that takes
# a value as --option=.
long_options=$("$cli" --help | grep -E '^ +-' | grep -oE -- '--[a-z][a-z-]*=?' | LC_ALL=C sort -u |
  paste -sd " ")

# command line|what TAB offers
cases=(
  "tavrino-cli --|$long_options"
  "tavrino-cli --s|--save-map= --save-rules="
  "tavrino-cli --save-m|--save-map="
  "tavrino-cli --r|--report= --rules="
  "tavrino-cli --c|--carry-renumbered --check --check-values"
  "tavrino-cli --che|--check --check-values"
  "tavrino-cli |OLD.NET board.net boards"
  "tavrino-cli -q b|board.net boards"
  "tavrino-cli --map |board.mpf boards old.MPF"
  "tavrino-cli -m b|board.mpf boards"
  "tavrino-cli --map=|board.mpf boards old.MPF"
  "tavrino-cli --map=b|board.mpf boards"
  "tavrino-cli board.net --save-map |board.mpf boards old.MPF"
  "tavrino-cli -s o|old.MPF"
  "tavrino-cli --alt |board.alt boards"
  "tavrino-cli -o |board.alt boards"
  "tavrino-cli board.net --alt=|board.alt boards"
  "tavrino-cli --rules |boards parts.rules"
  "tavrino-cli --save-rules=p|parts.rules"
  "tavrino-cli --report |OLD.NET board.alt board.mpf board.net boards notes.txt old.MPF parts.rules"
  "tavrino-cli --version |"
)

failures=0
for case in "${cases[@]}"; do
  line=${case%%|*}
  expected=${case#*|}
  actual=$(offered "$line")
  if [ "$actual" != "$expected" ]; then
    echo "FAIL: '$line<TAB>' offers '$actual', expected '$expected'" >&2
    failures=$((failures + 1))
  fi
done
if [ "$failures" -ne 0 ]; then
  echo "$failures of ${#cases[@]} completions wrong" >&2
  exit 1
fi
echo "${#cases[@]} completions right"
