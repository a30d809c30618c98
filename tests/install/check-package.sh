#!/usr/bin/env bash
# Checks the Debian package as a user would meet it: lintian finds no error
# and no warning (its pedantic and informational findings are printed), then
# the package is installed with apt into a clean Debian root made by
# debootstrap, and there, as an ordinary user without a display, the
# program tells its version and help, its manual page is found, and a plan
# read from a spreadsheet is exported as PDF, PNG and iCalendar.
#
# Needs root (debootstrap, chroot, mount) and the Debian mirror. The clean
# root is made once and kept as a tarball in $KORVELUND_ROOT_CACHE
# (/var/cache/korvelund-ci), each run unpacks a fresh copy of it; the
# packages apt fetches are kept there as well.
# Usage: check-package.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "${1:?usage: check-package.sh PACKAGE.deb}")
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "the package check needs root (debootstrap, chroot)"
for tool in lintian debootstrap; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh --for test installs it)"
done

echo "== lintian $(lintian --version | cut -d' ' -f2) on $(basename "$deb")"
findings=$(lintian --pedantic --info "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[ -z "$findings" ] || printf '%s\n' "$findings"
if grep -Eq '^[EW]: ' <<<"$findings"; then
    fail "lintian reports errors or warnings"
fi
echo "lintian: 0 errors, 0 warnings, $(grep -c . <<<"$findings" || true) other findings"

suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=${KORVELUND_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=${KORVELUND_ROOT_CACHE:-/var/cache/korvelund-ci}
tarball=$cache/$suite-minbase-man.tar
mkdir -p "$cache/apt-archives/partial"
if [ ! -s "$tarball" ]; then
    echo "== making a clean $suite root (once; kept in $tarball)"
    fresh=$(mktemp -d /var/tmp/korvelund-root.XXXXXX)
    debootstrap --variant=minbase --include=man-db "$suite" "$fresh" "$mirror" >"$fresh.log" 2>&1 ||
        { tail -n 20 "$fresh.log" >&2; rm -rf "$fresh" "$fresh.log"; fail "debootstrap failed"; }
    rm -f "$fresh.log"
    chroot "$fresh" apt-get clean
    chmod 755 "$fresh"
    tar -C "$fresh" -cf "$tarball.part" . && mv "$tarball.part" "$tarball"
    rm -rf "$fresh"
fi

root=$(mktemp -d /var/tmp/korvelund-root.XXXXXX)
mounted=()
cleanup() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" 2>/dev/null || true; done
    rm -rf "$root"
}
trap cleanup EXIT
tar -C "$root" -xf "$tarball"
chmod 755 "$root" # a root's / is open to its users (mktemp made it private)
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives" &&
    mounted+=("$root/var/cache/apt/archives")
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

echo "== apt install $(basename "$deb") into a clean $suite root"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" "$@"; }
in_root apt-get -q update >/dev/null || fail "apt-get update in the clean root"
DEBIAN_FRONTEND=noninteractive in_root apt-get -q install -y "/tmp/$(basename "$deb")" \
    >"$root/tmp/install.log" 2>&1 || { tail -n 30 "$root/tmp/install.log" >&2; fail "apt could not install the package"; }
echo "packages set up: $(grep -c '^Setting up ' "$root/tmp/install.log")"

in_root useradd --create-home planer
as_user() {
    chroot --userspec=planer:planer "$root" env -i HOME=/home/planer PATH=/usr/bin:/bin \
        LANG=C.UTF-8 "$@"
}
version=$(as_user korvelund --version) || fail "korvelund --version"
[[ "$version" == "korvelund "[0-9]* ]] || fail "--version printed: $version"
echo "$version"
help=$(as_user korvelund --help) || fail "korvelund --help"
grep -q '^Aufruf: korvelund' <<<"$help" || fail "--help is not the German help: $(head -n 2 <<<"$help")"
page=$(as_user man -w korvelund) || fail "man -w korvelund finds no page"
[ "$page" = /usr/share/man/man1/korvelund.1.gz ] || fail "man -w korvelund: $page"
as_user man -P cat korvelund 2>/dev/null | grep -q 'RÜCKGABEWERTE' || fail "the manual page does not read"
[ -f "$root/usr/share/qt6/translations/qtbase_de.qm" ] ||
    fail "Qt's German texts (recommended: qt6-translations-l10n) were not installed"

printf 'Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\nHalle 1;Prüfstand;01.03.2027;;3;clRed\r\n' \
    >"$root/tmp/in.csv"
chmod 644 "$root/tmp/in.csv"
as_user korvelund --import-csv /tmp/in.csv >/dev/null || fail "--import-csv in the clean root"
for kind in pdf png ics; do
    as_user korvelund --export "/home/planer/plan.$kind" || fail "--export plan.$kind in the clean root"
done
head -c 5 "$root/home/planer/plan.pdf" | grep -q '^%PDF-' || fail "plan.pdf is no PDF"
[ "$(head -c 4 "$root/home/planer/plan.png" | od -An -tx1 | tr -d ' ')" = 89504e47 ] ||
    fail "plan.png is no PNG"
grep -q '^SUMMARY:Prüfstand' "$root/home/planer/plan.ics" || fail "plan.ics lacks the order"
echo "package installed into a clean $suite root: version, help, manual page and a headless export work"
