#!/bin/bash
# The leave question in a real X window (Xvfb, with the openbox window
# manager for a close button): Escape on the title asks; a click on the door
# without holding it does not leave, nor does Return; the window's close
# button asks the same question; the door held for a second leaves, and the
# game ends by itself. Screenshots of both questions go to OUTDIR.
#
#   tests/desktop/xvfb_leave.sh BINARY OUTDIR [ASSET_DIR]
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
    bin=$(readlink -f "$1")
    out=$2
    mkdir -p "$out"
    out=$(readlink -f "$out")
    assets=${3:-}
    for tool in xvfb-run xdotool xwininfo import openbox; do
        command -v "$tool" >/dev/null || { echo "xvfb_leave: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
    done
    exec xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp" "$0" --inside "$bin" "$out" "$assets"
fi

bin=$2
out=$3
assets=$4
log=$out/log.txt
data=$(mktemp -d)
rm -f "$out"/*.png "$log"

name=xvfb_leave
# shellcheck source=tests/desktop/xvfb_common.sh
. "$(dirname "$(readlink -f "$0")")/xvfb_common.sh"
alive() { kill -0 "$pid" 2>/dev/null || fail "$1"; }
# Design units (origin bottom left, 1024 x 768) to the window's pixels.
press_at() { xdotool mousemove --window "$win" "$1" $((768 - $2)) mousedown 1; }
release() { xdotool mouseup 1; }

openbox >/dev/null 2>&1 &
wm=$!
sleep 1
SDL_AUDIODRIVER=dummy "$bin" --verbose --data-dir "$data" --size 1024x768 ${assets:+--assets "$assets"} 2>"$log" &
pid=$!
trap 'kill "$pid" "$wm" 2>/dev/null || true; rm -rf "$data"' EXIT

win=$(timeout 10 xdotool search --sync --name '^Playroom$' | head -n 1) || fail "no window titled Playroom"
xdotool windowactivate --sync "$win" 2>/dev/null || true
wait_for 'scene Start_Screen' 15
sleep 1

# Escape on the title: the game's own question.
xdotool key --window "$win" Escape
wait_for 'log leave\? asked' 5
sleep 0.5
shot 01-title-leave-question
# A click on the door, not held: the question stays, the game goes on.
press_at 652 384
sleep 0.05
release
sleep 1.5
alive "a click on the door without holding it left the game"
grep -q 'leave? yes' "$log" && fail "a click without the hold answered yes"
shot 02-after-a-click-on-the-door
# Return answers no.
xdotool key --window "$win" Return
wait_for 'log leave\? no' 5
alive "Return left the game"

# The window's close button, at the right end of openbox's title bar (the
# window manager asks the window to close); Alt+F4 asks the same way.
xdotool windowactivate --sync "$win" 2>/dev/null || true
ax=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ { print $4 }')
ay=$(xwininfo -id "$win" | awk '/Absolute upper-left Y/ { print $4 }')
xdotool mousemove $((ax + 1024 - 12)) $((ay - 11)) click 1
sleep 2
if [ "$(grep -c 'leave? asked' "$log")" -lt 2 ]; then
    echo "xvfb_leave: the close button was not where expected; Alt+F4 instead"
    xdotool key --clearmodifiers alt+F4
fi
wait_for 'log leave\? asked' 5 2
sleep 0.5
shot 03-close-button-leave-question
alive "the close button left without asking"
# The door held for a second leaves: the game ends by itself.
press_at 652 384
sleep 0.6
shot 04-holding-the-door
sleep 1
release
wait_for 'log leave\? yes' 5
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the door was held but the game did not end"
wait "$pid" || fail "the game did not end cleanly"
echo "xvfb_leave: passed"
