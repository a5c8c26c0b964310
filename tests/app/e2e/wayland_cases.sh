#!/usr/bin/env bash
# End-to-end tests of the game on Wayland: a real weston, nested in the test's own Xvfb through
# its X11 back end (its headless one gives SDL no input seat). weston's output window shows the
# composited picture, so screenshots and keys go through that X window.
# Usage: wayland_cases.sh CASE
source "$(dirname "$0")/lib.sh"

WESTON_PID=""
SOCKET=platterun-test

stop_weston() {
    stop WESTON_PID TERM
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
    poll 30 "weston's output window and socket" weston_ready
    focus "$WINDOW"
}

weston_ready() {
    WINDOW=$(sed -n 's/.*x11 output .*, window id \([0-9]*\).*/\1/p' "$WORK/weston.log")
    [ -n "$WINDOW" ] && [ -S "$XDG_RUNTIME_DIR/$SOCKET" ]
}

# weston draws its pointer over the game with the cursor that the game sets, which SDL takes
# from the cursor theme: the game gets a theme whose pointer is one transparent pixel, so that
# no frame ever shows it, wherever it is.
make_invisible_cursor() {
    mkdir -p "$WORK/icons/invisible/cursors"
    convert -size 1x1 xc:none "png32:$WORK/icons/clear.png"
    echo "1 0 0 $WORK/icons/clear.png" >"$WORK/icons/cursor.conf"
    xcursorgen "$WORK/icons/cursor.conf" "$WORK/icons/invisible/cursors/left_ptr" ||
        fail "cannot make the invisible cursor"
}

# The game on weston only, the calm game unless the case sets PLATTERUN_SEED, recording to
# $RECORD. libdecor would draw a title bar, which a kiosk has no use for.
start_wayland_game() {
    [ -e "$WORK/icons/invisible/cursors/left_ptr" ] || make_invisible_cursor
    RECORD=$WORK/game.replay
    rm -f "$RECORD"
    env --default-signal=INT -u DISPLAY SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY="$SOCKET" \
        SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR=0 XCURSOR_PATH="$WORK/icons" XCURSOR_THEME=invisible \
        PLATTERUN_SEED="${PLATTERUN_SEED:-$CALM_SEED}" PLATTERUN_RECORD="$RECORD" \
        "$PLATTERUN" 2>"$WORK/game.err" &
    GAME_PID=$!
}

# The pointer right over the field, where a visible one would spoil every frame below.
point_at_the_middle() {
    xdotool mousemove --window "$WINDOW" 240 240 mousemove --window "$WINDOW" 236 218
}

# Space starts a game and Right walks the waiter, in the rows the calm game keeps clear, 3 px for
# each tick the game read Right held.
walk_right() {
    point_at_the_middle
    wait_frame title
    [ -n "${SHOTS:-}" ] && cp "$WORK/frame.ppm" "$SHOTS/wayland-title.ppm"
    press space
    wait_frame player
    release space
    walk Right 'x > 224'
    [ -n "${SHOTS:-}" ] && cp "$WORK/walk.ppm" "$SHOTS/wayland-playing.ppm"
    [ "$Y" -eq 224 ] && [ "$X" -eq "$(walked_to LR)" ] ||
        fail "Right moved the waiter to $X $Y; $(ticks_held R) ticks take him to $(walked_to LR) 224"
}

# The game draws, plays and ends cleanly on both signals.
case_wayland_play() {
    start_weston
    local signal
    for signal in TERM INT; do
        start_wayland_game
        walk_right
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
    point_at_the_middle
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
