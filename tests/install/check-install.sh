#!/usr/bin/env bash
# Installs the built program into a throw-away prefix and checks what a
# desktop needs from it: the binary, a valid desktop entry in German and
# English, the icon in every size, valid AppStream metainfo.
# Usage: check-install.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check-install.sh BUILD_DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
id=example.korvelund.Korvelund
share=$prefix/share

[ -x "$prefix/bin/korvelund" ] || fail "no program in $prefix/bin"
# The program and its desktop files, nothing besides (the README's list).
stray=$(find "$prefix" -type f ! -path "$prefix/bin/korvelund" ! -path "$prefix/share/*")
[ -z "$stray" ] || fail "installed besides the program and share/: $stray"

# The installed program runs on its own: its version, and a spreadsheet
# imported into a new plan and exported again.
version=$(env -u DISPLAY "$prefix/bin/korvelund" --version) || fail "--version failed"
[[ "$version" == "korvelund "[0-9]* ]] || fail "--version printed: $version"
plan=$prefix/plan
mkdir -p "$plan"
printf 'Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\nHalle 1;Prüfstand;01.03.2027;;3;clRed\r\n' \
    >"$plan/in.csv"
env -u DISPLAY "$prefix/bin/korvelund" --import-csv "$plan/in.csv" --config-dir "$plan/k" \
    >/dev/null || fail "the installed program could not import"
env -u DISPLAY "$prefix/bin/korvelund" --export "$plan/out.csv" --config-dir "$plan/k" ||
    fail "the installed program could not export"
grep -q 'Halle 1;Prüfstand;01.03.2027;03.03.2027;3;' "$plan/out.csv" ||
    fail "the installed program's export lacks the imported order"

desktop=$share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry"
command -v desktop-file-validate >/dev/null ||
    fail "desktop-file-validate is missing (scripts/install-deps.sh installs desktop-file-utils)"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
key() { sed -n "/^\[Desktop Entry\]/,/^\[Desktop Action/s/^$1=//p" "$desktop"; }
[ "$(key Name)" = Korvelund ] || fail "Name"
[ -n "$(key 'Name\[en\]')" ] || fail "no English name"
key GenericName | grep -q 'Auftragsplaner' || fail "German generic name"
key Comment | grep -q 'Aufträge' || fail "German comment"
key 'Comment\[en\]' | grep -q 'orders' || fail "English comment"
exec_name=$(key Exec)
[ -x "$prefix/bin/${exec_name%% *}" ] || fail "Exec names no installed program: $exec_name"
# Files the desktop opens with the program, and the entry's actions.
[ "$exec_name" = "korvelund %F" ] || fail "Exec does not take files: $exec_name"
[ "$(key MimeType)" = "text/csv;text/calendar;" ] || fail "MimeType: $(key MimeType)"
[ "$(key Actions)" = "NeuerAuftrag;GemeinsamerPlan;" ] || fail "Actions: $(key Actions)"
action() { sed -n "/^\[Desktop Action $1\]/,/^\[/s/^$2=//p" "$desktop"; }
[ "$(action NeuerAuftrag Name)" = "Neuer Auftrag" ] || fail "action NeuerAuftrag's name"
[ "$(action GemeinsamerPlan Name)" = "Gemeinsamer Plan" ] || fail "action GemeinsamerPlan's name"
for option in $(action NeuerAuftrag Exec) $(action GemeinsamerPlan Exec); do
    [ "$option" = korvelund ] && continue
    "$prefix/bin/korvelund" --help | grep -q -- "^  $option " ||
        fail "an action runs $option, which --help does not name"
done

icon=$(key Icon)
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
    [ -f "$png" ] || fail "no ${size}px icon"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
    width=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
    height=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
    [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "${size}px icon is ${width}x${height}"
done

metainfo=$share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no metainfo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch the desktop entry"
grep -q '@PROJECT_VERSION@' "$metainfo" && fail "metainfo version not filled in"
grep -q '<screenshot type="default">' "$metainfo" || fail "metainfo has no screenshot"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" || fail "metainfo does not validate"
else
    echo "appstreamcli not installed: metainfo not validated"
fi
# The manual page, the copyright and the changelog, gzipped as Debian wants them.
man=$share/man/man1/korvelund.1.gz
[ -f "$man" ] || fail "no manual page"
gzip -t "$man" "$share/doc/korvelund/changelog.gz" || fail "manual page or changelog not gzipped"
head -n 1 "$share/doc/korvelund/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not machine-readable"
echo "install into a temporary prefix: all files in place and valid"
