#!/usr/bin/env bash
# End-to-end tests of the window shell under a hostile world: odd window sizes, another IPC
# namespace, a stopped or dying server, signals at bad moments, a window destroyed by another
# client, a second screen, the keypad, a storm of keys. Every wait is a bounded poll on what the next step needs.
# Usage: fault_cases.sh CASE
source "$(dirname "$0")/lib.sh"

game_gone() { ended "$GAME_PID"; }

# Whether the game's window of size $1 x $2 shows the title screen where a centred field goes,
# the odd pixel of the margins at the far side; where the field does not fit, the part of it the
# window would show stays black (the score may stand in a margin beside it).
shows_fitted_title() {
    local width=$1 height=$2
    if game_gone; then
        wait "$GAME_PID"
        fail "the game ended with exit code $? at $width x $height"
    fi
    [ "$(xwininfo -id "$WINDOW" 2>/dev/null | sed -n 's/^ *Width: //p; s/^ *Height: //p' |
        paste -sd x)" = "${width}x$height" ] || return 1
    # One capture, cropped as it is developed: a busy machine pays for every program run here.
    xwd -id "$WINDOW" -silent >"$WORK/sized.xwd" 2>/dev/null || return 1
    # Halves rounded down: a margin of -1 is a field one pixel larger than the window.
    local left=$(( (width - 480 - (width < 480)) / 2 )) top=$(( (height - 480 - (height < 480)) / 2 ))
    if [ "$left" -ge 0 ] && [ "$top" -ge 0 ]; then
        convert "xwd:$WORK/sized.xwd" -crop "480x480+$left+$top" +repage -strip -depth 8 \
            "ppm:$WORK/field.ppm" && "$FRAME_CHECK" title "$WORK/field.ppm" >/dev/null 2>&1
    else
        local x=$(( left < 0 ? 0 : left )) y=$(( top < 0 ? 0 : top ))
        local across=$(( (left + 480 > width ? width : left + 480) - x ))
        local down=$(( (top + 480 > height ? height : top + 480) - y ))
        [ "$(convert "xwd:$WORK/sized.xwd" -crop "${across}x${down}+$x+$y" +repage \
            -format '%[max]' info:)" = 0 ]
    fi
}

