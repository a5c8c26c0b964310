#!/usr/bin/env bash
# End-to-end tests of the window shell where things go wrong: the focus going away, displays
# that cannot be used, signals at start-up, window managers. Usage: shell_cases.sh CASE
source "$(dirname "$0")/lib.sh"

# The keys the window system lets go of when the focus leaves are not a release of Space: the
# game-over screen stays until Space is released in the game's own window.
case_game_over_focus() {
    start_x
    start_wm
    start_other_window
    start_game
    start_playing
    wait_game_over
    local final
    final=$(caption)
    press space
    sleep 0.2
    xdotool windowfocus --sync "$OTHER"
    sleep 0.3
    [ "$(caption)" = "$final" ] || fail "moving the focus away with Space held left the game over"
    shot "$WORK/away.ppm"
    "$FRAME_CHECK" game-over "$WORK/away.ppm" >/dev/null || fail "no game over without the focus"
    xdotool windowfocus --sync "$WINDOW"
    sleep 0.3
    [ "$(caption)" = "$final" ] || fail "the focus coming back with Space held left the game over"
    release space
    wait_caption 'Platterun'
    sleep 0.2
    shot "$WORK/title.ppm"
    "$FRAME_CHECK" title "$WORK/title.ppm" || fail "Space released in the window: no title screen"
    kill "$OTHER_PID"
}

# Runs "$@" (the game behind env or sh), which must give up within 20 s with exit code 1 and
# one line on stderr matching the extended regular expression $1, never run on without a window.
expect_refused() {
    local pattern=$1 code=0
    shift
    timeout 20 "$@" 2>"$WORK/err" >/dev/null || code=$?
    [ "$code" -ne 124 ] || fail "$*: still running after 20 s, and no window"
    [ "$code" -eq 1 ] || fail "$*: exit code $code"
    [ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -Eq "$pattern" "$WORK/err" ||
        fail "$*: message: $(cat "$WORK/err")"
}

# A display that cannot be opened is said in one line naming it, with the reason where Xlib
# or SDL give one; SDL's invisible offscreen driver is no way out.
case_unusable_display() {
    : >"$WORK/cookie"
    xauth -q -f "$WORK/cookie" add :0 . "$(mcookie)"
    start_x 1024x768 24 -auth "$WORK/cookie"
    local display=$DISPLAY
    unset DISPLAY
    expect_refused '^platterun: cannot open the display ":65000" \(' env DISPLAY=:65000 "$PLATTERUN"
    expect_refused '^platterun: cannot open the display "garbage" \(' env DISPLAY=garbage "$PLATTERUN"
    expect_refused '^platterun: cannot open the display "127.0.0.1:9999" \(' \
        env DISPLAY=127.0.0.1:9999 "$PLATTERUN"
    expect_refused "^platterun: cannot open the display \"$display\" \\(Authorization required" \
        env DISPLAY="$display" XAUTHORITY=/dev/null "$PLATTERUN"
    expect_refused '^platterun: cannot open the Wayland display "nothing-here" \(' \
        env WAYLAND_DISPLAY=nothing-here "$PLATTERUN"
    expect_refused '^platterun: cannot open the display ":65000" nor the Wayland display "w" \(' \
        env DISPLAY=:65000 WAYLAND_DISPLAY=w "$PLATTERUN"
}

# Too few file descriptors: below the number the game needs it stops with one line, and where
# the display is what runs short, that line names it. Below four (the standard three and one to
# load libraries with) the program does not even start.
case_few_descriptors() {
    start_x
    local limit named=""
    for limit in $(seq 4 16); do
        # Only the standard three stay open, whatever the test runner passed down.
        bash -c 'for fd in $(ls /proc/$$/fd); do [ "$fd" -gt 2 ] && eval "exec $fd>&-"; done
                 ulimit -n "$1" && exec "$2"' sh "$limit" "$PLATTERUN" 2>"$WORK/err" >/dev/null &
        GAME_PID=$!
        local shown=""
        for _ in $(seq 200); do
            kill -0 "$GAME_PID" 2>/dev/null || break
            shown=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n 1)
            [ -n "$shown" ] && break
            sleep 0.05
        done
        if [ -n "$shown" ]; then
            kill "$GAME_PID"
            wait_game "$limit descriptors"
            break
        fi
        wait_game "$limit descriptors, no window"
        [ "$EXIT_CODE" -eq 1 ] || fail "$limit descriptors: exit code $EXIT_CODE"
        [ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -q '^platterun: ' "$WORK/err" ||
            fail "$limit descriptors: message: $(cat "$WORK/err")"
        grep -q "cannot open the display \"$DISPLAY\"" "$WORK/err" && named=yes
    done
    [ -n "$shown" ] || fail "no window even with $limit descriptors"
    [ -n "$named" ] || fail "no limit ran short at the display"
}

# A screen of depth 30 shows the picture through its 24-bit visual; a screen of depth 8 has no
# visual SDL can draw in, which is said rather than shown as a black window.
case_screen_depths() {
    start_x 1024x768 30
    start_game
    wait_caption 'Platterun'
    sleep 0.2
    shot "$WORK/title.ppm"
    "$FRAME_CHECK" title "$WORK/title.ppm" || fail "no title screen at depth 30"
    "$X_CLOSE" "$WINDOW"
    wait_game "close at depth 30"
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE at depth 30"
    kill "$XVFB_PID" && wait "$XVFB_PID" 2>/dev/null
    start_x 1024x768 8
    expect_refused '^platterun: cannot draw in the window: Unknown window pixel format$' \
        "$PLATTERUN"
}

# A whole session under strace: the game starts no other program (no dbus-launch for a session
# bus that is not running) and creates, renames or removes no file, in its home or anywhere.
case_no_child_no_file() {
    start_x
    env "$WITHOUT_LEAK_CHECK" strace -f -qq -o "$WORK/trace" -e trace=%process,%file "$PLATTERUN" \
        2>"$WORK/game.err" &
    local tracer=$!
    for _ in $(seq 100); do
        GAME_PID=$(pgrep -P "$tracer")
        [ -n "$GAME_PID" ] && break
        sleep 0.05
    done
    WINDOW=$(window_of "$GAME_PID") || exit 1
    xdotool windowfocus --sync "$WINDOW"
    start_playing
    hold Left 0.3
    "$X_CLOSE" "$WINDOW"
    wait "$tracer" || fail "exit code $? under strace"
    GAME_PID=""
    local children
    children=$(grep -E '(clone3?|v?fork)\(' "$WORK/trace" | grep -v CLONE_THREAD)
    [ -z "$children" ] || fail "the game started a process: $children"
    [ "$(grep -c 'execve(' "$WORK/trace")" -eq 1 ] ||
        fail "the game ran a program: $(grep 'execve(' "$WORK/trace" | tail -n +2 | head -n 3)"
    local written
    written=$(grep -E 'O_CREAT|O_TRUNC|[ (](mkdir|rename|link|symlink|unlink|truncate)[a-z0-9]*\(' \
        "$WORK/trace" | grep -v '= -1 ')
    [ -z "$written" ] || fail "the game wrote files: $written"
    [ -z "$(find "$HOME" "$XDG_RUNTIME_DIR" -mindepth 1)" ] ||
        fail "the game left files: $(find "$HOME" "$XDG_RUNTIME_DIR" -mindepth 1)"
}

# SIGTERM and SIGINT end the game with 0 however early they come: strace delivers them at the
# moment the font lookup opens its configuration, and when SDL first connects to the display.
case_early_signals() {
    start_x
    local round signal call code
    for round in 1 2 3; do
        for signal in TERM INT; do
            for call in openat connect; do
                local only=()
                [ "$call" = openat ] && only=(-P /etc/fonts/fonts.conf)
                code=0
                env --default-signal=INT "$WITHOUT_LEAK_CHECK" \
                    strace -f -qq -o /dev/null -e trace="$call" \
                    -e inject="$call:signal=$signal:when=1" "${only[@]}" \
                    "$PLATTERUN" 2>"$WORK/err" || code=$?
                [ "$code" -eq 0 ] ||
                    fail "round $round, SIG$signal at $call: exit code $code $(cat "$WORK/err")"
                [ -s "$WORK/err" ] && fail "round $round, SIG$signal at $call: $(cat "$WORK/err")"
            done
        done
    done
    return 0
}

# Starts the window manager $1 (fluxbox or icewm) and waits until it takes full-screen requests.
start_named_wm() {
    case $1 in
    fluxbox) fluxbox >/dev/null 2>&1 & ;;
    icewm) icewm >/dev/null 2>&1 & ;;
    esac
    WM_PID=$!
    for _ in $(seq 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
            xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN && return 0
        sleep 0.05
    done
    fail "$1 did not start"
}

