#!/bin/bash
# What the desktop game costs in use, in a real X window under Xvfb with
# Mesa's software GL (llvmpipe) at 1024 x 768, in one run:
#   - whole-process CPU over 10 s: the title screen, the memory board at
#     rest, an instrument played (a key every 0.25 s);
#   - CPU of a 50-move stroke, a move every 10 ms, on the colouring page and
#     on the magic drawing;
#   - tap -> audio driver: from the moment a click is injected into the X
#     server to the moment the buffer holding the new sound's first samples
#     is handed to the audio driver (the game records that moment in its
#     audio callback; SDL's disk driver, paced like a device, takes the
#     buffers), median and maximum over 20 taps, on the title (animated) and
#     on the xylophone (at rest);
#   - peak RSS at the title screen and after colouring;
#   - start -> first frame with a pixel that is not black (the root window
#     is black), seen from outside by polling the screen;
#   - the same start and peak RSS of a bare GL window (playroom_gl_floor
#     beside BINARY, when built): the share of the window and the driver.
# Input comes from libXtst (scripts/x11probe.py), navigation from xdotool,
# CPU from /proc (the process and its threads, the rasteriser's included).
#
#   scripts/measure-desktop-cpu.sh BINARY [OUTDIR [ASSET_DIR]]
#
# Peers measured in the same run for the figures that apply, when given
# (their commands as installed; skipped when empty or missing):
#   TUXPAINT=tuxpaint GCOMPRIS=/usr/games/gcompris-qt scripts/measure-desktop-cpu.sh ...
#
# OUTDIR (default build/desktop-cpu) receives results.txt, the logs and a
# screenshot of each state.
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
if [ "${1:-}" != "--inside" ]; then
    [ $# -ge 1 ] || { echo "usage: $0 BINARY [OUTDIR [ASSET_DIR]]" >&2; exit 2; }
    for tool in xvfb-run xdotool import python3; do
        command -v "$tool" >/dev/null || { echo "measure-desktop-cpu: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
    done
    bin=$(readlink -f "$1")
    out=${2:-build/desktop-cpu}
    mkdir -p "$out"
    exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -br" "$0" --inside "$bin" "$(readlink -f "$out")" "${3:-}"
fi
bin=$2 out=$3 assets=$4
probe="python3 $here/x11probe.py"
results=$out/results.txt
: >"$results"
hz=$(getconf CLK_TCK)
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null LIBGL_ALWAYS_SOFTWARE=1

ticks() {  # CPU ticks of a process and its descendants
    local p sum=0 kids
    for p in "$@"; do
        [ -r /proc/$p/stat ] || continue
        sum=$((sum + $(awk '{print $14 + $15}' /proc/$p/stat)))
        kids=$(pgrep -P "$p" | tr '\n' ' ')
        [ -n "$kids" ] && sum=$((sum + $(ticks $kids)))
    done
    echo $sum
}
row() { printf '%-52s %s\n' "$1" "$2" | tee -a "$results"; }

cpu10() {  # LABEL PID [ACTION...]: CPU of PID over 10 s while ACTION runs
    local label=$1 pid=$2 a0 t0 a1 t1 actor=
    shift 2
    a0=$(ticks "$pid"); t0=$(date +%s.%N)
    if [ $# -gt 0 ]; then "$@" >/dev/null & actor=$!; fi
    sleep 10
    [ -n "$actor" ] && { kill "$actor" 2>/dev/null; wait "$actor" 2>/dev/null; }
    a1=$(ticks "$pid"); t1=$(date +%s.%N)
    row "$label" "$(awk -v a=$((a1 - a0)) -v s0="$t0" -v s1="$t1" -v hz="$hz" 'BEGIN { printf "%.1f %% of a core", 100 * a / hz / (s1 - s0) }')"
}

stroke_cpu() {  # LABEL PID X Y: CPU of a 50-move stroke, a move every 10 ms (until 0.3 s after it)
    local label=$1 pid=$2 a0 a1
    a0=$(ticks "$pid")
    $probe stroke 50 0.01 "$3" "$4" 17 29
    sleep 0.3
    a1=$(ticks "$pid")
    row "$label" "$(( (a1 - a0) * 1000 / hz )) ms CPU"
}

latency() {  # LABEL X Y: tap -> driver, median and maximum over 20 taps at screen (X, Y)
    local label=$1 taps=$out/taps.txt
    $probe taps 20 0.45 "$2" "$3" >"$taps"
    sleep 0.5
    pending_latency+=("$label|$taps|$(wc -l <"$taps")")
    cp "$taps" "$out/taps-$(echo "$label" | tr -c 'a-z0-9' '_').txt"
}

peak_rss() { awk '/VmHWM/ { printf "%.0f MB", $2 / 1024 }' "/proc/$1/status"; }

wait_log() {  # pattern seconds
    local deadline=$((SECONDS + $2))
    until grep -Eq "$1" "$log" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || { echo "no '$1' in $log" >&2; return 1; }
        sleep 0.1
    done
}

click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
swipe_to() {  # PAGE on the activity chooser
    local p
    for ((p = 2; p <= $1; p++)); do
        xdotool mousemove --window "$win" 800 438 mousedown 1
        for i in $(seq 1 12); do xdotool mousemove --window "$win" $((800 - 400 * i / 12)) 438; sleep 0.02; done
        xdotool mouseup 1
        sleep 0.5
    done
}

# start NAME: the game, started through the first-frame probe.
start() {
    data=$(mktemp -d)
    log=$out/$1.log
    onsets=$out/$1-onsets.txt
    rm -f "$onsets"
    local r
    r=$(PLAYROOM_AUDIO_ONSETS=$onsets $probe firstframe "$bin" --size 1024x768 --verbose ${assets:+--assets "$assets"} --data-dir "$data" 2>"$log")
    first=${r% *} pid=${r#* }
    win=$(timeout 15 xdotool search --sync --name '^Playroom$' | head -n 1)
    pending_latency=()
}
# finish: stops the game and turns its recorded onsets into latencies.
finish() {
    kill -TERM "$pid"
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
    local entry label taps
    for entry in "${pending_latency[@]}"; do
        IFS='|' read -r label taps _ <<<"$entry"
        taps="$out/taps-$(echo "$label" | tr -c 'a-z0-9' '_').txt"
        row "$label" "$(python3 - "$taps" "$onsets" <<'EOF'
import sys, statistics
taps = [int(l) for l in open(sys.argv[1]) if l.strip()]
onsets = sorted(int(l) for l in open(sys.argv[2]) if l.strip())
lat = []
for i, t in enumerate(taps):
    end = taps[i + 1] if i + 1 < len(taps) else float("inf")
    o = next((o for o in onsets if t <= o < end), None)
    if o is not None: lat.append((o - t) / 1e6)
if lat: print("median %.1f ms, max %.1f ms (%d of %d taps heard)" % (statistics.median(lat), max(lat), len(lat), len(taps)))
else: print("no tap was heard")
EOF
)"
    done
    rm -rf "$data"
}
to_chooser() { click 332 484; wait_log 'scene Level_Screen' 5 && sleep 1.5; }

echo "$(nproc) cores, Xvfb 1024x768x24" | tee -a "$results"
echo "--- Playroom ($bin)" | tee -a "$results"

start playroom
grep -m1 -o 'x11, .*' "$log" | tee -a "$results"
row "start -> first non-blank frame" "$first ms"
wait_log 'scene Start_Screen' 15 && sleep 2
cpu10 "title screen, 10 s" "$pid"
import -window root "$out/title.png"
latency "tap -> driver on the title (animated)" 782 484  # the heroine
row "peak RSS at the title screen" "$(peak_rss "$pid")"
to_chooser
swipe_to 4
click 512 438
wait_log 'scene Memory_View' 6 && sleep 3
cpu10 "memory board at rest" "$pid"
import -window root "$out/memory.png"
finish

start playroom-xylophone
wait_log 'scene Start_Screen' 15 && sleep 1
to_chooser
swipe_to 7
click 512 438
wait_log 'scene Music_Level' 6 && sleep 1.5
click 512 438
wait_log 'scene Xylophone' 5 && sleep 3
latency "tap -> driver on the xylophone (at rest)" 420 361
sleep 2
cpu10 "xylophone played, a bar every 0.25 s" "$pid" $probe taps 40 0.25 560 359
import -window root "$out/xylophone.png"
finish

start playroom-colouring
wait_log 'scene Start_Screen' 15 && sleep 1
to_chooser
swipe_to 5
click 512 438
wait_log 'scene Color_Level' 6 && sleep 1.5
click 512 438
wait_log 'scene Draw_Page' 5 && sleep 2
click 980 140  # the first pencil
sleep 1
stroke_cpu "colouring page, 50-move stroke" "$pid" 250 168
sleep 1
stroke_cpu "colouring page, 50-move stroke (again)" "$pid" 300 200
import -window root "$out/colouring.png"
row "peak RSS after colouring" "$(peak_rss "$pid")"
finish

start playroom-magic
wait_log 'scene Start_Screen' 15 && sleep 1
to_chooser
swipe_to 3
click 512 438
wait_log 'scene Magic_Level' 6 && sleep 1.5
click 512 438
wait_log 'scene Magic_Draw' 5 && sleep 2
stroke_cpu "magic drawing, 50-move stroke" "$pid" 250 168
import -window root "$out/magic.png"
finish

# The floor: a bare SDL window with the game's GL context, cleared once
# (bench/floor); what any program on this display and driver pays first.
floor=$(dirname "$bin")/playroom_gl_floor
if [ -x "$floor" ]; then
    echo "--- a bare GL window ($floor)" | tee -a "$results"
    firsts=() peaks=()
    for i in 1 2 3 4 5; do
        r=$($probe firstframe "$floor" 3 2>>"$out/gl_floor.log") || continue
        fpid=${r#* }
        sleep 2
        firsts+=("${r% *}")
        peaks+=("$(awk '/VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$fpid/status")")
        while kill -0 "$fpid" 2>/dev/null; do sleep 0.1; done
    done
    median() { [ $# -gt 0 ] || { echo "?"; return; }; printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
    row "start -> first non-blank frame (median of ${#firsts[@]})" "$(median "${firsts[@]}") ms"
    row "peak RSS (median of ${#peaks[@]})" "$(median "${peaks[@]}") MB"
fi

# Peers, for the figures that apply: first frame, the main screen at rest,
# its peak RSS, and (Tux Paint) a stroke on its canvas.
peer() {  # NAME COMMAND...
    local name=$1 r ppid
    shift
    command -v "$1" >/dev/null || { echo "--- $name: not installed, skipped" | tee -a "$results"; return; }
    echo "--- $name ($*)" | tee -a "$results"
    r=$($probe firstframe "$@" 2>"$out/$name.log") || { echo "$name did not start" | tee -a "$results"; return; }
    ppid=${r#* }
    row "start -> first non-blank frame" "${r% *} ms"
    sleep 12
    cpu10 "main screen, 10 s" "$ppid"
    row "peak RSS at the main screen" "$(peak_rss "$ppid")"
    import -window root "$out/$name.png"
    if [ "$name" = tuxpaint ]; then
        stroke_cpu "canvas, 50-move stroke" "$ppid" 250 168
        row "peak RSS after drawing" "$(peak_rss "$ppid")"
    fi
    kill -TERM "$ppid"
    sleep 1
    kill -KILL "$ppid" 2>/dev/null
}
[ -n "${TUXPAINT:-}" ] && peer tuxpaint $TUXPAINT --nosound --windowed --1024x768 --noquit
[ -n "${GCOMPRIS:-}" ] && peer gcompris $GCOMPRIS --window --mute
exit 0
