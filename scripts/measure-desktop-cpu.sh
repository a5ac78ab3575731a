#!/bin/bash
# The desktop game's whole-process CPU over 10 s in each of several states,
# at rest and while animating, in a real X window under Xvfb with Mesa's
# software GL: the title screen, the activity chooser and the xylophone left
# alone, the xylophone played, the colouring page left alone and painted on.
# Mouse input comes from xdotool; CPU from /proc (the game's process and its
# threads, the rasteriser's included; the X server's beside it).
#
#   scripts/measure-desktop-cpu.sh BINARY [OUTDIR [ASSET_DIR]]
#
# OUTDIR (default build/desktop-cpu) receives results.txt, the game's logs
# and a screenshot of each state.
set -uo pipefail
if [ "${1:-}" != "--inside" ]; then
    [ $# -ge 1 ] || { echo "usage: $0 BINARY [OUTDIR [ASSET_DIR]]" >&2; exit 2; }
    for tool in xvfb-run xdotool import; do
        command -v "$tool" >/dev/null || { echo "measure-desktop-cpu: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
    done
    bin=$(readlink -f "$1")
    out=${2:-build/desktop-cpu}
    mkdir -p "$out"
    exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" --inside "$bin" "$(readlink -f "$out")" "${3:-}"
fi
bin=$2 out=$3 assets=$4
results=$out/results.txt
: >"$results"
hz=$(getconf CLK_TCK)
xpid=$(pgrep -f "Xvfb $DISPLAY " | head -n 1)

# CPU ticks of a process and all its descendants.
ticks() {
    local p sum=0 kids
    for p in "$@"; do
        [ -r /proc/$p/stat ] || continue
        sum=$((sum + $(awk '{print $14 + $15}' /proc/$p/stat)))
        kids=$(pgrep -P "$p" | tr '\n' ' ')
        [ -n "$kids" ] && sum=$((sum + $(ticks $kids)))
    done
    echo $sum
}

# measure LABEL PID [ACTION...]: CPU of PID (and of the X server) over 10 s while ACTION runs (if any).
measure() {
    local label=$1 pid=$2
    shift 2
    local a0 x0 t0 a1 x1 t1 actor=
    a0=$(ticks "$pid"); x0=$(ticks "$xpid"); t0=$(date +%s.%N)
    if [ $# -gt 0 ]; then
        "$@" &
        actor=$!
    fi
    sleep 10
    [ -n "$actor" ] && { kill "$actor" 2>/dev/null; wait "$actor" 2>/dev/null; xdotool mouseup 1 2>/dev/null; }
    a1=$(ticks "$pid"); x1=$(ticks "$xpid"); t1=$(date +%s.%N)
    awk -v l="$label" -v a=$((a1 - a0)) -v x=$((x1 - x0)) -v s0="$t0" -v s1="$t1" -v hz="$hz" \
        'BEGIN { d = s1 - s0; printf "%-48s %6.1f %% of a core   (X server %5.1f %%)  over %.1f s\n", l, 100 * a / hz / d, 100 * x / hz / d, d }' |
        tee -a "$results"
}

# Mouse actions, in window pixels (design units map 1:1 at 1024 x 768).
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
tapping() {  # SECONDS x1 y1 x2 y2 ...: clicks round-robin, one every SECONDS
    local every=$1
    shift
    local pts=("$@") i=0
    while :; do
        xdotool mousemove --window "$win" "${pts[$i]}" "${pts[$((i + 1))]}" click 1
        i=$(((i + 2) % ${#pts[@]}))
        sleep "$every"
    done
}
stroking() {  # x0 y0 w h: one continuous stroke, a move every 20 ms
    local x0=$1 y0=$2 w=$3 h=$4 k=0
    xdotool mousemove --window "$win" "$x0" "$y0" mousedown 1
    while :; do
        k=$((k + 1))
        xdotool mousemove --window "$win" $((x0 + (k * 17) % w)) $((y0 + (k * 29) % h))
        sleep 0.02
    done
}

wait_log() {  # pattern seconds
    local deadline=$((SECONDS + $2))
    until grep -Eq "$1" "$log" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || { echo "no '$1' in $log" >&2; return 1; }
        sleep 0.1
    done
}

playroom() {  # NAME BINARY
    local name=$1 bin=$2 data
    data=$(mktemp -d)
    log=$out/$name.log
    "$bin" ${assets:+--assets "$assets"} --data-dir "$data" --verbose 2>"$log" &
    local pid=$!
    win=$(timeout 15 xdotool search --sync --name '^Playroom$' | head -n 1)
    wait_log 'scene Start_Screen' 15 && sleep 2
    measure "$name: title screen (animations, untouched)" "$pid"
    import -window root "$out/$name-title.png"
    click 332 484  # play (design y 284)
    wait_log 'scene Level_Screen' 5 && sleep 3
    measure "$name: activity chooser at rest" "$pid"
    for page in 2 3 4 5 6 7; do
        xdotool mousemove --window "$win" 800 438 mousedown 1
        for i in $(seq 1 12); do xdotool mousemove --window "$win" $((800 - 400 * i / 12)) 438; sleep 0.02; done
        xdotool mouseup 1
        sleep 0.5
    done
    click 512 438  # the instruments
    wait_log 'scene Music_Level' 6 && sleep 1.5
    click 512 438  # the xylophone
    wait_log 'scene Xylophone' 5 && sleep 3
    measure "$name: xylophone at rest" "$pid"
    import -window root "$out/$name-xylophone.png"
    measure "$name: xylophone played (a bar every 0.15 s)" "$pid" tapping 0.15 145 358 280 358 420 361 560 359 708 360 845 361
    kill -TERM "$pid"
    wait "$pid"
    grep 'frames in' "$log" | tee -a "$results"
    rm -rf "$data"

    # Again, to the colouring page: activity page 5, picture 1.
    data=$(mktemp -d)
    log=$out/$name-colouring.log
    "$bin" ${assets:+--assets "$assets"} --data-dir "$data" --verbose 2>"$log" &
    pid=$!
    win=$(timeout 15 xdotool search --sync --name '^Playroom$' | head -n 1)
    wait_log 'scene Start_Screen' 15 && sleep 1
    click 332 484
    wait_log 'scene Level_Screen' 5 && sleep 1.5
    for page in 2 3 4 5; do
        xdotool mousemove --window "$win" 800 438 mousedown 1
        for i in $(seq 1 12); do xdotool mousemove --window "$win" $((800 - 400 * i / 12)) 438; sleep 0.02; done
        xdotool mouseup 1
        sleep 0.5
    done
    click 512 438
    wait_log 'scene Color_Level' 6 && sleep 1.5
    click 512 438
    wait_log 'scene Draw_Page' 5 && sleep 2
    click 980 140  # the first pencil
    sleep 2
    measure "$name: colouring page at rest" "$pid"
    measure "$name: colouring page, continuous strokes" "$pid" stroking 250 168 500 400
    import -window root "$out/$name-colouring.png"
    kill -TERM "$pid"
    wait "$pid"
    rm -rf "$data"
}

echo "CPU over 10 s, $(nproc) cores, Xvfb 1024x768x24, Mesa software GL" | tee -a "$results"
playroom playroom "$bin"
