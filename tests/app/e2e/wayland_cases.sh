#!/usr/bin/env bash
# End-to-end tests of the game on Wayland: a real weston, nested in the test's own Xvfb through
# its X11 back end (its headless one gives SDL no input seat). weston's output window shows the
# composited picture, so screenshots and keys go through that X window.
# Usage: wayland_cases.sh CASE
source "$(dirname "$0")/lib.sh"

WESTON_PID=""
SOCKET=platterun-test

stop_weston() {
    [ -n "$WESTON_PID" ] && kill "$WESTON_PID" 2>/dev/null && wait "$WESTON_PID" 2>/dev/null
    WESTON_PID=""
}
trap 'stop_weston; cleanup' EXIT

# A kiosk output of the game's own size, which its window fills. Screenshots and keys go to
# weston's window.
start_weston() {
    start_x
    weston --backend=x11-backend.so --use-pixman --width=480 --height=480 \
        --shell=kiosk-shell.so --socket="$SOCKET" --idle-time=0 --no-config \
        >"$WORK/weston.log" 2>&1 &
    WESTON_PID=$!
    for _ in $(seq 200); do
        WINDOW=$(sed -n 's/.*x11 output .*, window id \([0-9]*\).*/\1/p' "$WORK/weston.log")
        [ -n "$WINDOW" ] && [ -S "$XDG_RUNTIME_DIR/$SOCKET" ] && break
        sleep 0.05
    done
    [ -n "$WINDOW" ] && [ -S "$XDG_RUNTIME_DIR/$SOCKET" ] ||
        fail "weston did not start: $(cat "$WORK/weston.log")"
    xdotool windowfocus --sync "$WINDOW" mousemove --window "$WINDOW" 479 479
}

# weston draws its pointer over the game. It rests in the bottom-right corner, which shows the
# same as the square one floor tile up and to the left (white on the title screen, floor
# repeating every 32 px and no plate there while a game is young): each shot takes that corner
# from there.
develop() {
    local file
    for file; do
        convert "xwd:$file.xwd" -strip \( +clone -crop 16x16+432+432 +repage \) \
            -geometry +464+464 -composite -depth 8 "ppm:$file" || fail "cannot read $file.xwd"
    done
}

# The game on weston only. libdecor would draw a title bar, which a kiosk has no use for.
start_wayland_game() {
    env --default-signal=INT -u DISPLAY SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY="$SOCKET" \
        SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR=0 "$PLATTERUN" 2>"$WORK/game.err" &
    GAME_PID=$!
}

# Waits up to 10 s for weston to show a frame that frame_check $1 accepts.
wait_frame() {
    for _ in $(seq 100); do
        # A pointer that came before weston was ready to hear it gets there now.
        xdotool mousemove --window "$WINDOW" 478 478 mousemove --window "$WINDOW" 479 479
        shot "$WORK/frame.ppm"
        "$FRAME_CHECK" "$1" "$WORK/frame.ppm" >/dev/null && return 0
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended waiting for the $1 frame"
        sleep 0.1
    done
    "$FRAME_CHECK" "$1" "$WORK/frame.ppm"
    fail "weston never showed the $1 frame"
}

# Space starts a game and Right walks the waiter, looked at while no plate can reach him.
walk_right() {
    wait_frame title
    [ -n "${SHOTS:-}" ] && cp "$WORK/frame.ppm" "$SHOTS/wayland-title.ppm"
    PLAY_START=$(date +%s%N)
    press space
    wait_frame player
    release space
    hold Right 0.3
    young_shot "$WORK/right.ppm" "$MIDDLE_ROW_SAFE_MS" || return
    develop "$WORK/right.ppm"
    [ -n "${SHOTS:-}" ] && cp "$WORK/right.ppm" "$SHOTS/wayland-playing.ppm"
    local x y
    read -r x y <<<"$(player_in "$WORK/right.ppm")"
    [ "$y" -eq 224 ] && [ "$x" -gt 224 ] && [ $(( (x - 224) % 3 )) -eq 0 ] ||
        fail "Right moved the waiter to $x $y"
}

# The game draws, plays and ends cleanly on both signals.
case_wayland_play() {
    start_weston
    local signal round status
    for signal in TERM INT; do
        for round in 1 2 3 4 5; do
            start_wayland_game
            status=0
            walk_right || status=$?
            [ "$status" -eq 0 ] && break
            [ "$status" -eq "$TOO_LATE" ] || exit "$status"
            kill -KILL "$GAME_PID" && wait "$GAME_PID" 2>/dev/null
        done
        [ "$status" -eq 0 ] || fail "five games in a row were too slow to watch"
        kill -"$signal" "$GAME_PID"
        wait_game "SIG$signal on Wayland"
        [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after SIG$signal on Wayland"
        [ -s "$WORK/game.err" ] && fail "the game wrote to stderr on Wayland"
    done
    return 0
}

# The compositor going away is a lost display, as on X11: one line and exit 1.
case_wayland_gone() {
    start_weston
    start_wayland_game
    wait_frame title
    press space
    wait_frame player
    release space
    stop_weston
    wait_game "weston gone"
    [ "$EXIT_CODE" -eq 1 ] || fail "exit code $EXIT_CODE when weston went away"
    [ "$(cat "$WORK/game.err")" = "platterun: lost the connection to the display" ] ||
        fail "message: $(cat "$WORK/game.err")"
}

"case_$1"
