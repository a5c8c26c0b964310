#!/usr/bin/env bash
# End-to-end tests of a start-up that could hang or fail for a cause it does not name: an X
# authority file that never ends, a start-up step that never ends, too few descriptors, no
# threads. Every wait is a bounded poll. Usage: startup_cases.sh CASE
source "$(dirname "$0")/lib.sh"

# Runs the game "$@" (behind env) until it ends, for at most 20 s; sets EXIT_CODE, and leaves
# its stderr in $WORK/game.err.
run_to_end() {
    "$@" 2>"$WORK/game.err" >/dev/null &
    GAME_PID=$!
    wait_game "$*"
}

# Whether the game's stderr is one line of its own matching the extended regular expression $1.
said_one_line() {
    [ "$(wc -l <"$WORK/game.err")" -eq 1 ] && grep -Eqx "platterun: $1" "$WORK/game.err"
}

# An authority file that Xlib would read for ever (a device, a FIFO nobody writes) or for long (a
# huge file) is refused by name, in one line and exit 1, whether XAUTHORITY names it or it is
# ~/.Xauthority; an empty one (/dev/null) is Xlib's to read, and the game plays.
case_authority_files() {
    start_x
    mkfifo "$WORK/fifo"
    truncate -s 17M "$WORK/huge"
    mkdir "$WORK/folder"
    local file
    for file in /dev/zero /dev/urandom "$WORK/fifo" "$WORK/folder"; do
        run_to_end env XAUTHORITY="$file" "$PLATTERUN"
        [ "$EXIT_CODE" -eq 1 ] || fail "XAUTHORITY=$file: exit code $EXIT_CODE"
        said_one_line "the X authority file \"$file\" \\(XAUTHORITY\\) is not a regular file" ||
            fail "XAUTHORITY=$file: said: $(cat "$WORK/game.err")"
    done
    run_to_end env XAUTHORITY="$WORK/huge" "$PLATTERUN"
    [ "$EXIT_CODE" -eq 1 ] || fail "a huge XAUTHORITY: exit code $EXIT_CODE"
    said_one_line "the X authority file \"$WORK/huge\" \\(XAUTHORITY\\) is larger than an authority file can be \\(17825792 bytes; at most 16777216\\)" ||
        fail "a huge XAUTHORITY: said: $(cat "$WORK/game.err")"
    mkfifo "$HOME/.Xauthority"
    run_to_end env -u XAUTHORITY "$PLATTERUN"
    [ "$EXIT_CODE" -eq 1 ] || fail "~/.Xauthority a FIFO: exit code $EXIT_CODE"
    said_one_line "the X authority file \"$HOME/.Xauthority\" is not a regular file" ||
        fail "~/.Xauthority a FIFO: said: $(cat "$WORK/game.err")"
    rm "$HOME/.Xauthority"
    XAUTHORITY=/dev/null start_game
    "$X_CLOSE" "$WINDOW"
    wait_game "close with XAUTHORITY=/dev/null"
    [ "$EXIT_CODE" -eq 0 ] || fail "XAUTHORITY=/dev/null: exit code $EXIT_CODE"
}

STUCK_PIDS=()
trap 'for STUCK in "${STUCK_PIDS[@]}"; do stop STUCK KILL; done; cleanup' EXIT

# Whether the file $1 holds the one line of the start-up watch naming the step $2.
names_step() {
    [ "$(wc -l <"$1")" -eq 1 ] && grep -qx "platterun: no window after 15 s, still $2" "$1"
}

# A start-up that never shows a window says, once its patience has run out, which step it is
# still at, and goes on: here fontconfig waits for its configuration from a FIFO nobody writes
# (as it takes long when it builds a large cache), and a server took the connection and never
# answers (it is stopped). Both start side by side; then SIGTERM ends each with 0.
case_startup_stuck() {
    start_x
    local fonts=$DISPLAY
    start_x
    local stopped=$DISPLAY stopped_pid=$XVFB_PID
    kill -STOP "$stopped_pid"
    mkfifo "$WORK/fonts.conf"
    DISPLAY=$fonts FONTCONFIG_FILE="$WORK/fonts.conf" env --default-signal=INT "$PLATTERUN" \
        2>"$WORK/fonts.err" &
    STUCK_PIDS+=($!)
    DISPLAY=$stopped env --default-signal=INT "$PLATTERUN" 2>"$WORK/display.err" &
    STUCK_PIDS+=($!)
    poll 40 "the start-up watch naming the font lookup" \
        names_step "$WORK/fonts.err" "looking for a font"
    poll 40 "the start-up watch naming the display" \
        names_step "$WORK/display.err" "opening the display"
    local pid code
    for pid in "${STUCK_PIDS[@]}"; do
        kill -TERM "$pid"
        poll 10 "the end of the stuck game $pid after SIGTERM" ended "$pid"
        code=0
        wait "$pid" || code=$?
        [ "$code" -eq 0 ] || fail "a stuck start-up ended with $code after SIGTERM"
    done
    STUCK_PIDS=()
    kill -CONT "$stopped_pid"
}

# Where the process may start no thread (a limit of one process for its user), the game cannot
# be sure to end cleanly on a signal, nor to say where a start-up is stuck: it says so in one
# line and exits 1 rather than play. As a user id of no one's, since the limit holds no root.
case_no_threads() {
    [ "$(id -u)" -eq 0 ] || { echo "needs root, to run the game as another user"; exit 77; }
    start_x
    local nobody=64011
    # The other user reaches the game through this case's own folder, wherever the tree lies
    # (a clone in a folder only its owner may enter, as mktemp makes them).
    chmod 711 "$WORK"
    mkdir -m 777 "$WORK/nobody"
    cp "$PLATTERUN" "$WORK/nobody/platterun"
    run_to_end env HOME="$WORK/nobody" "$WITHOUT_LEAK_CHECK" \
        setpriv --reuid=$nobody --regid=$nobody --clear-groups \
        bash -c 'ulimit -u 1 && exec "$0"' "$WORK/nobody/platterun"
    [ "$EXIT_CODE" -eq 1 ] || fail "one process allowed: exit code $EXIT_CODE"
    said_one_line 'cannot start the threads that watch the start-up and the end: Resource temporarily unavailable \(a limit of processes, ulimit -u, counts threads too\)' ||
        fail "one process allowed: said: $(cat "$WORK/game.err")"
}

"case_$1"
