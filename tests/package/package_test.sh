#!/bin/bash
# The Debian package as a parent and a maintainer meet it: unpacked into a
# clean root, then its program, manual page, copyright, changelog, menu
# entry and software-centre metadata checked, lintian run (no errors), and
# the installed game walked through under Xvfb from a "terminal" that must
# stay silent.
#
#   tests/package/package_test.sh DEB OUTDIR
#
# OUTDIR receives lintian.txt, the rendered manual page and the walk's files.
set -euo pipefail

deb=$(readlink -f "$1")
out=$2
mkdir -p "$out"
out=$(readlink -f "$out")
here=$(dirname "$(readlink -f "$0")")
for tool in dpkg-deb lintian man appstreamcli desktop-file-validate; do
    command -v "$tool" >/dev/null || { echo "package_test: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done

fail() { echo "package_test: FAILED: $*" >&2; exit 1; }
pass() { echo "package_test: $*"; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
game=$root/usr/games/playroom
[ -x "$game" ] || fail "no usr/games/playroom"

# --help on stdout and success; --version is the package's version; a wrong option still fails.
help=$("$game" --help) || fail "--help exits $?"
grep -q '^usage: playroom ' <<<"$help" || fail "--help prints no usage"
version=$(dpkg-deb -f "$deb" Version)
[ "$("$game" --version)" = "playroom $version" ] || fail "--version is not the package's $version"
set +e
"$game" --no-such-option >/dev/null 2>&1
status=$?
set -e
[ "$status" = 2 ] || fail "an unknown option exits $status, not 2"
pass "--help, --version $version, unknown options exit 2"

# The manual page renders, without a warning from the formatter.
page=$root/usr/share/man/man6/playroom.6.gz
[ -f "$page" ] || fail "no manual page in section 6"
MANWIDTH=80 man --warnings -l "$page" 2>"$out/man-warnings.txt" | col -b >"$out/playroom.6.txt"
[ ! -s "$out/man-warnings.txt" ] || { cat "$out/man-warnings.txt" >&2; fail "the manual page has warnings"; }
for says in 'playroom - games and toys' '--help' 'Escape' 'F11' 'Pictures' '.local/state/playroom' 'PLAYROOM_VERBOSE'; do
    grep -qF -- "$says" "$out/playroom.6.txt" || fail "the manual page does not say '$says'"
done
pass "man -l renders the page ($(wc -l <"$out/playroom.6.txt") lines)"

# The copyright file, machine-readable, names the font's licence for the font file.
copyright=$root/usr/share/doc/playroom/copyright
[ -f "$copyright" ] || fail "no /usr/share/doc/playroom/copyright"
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
awk '/^Files:/ {font = 0} /MyFont_1\.TTF/ {font = 1} font && /^License: OFL-1\.1$/ {found = 1} END {exit !found}' \
    "$copyright" || fail "the copyright file does not give the font's licence (OFL-1.1)"
grep -q 'SIL OPEN FONT LICENSE Version 1.1' "$copyright" || fail "the OFL's text is missing"
[ -f "$root/usr/share/playroom/assets/MyFont_1_OFL.txt" ] || fail "the font's licence is not beside it"
zcat "$root/usr/share/doc/playroom/changelog.gz" | head -n 1 | grep -q "^playroom ($version) " ||
    fail "the changelog's newest entry is not $version"
pass "copyright (font under OFL-1.1) and changelog"

# The menu entry and the software-centre metadata.
desktop-file-validate "$root/usr/share/applications/playroom.desktop" || fail "the menu entry does not validate"
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli does not accept $metainfo"
grep -q '<launchable type="desktop-id">playroom.desktop</launchable>' "$metainfo" || fail "the metadata names no menu entry"
pass "menu entry and AppStream metadata validate"

# Debian's checker: no errors (warnings and notes are kept for the record).
lintian --display-info --pedantic "$deb" >"$out/lintian.txt" 2>&1 || true
cat "$out/lintian.txt"
! grep -q '^E: ' "$out/lintian.txt" || fail "lintian reports errors"
pass "lintian: no errors"

# The installed game, started from a terminal and walked through: nothing on stderr.
HOME=$root/home "$here/../desktop/xvfb_walk.sh" "$game" "$out/walk" || fail "the walk through the installed game"
pass "passed"
