#!/usr/bin/env bash
# The manual page says what --help says: every option with its value, each
# exit code, and no option that --help does not know; and man reads it
# without a warning.
# Usage: check-manpage.sh KORVELUND MANPAGE
set -euo pipefail
program=${1:?usage: check-manpage.sh KORVELUND MANPAGE}
page=${2:?usage: check-manpage.sh KORVELUND MANPAGE}
fail() { echo "FAIL: $*" >&2; exit 1; }

help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help)
# "  -h, --help", "  --export <DATEI>": the long name and the value.
from_help=$(sed -nE 's/^  (-[a-z], )?(--[a-z-]+)( <([A-Z]+)>)?( .*)?$/\2 \4/p' <<<"$help" |
    sed 's/ $//' | sort)
# The page's OPTIONEN: the line after each .TP names an option and its value.
section() { sed -n "/^\\.SH $1\$/,/^\\.SH /p" "$page" | sed 's/\\-/-/g'; }
from_page=$(section OPTIONEN | sed -n '/^\.TP$/{n;p}' |
    sed -nE 's/^\.B[IR]? +(-[a-z] ", " )?(--[a-z-]+)( +" ([A-Z]+)")?.*$/\2 \4/p' | sed 's/ $//' | sort)
[ -n "$from_help" ] || fail "no option found in --help"
if [ "$from_help" != "$from_page" ]; then
    diff <(echo "$from_help") <(echo "$from_page") >&2 || true
    fail "the manual page's options differ from --help (< --help, > manual page)"
fi

# The exit codes --help names ("Rückgabewerte: 0 geschrieben, 1 …, 4 …").
codes_help=$(grep -A3 '^Rückgabewerte:' <<<"$help" | tr '\n' ' ' | grep -oE '(^|[:,;] )(bei --export |beim Einlesen )?[0-9] ' |
    grep -oE '[0-9]' | sort -u)
codes_page=$(section RÜCKGABEWERTE | sed -n '/^\.TP$/{n;p}' | sed -nE 's/^\.B ([0-9])$/\1/p' | sort -u)
[ "$codes_help" = "$codes_page" ] ||
    fail "exit codes: --help names $(echo $codes_help), the manual page $(echo $codes_page)"

if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns: $warnings"
fi
echo "manual page: $(wc -l <<<"$from_help") options and exit codes $(echo $codes_page) as --help has them"
