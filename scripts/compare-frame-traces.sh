#!/bin/sh
# Shows that drawing frames, and skipping unchanged ones, changes no trace:
# runs the whole test suite three times, keeping the trace of every
# end-to-end run, with frames not drawn (the headless default), with every
# frame drawn through the GL renderer, with only changed frames drawn, and
# with only the changed part of them drawn, as the game window does; then
# compares the traces run by run.
#
#   scripts/compare-frame-traces.sh [BUILD_DIR [OUT_DIR]]
set -eu
build=${1:-build}
out=${2:-$build/frame-traces}
rm -rf "$out"
status=0
for mode in none every changed damaged; do
    mkdir -p "$out/$mode"
    draw=$mode
    [ "$mode" = none ] && draw=
    if ! PLAYROOM_TRACE_DIR="$(cd "$out/$mode" && pwd)" PLAYROOM_HEADLESS_DRAW="$draw" \
        PLAYROOM_HEADLESS_DRAW_COUNTS="$(cd "$out" && pwd)/$mode.counts" \
        ctest --test-dir "$build" -j${FRAME_TRACE_JOBS:-2} >"$out/$mode.log" 2>&1; then
        echo "frames $mode: tests failed (see $out/$mode.log)"
        status=1
    fi
    runs=$(find "$out/$mode" -name '*.trace' | wc -l)
    counts=$(awk '{d += $2; s += $4} END {printf "%d frames drawn, %d skipped", d, s}' "$out/$mode.counts" 2>/dev/null || true)
    echo "frames $mode: $(tail -n 3 "$out/$mode.log" | grep 'tests passed' || echo 'no summary'); $runs traces kept${counts:+; $counts}"
done
# What differs from one run of a test to the next whatever is drawn: fresh
# temporary directories, process ids, the wall clock's minute.
for mode in none every changed damaged; do
    find "$out/$mode" -name '*.trace' -exec sed -E -i \
        -e 's#/tmp/playroom-[a-z]+-[A-Za-z0-9]{6}#/tmp/playroom-TEMP#g' \
        -e 's#/proc/[0-9]+/#/proc/PID/#g' \
        -e 's#^([0-9.]+ log Call Min) [0-9]+$#\1 MINUTE#' {} +
done
# Skipping unchanged frames must change nothing.
if diff -r "$out/every" "$out/changed" >"$out/diff-skipping.txt"; then
    echo "every trace with only changed frames drawn: the same as with every frame drawn"
else
    echo "traces DIFFER between every frame and only changed frames drawn (see $out/diff-skipping.txt)"
    status=1
fi
# Drawing only the changed part must change nothing either.
if diff -r "$out/every" "$out/damaged" >"$out/diff-damage.txt"; then
    echo "every trace with only the changed part drawn: the same as with every frame drawn"
else
    echo "traces DIFFER between every frame and only the changed part drawn (see $out/diff-damage.txt)"
    status=1
fi
# Drawing at all decodes pictures when first shown, so a broken picture may be
# reported earlier than where nothing is drawn; listed, not a failure.
diff -r "$out/none" "$out/every" >"$out/diff-drawing.txt" || true
echo "traces where drawing frames at all changed something: $(grep -c '^diff' "$out/diff-drawing.txt")" \
    "(see $out/diff-drawing.txt)"
exit $status