# Waits up to 5 s for the game's window to be $1 (WIDTHxHEIGHT).
wait_size() {
    local size=""
    for _ in $(seq 100); do
        size=$(xwininfo -id "$WINDOW" | sed -n 's/^ *Width: //p; s/^ *Height: //p' | paste -sd x)
        [ "$size" = "$1" ] && return 0
        sleep 0.05
    done
    fail "${2:-}: the window is $size, not $1"
}

# The pointer on the game's window and the keyboard focus in it, whatever the window manager.
focus_game() {
    timeout 10 xdotool mousemove --window "$WINDOW" 240 240 windowfocus --sync "$WINDOW" ||
        fail "the focus did not come to the game's window"
}

# Round trips to full screen and back with each window manager, and with none: the window comes
# back at exactly its size every time, and where nothing can make it full screen, F11 does
# nothing at all and the picture stays whole.
case_fullscreen_round_trips() {
    local wm round
    for wm in none openbox fluxbox icewm; do
        start_x
        case $wm in
        none) ;;
        openbox) start_wm ;;
        *) start_named_wm "$wm" ;;
        esac
        start_game
        wait_caption 'Platterun'
        # A request to a manager that has not taken the window in yet goes unheard: it has once
        # it has made the window the active one.
        if [ "$wm" != none ]; then
            focus_game
            local active=""
            for _ in $(seq 200); do
                active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# //p')
                [ "$(( active ))" -eq "$WINDOW" ] && break
                sleep 0.05
            done
            [ "$(( active ))" -eq "$WINDOW" ] || fail "$wm never made the game's window active"
        fi
        # fluxbox lets the focus follow the pointer, and places the window away from it.
        for round in $(seq 10); do
            focus_game
            tap F11
            if [ "$wm" = none ]; then
                sleep 0.3
                shot "$WORK/full.ppm"
                "$FRAME_CHECK" title "$WORK/full.ppm" ||
                    fail "F11 without a window manager, round $round: the picture broke"
            else
                wait_size 1024x768 "$wm, round $round"
            fi
            focus_game
            tap F11
            wait_size 480x480 "$wm, round $round"
        done
        sleep 0.3
        shot "$WORK/title.ppm"
        "$FRAME_CHECK" title "$WORK/title.ppm" || fail "$wm: the picture after $round round trips"
        "$X_CLOSE" "$WINDOW"
        wait_game "close under $wm"
        [ "$EXIT_CODE" -eq 0 ] || fail "$wm: exit code $EXIT_CODE"
        # The manager goes with its display.
        kill "$XVFB_PID" && wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
        [ -n "$WM_PID" ] && kill -KILL "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null
        WM_PID=""
    done
}

"case_$1"
