#!/usr/bin/env bash
# The README's table of packages names exactly what scripts/install-deps.sh
# installs, for running and for the tests: a newcomer reads one, the machine
# runs the other.
set -euo pipefail
source_dir=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# The packages in the table's row whose first cell mentions the script.
table_row() {
    grep -E "^\| .*\(\`./$1\`\)" "$source_dir/README.md" | sed -E 's/.*\| `([^`]*)` \|$/\1/' |
        tr ' ' '\n' | sort
}
run=$("$source_dir/scripts/install-deps.sh" --list run | sort)
all=$("$source_dir/scripts/install-deps.sh" --list test | sort)
test_only=$(comm -13 <(echo "$run") <(echo "$all"))
[ -n "$(table_row run.sh)" ] || fail "README.md has no row for ./run.sh in its table of packages"
[ "$(table_row run.sh)" = "$run" ] ||
    fail "README.md's packages for ./run.sh differ from install-deps.sh --list run: $(diff <(table_row run.sh) <(echo "$run") | tr '\n' ' ')"
[ "$(table_row test.sh)" = "$test_only" ] ||
    fail "README.md's packages for ./test.sh differ from install-deps.sh --list test: $(diff <(table_row test.sh) <(echo "$test_only") | tr '\n' ' ')"
echo "README.md names the packages install-deps.sh installs"
