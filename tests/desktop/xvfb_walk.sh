#!/bin/bash
# The desktop game in a real X window (Xvfb): screenshots of the loading
# screen and the title, then mouse clicks (xdotool) through the activity
# chooser and the instrument chooser to the xylophone, which is played.
# The sound goes through the real mixer into SDL's file output and is
# measured with sox. Exits non-zero when any step fails.
#
#   tests/desktop/xvfb_walk.sh BINARY OUTDIR [ASSET_DIR]
#
# OUTDIR receives the screenshots (01-loading.png ...), log.txt (the game's
# trace, from its log file), stderr.txt (what it printed on the terminal,
# which must be nothing) and audio.raw (what the game played: 32-bit float
# stereo).
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
    bin=$(readlink -f "$1")
    out=$2
    mkdir -p "$out"
    out=$(readlink -f "$out")
    assets=${3:-}
    for tool in xvfb-run xdotool import sox; do
        command -v "$tool" >/dev/null || { echo "xvfb_walk: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
    done
    exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" --inside "$bin" "$out" "$assets"
fi

bin=$2
out=$3
assets=$4
data=$(mktemp -d)
# The game keeps its log in the state directory, a fresh one here.
export XDG_STATE_HOME=$data/state
log=$XDG_STATE_HOME/playroom/playroom.log
rm -f "$out"/*.png "$out/audio.raw" "$out/log.txt" "$out/stderr.txt"

name=xvfb_walk
# shellcheck source=tests/desktop/xvfb_common.sh
. "$(dirname "$(readlink -f "$0")")/xvfb_common.sh"

# Design units (origin bottom left, 1024 x 768) to the window's pixels (the
# window is asked for at the design size).
click() { xdotool mousemove --window "$win" "$1" $((768 - $2)) click 1; }
drag() {  # x1 y1 x2 y2: a swipe in 12 steps
    local x1=$1 y1=$((768 - $2)) x2=$3 y2=$((768 - $4)) i
    xdotool mousemove --window "$win" "$x1" "$y1" mousedown 1
    for i in $(seq 1 12); do
        xdotool mousemove --window "$win" $((x1 + (x2 - x1) * i / 12)) $((y1 + (y2 - y1) * i / 12))
        sleep 0.02
    done
    xdotool mouseup 1
}

started=$(date +%s.%N)
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/audio.raw" \
    "$bin" --size 1024x768 --data-dir "$data" ${assets:+--assets "$assets"} 2>"$out/stderr.txt" &
pid=$!
trap 'cp "$log" "$out/log.txt" 2>/dev/null; kill "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT

win=$(timeout 10 xdotool search --sync --name '^Playroom$' | head -n 1) || fail "no window titled Playroom"
wait_for 'first frame' 10
awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "xvfb_walk: first frame %.2f s after start\n", b - a }'
sleep 1
shot 01-loading
wait_for 'scene Start_Screen' 6
sleep 1.5
shot 02-title

# The back key on the title asks whether to leave (the game's own
# question, drawn in its window); Escape again answers no.
xdotool key --window "$win" Escape
wait_for 'log leave\? asked' 5
sleep 1
shot 03-leave-question
xdotool key --window "$win" Escape
wait_for 'log leave\? no' 5
kill -0 "$pid" 2>/dev/null || fail "answering no left the game"
sleep 0.5

click 332 284  # the play button
wait_for 'scene Level_Screen' 4
sleep 1.2
for page in 2 3 4 5 6 7; do
    drag 800 330 400 330
    sleep 0.5
done
shot 04-chooser-instruments
click 512 330  # the thumbnail in the middle: page 7, the instruments
wait_for 'scene Music_Level' 6
sleep 1.2
shot 05-instrument-chooser
click 512 330  # page 1: the xylophone
wait_for 'scene Xylophone' 4
sleep 1.2
for x in 145 420 709; do
    click "$x" 410
    sleep 0.35
done
drag 130 410 860 410  # a glissando over all six bars
sleep 0.3
shot 06-xylophone
sleep 1
kill -TERM "$pid"
wait "$pid" || fail "the game did not end cleanly on SIGTERM"
cp "$log" "$out/log.txt"
trap 'rm -rf "$data"' EXIT
# Started from a terminal, a normal walk prints nothing there.
[ ! -s "$out/stderr.txt" ] || { cat "$out/stderr.txt" >&2; fail "the game printed on stderr"; }

for n in 1 3 5; do
    grep -q "sound play Xilofon_Key_$n.mp3" "$log" || fail "bar $n was not heard"
done
played=$(grep -c 'sound play Xilofon_Key_' "$log")
[ "$played" -ge 7 ] || fail "the glissando played too few bars ($played in all)"

# What actually reached the audio output.
[ -s "$out/audio.raw" ] || fail "no audio output"
rate=$(sed -n 's/.*desktop: audio disk, \([0-9]*\) Hz.*/\1/p' "$log")
[ -n "$rate" ] || fail "the game did not open the file audio output"
peak=$(sox -t raw -r "$rate" -e floating-point -b 32 -c 2 "$out/audio.raw" -n stat 2>&1 |
    awk '/Maximum amplitude/ {print $3}')
echo "xvfb_walk: audio peak $peak"
awk -v p="$peak" 'BEGIN { exit !(p > 0.05) }' || fail "the audio output is silent (peak $peak)"
echo "xvfb_walk: passed ($played bar sounds, screenshots in $out)"
