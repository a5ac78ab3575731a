# What the Xvfb walks share, sourced after they set `name` (for messages),
# `log` (the game's log), `out` (the screenshots' folder) and, once the game
# runs, `pid`.

fail() {
    echo "$name: FAILED: $*" >&2
    echo "--- last lines of the game's log:" >&2
    tail -n 15 "$log" >&2 || true
    exit 1
}

# Waits (at most $2 seconds) until the log has $3 (default 1) lines matching $1.
wait_for() {
    local deadline=$((SECONDS + ${2:-10})) want=${3:-1}
    until [ "$(grep -Ec "$1" "$log" 2>/dev/null)" -ge "$want" ]; do
        [ $SECONDS -lt $deadline ] || fail "no line matching '$1' in the log"
        kill -0 "$pid" 2>/dev/null || fail "the game exited"
        sleep 0.1
    done
}

shot() {
    import -window root "$out/$1.png"
    echo "$name: $out/$1.png"
}
