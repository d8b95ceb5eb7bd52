#!/bin/sh
# help2man runs this in place of tavrino-cli (the program is in $TAVRINO_CLI): the same --help and
# --version, but with the help's "Exit status:" heading written "*Exit status*", which help2man
# makes a section of its own. A console shows the plain heading.
set -e
"$TAVRINO_CLI" "$@" | sed 's/^Exit status:$/*Exit status*/'