# Every window size from 470 to 490 pixels in each direction, given by another client as a
# window manager or a virtual machine's screen would: the field is drawn where it fits and the
# window stays black where it does not, never written past the buffer's end (a sanitizer build
# stops at the first byte). Once through shared memory, once through SDL's window surface.
case_odd_sizes() {
    local shm size width height
    for shm in with without; do
        if [ "$shm" = with ]; then start_x; else start_x 1024x768 24 -extension MIT-SHM; fi
        start_game
        poll 20 "the title screen at 480 x 480 ($shm MIT-SHM)" shows_fitted_title 480 480
        for size in $(seq 470 490); do
            for width_height in "$size 600" "600 $size"; do
                read -r width height <<<"$width_height"
                # From the field at 0, 0, which lies where no size of the round shows it whole
                # nor leaves black: what was there before the game repainted never passes.
                xdotool windowsize "$WINDOW" 480 480
                poll 20 "the title screen back at 480 x 480" shows_fitted_title 480 480
                xdotool windowsize "$WINDOW" "$width" "$height"
                poll 20 "$width x $height ($shm MIT-SHM): the field where it fits, black elsewhere," \
                    shows_fitted_title "$width" "$height"
            done
        done
        "$X_CLOSE" "$WINDOW"
        wait_game "close ($shm MIT-SHM)"
        [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE ($shm MIT-SHM)"
        stop XVFB_PID TERM
    done
}

# With NumLock off the keypad's arrows walk the waiter as the main arrows do, a few steps each
# around the middle row, where the calm game sends no plate for its first seconds.
case_keypad() {
    start_x
    start_game
    start_playing
    local x y
    walk Right 'x > 224 && y == 224' 1 KP_Right
    x=$X
    walk Left "x < $x && y == 224" 1 KP_Left
    x=$X
    walk Up "x == $x && y < 224" 1 KP_Up
    y=$Y
    walk Down "x == $x && y > $y" 1 KP_Down
}

# Sends SIG$1 to the game and waits at most 10 s for it to end with 0; says how long it took.
signal_ends_game() {
    local signal=$1 what=$2 sent
    sent=$(date +%s%N)
    kill -"$signal" "$GAME_PID"
    poll 10 "$what: the end of the game after SIG$signal" game_gone
    echo "$what: the game ended $(( ($(date +%s%N) - sent) / 1000000 )) ms after SIG$signal"
    wait "$GAME_PID"
    EXIT_CODE=$?
    GAME_PID=""
    [ "$EXIT_CODE" -eq 0 ] || fail "$what: exit code $EXIT_CODE after SIG$signal"
}

# SIGTERM and SIGINT end a game in play although the X server has stopped: on a local display,
# where frames go through shared memory, and on a TCP one, where they go through the socket.
case_stopped_server() {
    local display signal number
    for display in local tcp; do
        for signal in TERM INT; do
            start_x 1024x768 24 -listen tcp
            number=${DISPLAY#:}
            [ "$display" = tcp ] && export DISPLAY="127.0.0.1:$number"
            start_game
            start_playing
            kill -STOP "$XVFB_PID"
            signal_ends_game "$signal" "$display display, server stopped"
            kill -CONT "$XVFB_PID"
            stop XVFB_PID TERM
        done
    done
}

# The game's resident memory, in kB.
resident() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$GAME_PID/status"
}

# A storm of 100,000 presses and releases of an arrow, sent faster than the game ticks: once it
# has passed, the game takes a Space again, and its memory has not grown with the storm. Then
# again with the game stopped while the storm comes (a machine too busy to run it): the server
# keeps the whole storm for it, and the game reads it all at once when it runs again.
case_key_storm() {
    local before after sent round storm
    for round in running stopped; do
        start_x
        start_game
        wait_caption 'Platterun'
        before=$(resident)
        [ "$round" = stopped ] && kill -STOP "$GAME_PID"
        storm=0
        "$KEY_STORM" Left 100000 || storm=$?
        [ "$round" = stopped ] && kill -CONT "$GAME_PID"
        [ "$storm" -eq 0 ] || fail "the storm of keys was not sent"
        sent=$(date +%s%N)
        press space
        wait_caption 'Platterun:0' 30
        echo "$round: the game took Space $(( ($(date +%s%N) - sent) / 1000000 )) ms after the storm"
        release space
        after=$(resident)
        echo "$round: resident memory ${before} kB before the storm, ${after} kB after"
        if [ -n "${STORM_MEMORY_UNJUDGED:-}" ]; then
            echo "a sanitizer's allocator holds freed memory: the memory is not judged"
        elif [ "$after" -gt $(( 2 * before )) ]; then
            fail "$round: the game grew from $before kB to $after kB with the storm"
        fi
        stop GAME_PID TERM
        stop XVFB_PID TERM
    done
}

# Whether the game has fontconfig reading the endless configuration.
reads_dev_zero() {
    game_gone && fail "the game ended before it read its font configuration"
    ls -l "/proc/$GAME_PID/fd" 2>/dev/null | grep -q ' -> /dev/zero$'
}

# SIGTERM and SIGINT end the game while its font lookup is still going, however long that would
# take (here for ever: fontconfig reads an endless configuration, as it takes long building a
# large font cache).
case_slow_start() {
    local signal
    start_x
    for signal in TERM INT; do
        FONTCONFIG_FILE=/dev/zero env --default-signal=INT "$PLATTERUN" 2>"$WORK/game.err" &
        GAME_PID=$!
        poll 10 "the game reading its font configuration" reads_dev_zero
        signal_ends_game "$signal" "fontconfig stuck"
        [ -s "$WORK/game.err" ] && fail "SIG$signal during the font lookup: $(cat "$WORK/game.err")"
    done
    return 0
}

# An X server in an IPC namespace of its own, on a display number it picks; like start_x.
start_x_alone() {
    local -a X_SESSION_RUN=(unshare --ipc --)
    x_session_server XVFB_PID 1024x768 24
    export DISPLAY=$X_SESSION_DISPLAY
}

# The game and the X server in different IPC namespaces, as in a container that shares the X
# socket but not the IPC namespace. In the server's namespace another program already holds a
# segment under the very id the game's first segment gets in its own, filled with one colour:
# frames that went by that number would show it. They show exactly what was drawn.
case_foreign_ipc() {
    start_x_alone
    local squatter fresh
    squatter=$(nsenter --ipc="/proc/$XVFB_PID/ns/ipc" "$PRESENT_CHECK" squat 16777216) ||
        fail "cannot make a segment in the server's IPC namespace"
    fresh=$(unshare --ipc -- "$PRESENT_CHECK" squat 4096) || fail "cannot make a segment"
    [ "$squatter" = "$fresh" ] ||
        fail "the server's segment is $squatter, a new namespace's first one $fresh: no collision"
    unshare --ipc -- "$PRESENT_CHECK" shm || fail "frames from another IPC namespace"
    # A segment passed by its number is refused when the server's side is another.
    unshare --ipc -- "$PRESENT_CHECK" sysv-refused || fail "a segment the server does not share"
    # In the server's namespace it still works.
    nsenter --ipc="/proc/$XVFB_PID/ns/ipc" "$PRESENT_CHECK" shm-sysv ||
        fail "frames through a System V segment"
    unshare --ipc -- env --default-signal=INT "$PLATTERUN" 2>"$WORK/game.err" &
    GAME_PID=$!
    WINDOW=$(window_of "$GAME_PID") || exit 1
    poll 20 "the title screen of the game in another IPC namespace" shows_fitted_title 480 480
    "$X_CLOSE" "$WINDOW"
    wait_game "close"
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE in another IPC namespace"
}

# Runs the game and waits at most 20 s for its end; EXIT_CODE and $WORK/game.err tell.
run_game_to_end() {
    "$@" 2>"$WORK/game.err" &
    GAME_PID=$!
    wait_game "$*"
}

# Whether $WORK/game.err is one line of the game's own matching the extended regular
# expression $1.
said_one_line() {
    [ "$(wc -l <"$WORK/game.err")" -eq 1 ] && grep -Eqx "platterun: $1" "$WORK/game.err"
}

# Another client destroys the game's window, with a window manager and without: the game says
# in its own one line that the window is gone and exits 1, in play and on the title screen.
case_window_destroyed() {
    local wm round
    for wm in none openbox; do
        start_x
        [ "$wm" = openbox ] && start_wm
        for round in title playing; do
            start_game
            wait_caption 'Platterun'
            [ "$round" = playing ] && start_playing
            "$X_CLOSE" --destroy "$WINDOW"
            wait_game "window destroyed ($wm, $round)"
            [ "$EXIT_CODE" -eq 1 ] || fail "window destroyed ($wm, $round): exit code $EXIT_CODE"
            said_one_line 'the window is gone: .*' ||
                fail "window destroyed ($wm, $round): $(cat "$WORK/game.err")"
        done
        stop WM_PID TERM
        stop XVFB_PID TERM
    done
}

# The connection to the server breaks at each of the game's first writes to it in turn (strace
# makes the write fail, as a server that died then does): while SDL starts, while the visual
# is chosen, while the desktop's scale is read, while the window is made. Each time the game
# either starts all the same (a connection of its own that it can do without) or says in one
# line of its own what went wrong and exits 1; never Xlib's words, never nothing.
case_startup_death() {
    start_x
    local write
    for write in $(seq 1 48); do
        env --default-signal=INT "$WITHOUT_LEAK_CHECK" strace -f -qq -o /dev/null -e trace=writev \
            -e inject="writev:error=EPIPE:when=$write" "$PLATTERUN" 2>"$WORK/game.err" &
        local tracer=$!
        GAME_PID=$tracer
        window=""
        poll 30 "write $write failed: a window or the end of the game" shown_or_gone
        if [ -n "$window" ]; then
            "$X_CLOSE" "$window"
            wait_game "write $write failed, window shown"
            [ "$EXIT_CODE" -eq 0 ] || fail "write $write failed: the game showed its window, then exit code $EXIT_CODE"
            continue
        fi
        wait_game "write $write failed"
        [ "$EXIT_CODE" -eq 1 ] || fail "write $write failed: exit code $EXIT_CODE: $(cat "$WORK/game.err")"
        said_one_line '(lost the connection to the display|cannot open the display .*)' ||
            fail "write $write failed: said: $(cat "$WORK/game.err")"
    done
}

# Sets window to the game's window once it is shown; true then, or once the game has ended.
shown_or_gone() {
    game_gone && return 0
    window=$(xdotool search --onlyvisible --name '^Platterun' 2>/dev/null | head -n 1)
    [ -n "$window" ]
}

# Whether the window $1 is a child of the root of screen $2 of the display $3.
on_screen() {
    DISPLAY="$3.$2" xwininfo -root -children 2>/dev/null | grep -q "^ *$(printf '0x%x' "$1") "
}

# DISPLAY names the second screen of a server: the window opens there, shows the title screen
# and closes cleanly, whatever the depths of the two screens (a screen of depth 30 is drawn in
# through its 24-bit visual).
case_second_screen() {
    local depths first second
    for depths in 24/24 24/30 30/24; do
        first=${depths%/*}
        second=${depths#*/}
        start_x 1024x768 "$first" -screen 1 800x600x"$second"
        local server=$DISPLAY
        export DISPLAY="$server.1"
        start_game
        on_screen "$WINDOW" 1 "$server" ||
            fail "depths $depths: the window is not on screen 1 ($(cat "$WORK/game.err"))"
        on_screen "$WINDOW" 0 "$server" && fail "depths $depths: the window is on screen 0"
        poll 20 "depths $depths: the title screen on screen 1" shows_fitted_title 480 480
        "$X_CLOSE" "$WINDOW"
        wait_game "close on screen 1, depths $depths"
        [ "$EXIT_CODE" -eq 0 ] || fail "depths $depths: exit code $EXIT_CODE"
        [ -s "$WORK/game.err" ] && fail "depths $depths: $(cat "$WORK/game.err")"
        stop XVFB_PID TERM
    done
}

WESTON_PID=""
trap 'stop WESTON_PID TERM; cleanup' EXIT

# The X display weston's Xwayland serves, once weston says it listens.
xwayland_display() {
    sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WORK/weston.log" | head -n 1
}

xwayland_ready() { [ -n "$(xwayland_display)" ]; }

# The game on Xwayland, and weston ends normally (SIGTERM) under it, taking Xwayland with it:
# the game says in its own one line that the display or the window is gone, and exits 1.
case_xwayland_gone() {
    start_x
    local server=$DISPLAY round xwayland
    for round in 1 2 3; do
        DISPLAY=$server weston --backend=x11-backend.so --use-pixman --width=480 --height=480 \
            --shell=kiosk-shell.so --socket=platterun-fault --idle-time=0 --no-config --xwayland \
            >"$WORK/weston.log" 2>&1 &
        WESTON_PID=$!
        poll 30 "round $round: Xwayland's display in weston's log" xwayland_ready
        xwayland=$(xwayland_display)
        export DISPLAY=$xwayland
        env -u WAYLAND_DISPLAY --default-signal=INT "$PLATTERUN" 2>"$WORK/game.err" &
        GAME_PID=$!
        # Where the game cannot reach Xwayland, what weston said of starting it tells why.
        WINDOW=$(window_of "$GAME_PID") || { sed 's/^/weston: /' "$WORK/weston.log" >&2; exit 1; }
        wait_caption 'Platterun'
        stop WESTON_PID TERM
        wait_game "weston ended, round $round"
        [ "$EXIT_CODE" -eq 1 ] || fail "weston ended, round $round: exit code $EXIT_CODE"
        said_one_line '(lost the connection to the display|the window is gone: .*)' ||
            fail "weston ended, round $round: $(cat "$WORK/game.err")"
        export DISPLAY=$server
    done
}

"case_$1"
