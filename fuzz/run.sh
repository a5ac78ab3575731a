#!/bin/sh
# One fuzz target on a corpus seeded from the packaged assets:
#   run.sh BINARY KIND ASSETS FUZZ_SOURCE_DIR WORK_CORPUS [libFuzzer options...]
# New inputs land in WORK_CORPUS; crashes in WORK_CORPUS/../KIND-crash-*.
set -eu
bin=$1 kind=$2 assets=$3 src=$4 work=$5
shift 5
case $bin in /*) ;; *) bin=$(pwd)/$bin ;; esac
case $work in /*) ;; *) work=$(pwd)/$work ;; esac
seeds="$work.seeds"
rm -rf "$seeds"
mkdir -p "$work" "$seeds"
pick() {  # the N smallest asset files matching a pattern
    n=$1
    shift
    for pattern in "$@"; do ls -S "$assets"/$pattern 2>/dev/null || true; done | tail -n "$n" |
        while read -r f; do cp "$f" "$seeds/"; done
}
maxlen=""
case $kind in
    png) pick 12 '*.png'; maxlen=-max_len=65536 ;;
    mp3) pick 8 '*.mp3'; maxlen=-max_len=32768 ;;
    plist) pick 10 '*.plist' ;;
    font) pick 2 '*.TTF' '*.ttf' ;;
    script) ;;
esac
if [ -d "$src/seeds/$kind" ]; then cp "$src/seeds/$kind"/* "$seeds/" 2>/dev/null || true; fi
if [ -z "$(ls -A "$seeds")" ]; then
    echo "fuzz $kind: no seed inputs (build the assets first: $assets)" >&2
    exit 1
fi
cd "$(dirname "$work")"
exec "$bin" $maxlen -rss_limit_mb=2560 -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$(dirname "$work")/$kind-" "$work" "$seeds" "$@"
