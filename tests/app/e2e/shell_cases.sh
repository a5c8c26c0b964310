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
    PLATTERUN_SEED=$EARLY_HIT_SEED start_game
    start_playing
    wait_game_over
    cp "$WORK/frame.ppm" "$WORK/over.ppm"
    local final
    final=$(caption)
    mark_record
    press space
    wait_record '^[0-9]+ S' "a tick with Space held on the game-over screen"
    game_over_as_replayed "$WORK/over.ppm" "$final"
    focus "$OTHER"
    mark_record
    wait_tick_without_keys "Space held with the focus in another window"
    [ "$(caption)" = "$final" ] || fail "moving the focus away with Space held left the game over"
    shot "$WORK/away.ppm"
    cmp -s "$WORK/over.ppm" "$WORK/away.ppm" || fail "no game over without the focus"
    focus "$WINDOW"
    mark_record
    wait_record '^[0-9]+ S' "a tick with Space held, the focus back"
    [ "$(caption)" = "$final" ] || fail "the focus coming back with Space held left the game over"
    release space
    wait_caption 'Platterun'
    wait_frame title
    stop OTHER_PID TERM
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
# the display is what runs short, that line names the display and says that descriptors ran out,
# with the limit. Below four (the standard three and one to load libraries with) the program
# does not even start.
case_few_descriptors() {
    start_x
    local limit named="" drawn_short="" silent=""
    for limit in $(seq 4 16); do
        # Only the standard three stay open, whatever the test runner passed down.
        bash -c 'for fd in $(ls /proc/$$/fd); do [ "$fd" -gt 2 ] && eval "exec $fd>&-"; done
                 ulimit -n "$1" && exec "$2"' sh "$limit" "$PLATTERUN" 2>"$WORK/err" >/dev/null &
        GAME_PID=$!
        local shown=""
        poll 10 "a window or the end of the game with $limit descriptors" shown_or_ended
        if [ -n "$shown" ]; then
            stop GAME_PID TERM
            # Short of descriptors only for the frames' shared memory, the game plays on through
            # SDL's window surface and says why; with enough, it says nothing.
            [ -s "$WORK/err" ] || { silent=yes; break; }
            grep -qx "platterun: drawing without the X server's shared memory: out of file descriptors: the game may have $limit open (ulimit -n)" "$WORK/err" ||
                fail "$limit descriptors, a window: message: $(cat "$WORK/err")"
            drawn_short=yes
            continue
        fi
        wait_game "$limit descriptors, no window"
        [ "$EXIT_CODE" -eq 1 ] || fail "$limit descriptors: exit code $EXIT_CODE"
        [ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -q '^platterun: ' "$WORK/err" ||
            fail "$limit descriptors: message: $(cat "$WORK/err")"
        if grep -q "cannot open the display \"$DISPLAY\"" "$WORK/err"; then
            grep -qx "platterun: cannot open the display \"$DISPLAY\": out of file descriptors: the game may have $limit open (ulimit -n)" "$WORK/err" ||
                fail "$limit descriptors: the display is not said to be short of them: $(cat "$WORK/err")"
            named=yes
        fi
    done
    [ -n "$silent" ] || fail "no window without a word even with $limit descriptors"
    [ -n "$named" ] || fail "no limit ran short at the display"
    [ -n "$drawn_short" ] || fail "no limit ran short at the frames' shared memory"
}

# Sets shown to the game's window once there is one; true then, or once the game has ended.
shown_or_ended() {
    find_window "$GAME_PID" && shown=$FOUND && return 0
    ended "$GAME_PID"
}

# A screen of depth 30 shows the picture through its 24-bit visual; a screen of depth 8 has no
# visual SDL can draw in, which is said rather than shown as a black window.
case_screen_depths() {
    start_x 1024x768 30
    start_game
    wait_caption 'Platterun'
    wait_frame title
    "$X_CLOSE" "$WINDOW"
    wait_game "close at depth 30"
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE at depth 30"
    stop XVFB_PID TERM
    start_x 1024x768 8
    expect_refused '^platterun: cannot draw in the window: Unknown window pixel format$' \
        "$PLATTERUN"
}

# A whole session under strace: the game starts no other program (no dbus-launch for a session
# bus that is not running) and creates, renames or removes no file, in its home or anywhere.
case_no_child_no_file() {
    start_x
    env "$WITHOUT_LEAK_CHECK" PLATTERUN_SEED="$CALM_SEED" strace -f -qq -o "$WORK/trace" -e trace=%process,%file "$PLATTERUN" \
        2>"$WORK/game.err" &
    local tracer=$!
    poll 30 "the game under strace" traced_game "$tracer"
    WINDOW=$(window_of "$TRACED") || exit 1
    focus "$WINDOW"
    start_playing
    press Right
    wait_waiter 'x > 224'
    release Right
    "$X_CLOSE" "$WINDOW"
    wait "$tracer" || fail "exit code $? under strace"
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

# Sets TRACED to the game that strace $1 runs.
traced_game() {
    TRACED=$(pgrep -P "$1")
    [ -n "$TRACED" ]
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
    poll 30 "$1's _NET_SUPPORTING_WM_CHECK" x_session_wm_named
    poll 30 "_NET_WM_STATE_FULLSCREEN in $1's _NET_SUPPORTED" supports_full_screen
}

supports_full_screen() {
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN
}

# The window's size as WIDTHxHEIGHT.
size() {
    xwininfo -id "$WINDOW" | sed -n 's/^ *Width: //p; s/^ *Height: //p' | paste -sd x
}

# The atoms of the window's _NET_WM_STATE, as the window manager set them.
wm_state() {
    xprop -id "$WINDOW" _NET_WM_STATE 2>/dev/null | sed -n 's/^_NET_WM_STATE(ATOM) = //p'
}

active_window() {
    xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# //p'
}

managed() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr ',' ' '); do
        [ "$(( id ))" -eq "$WINDOW" ] && return 0
    done
    return 1
}

is_active() {
    local active
    active=$(active_window)
    [ -n "$active" ] && [ "$(( active ))" -eq "$WINDOW" ]
}

has_focus() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$WINDOW" ]
}

# Waits up to 10 s for the manager to say that the window is full screen ($1 = yes) or not (no)
# and for the window to have the size $2; $3 names the round. The failure says which never came.
wait_full_screen() {
    local want=$1 size=$2 round=$3 deadline state
    deadline=$(( $(date +%s%N) + 10000000000 ))
    while :; do
        state=$(wm_state)
        if grep -q _NET_WM_STATE_FULLSCREEN <<<"$state"; then
            [ "$want" = yes ]
        else
            [ "$want" = no ]
        fi && [ "$(size)" = "$size" ] && return 0
        if [ "$(date +%s%N)" -ge "$deadline" ]; then
            if [ "$want" = yes ] && ! grep -q _NET_WM_STATE_FULLSCREEN <<<"$state"; then
                fail "$round: _NET_WM_STATE_FULLSCREEN never came (state '$state', size $(size))"
            elif [ "$want" = no ] && grep -q _NET_WM_STATE_FULLSCREEN <<<"$state"; then
                fail "$round: _NET_WM_STATE_FULLSCREEN never went (state '$state', size $(size))"
            fi
            fail "$round: the window is $(size), not $size (state '$state')"
        fi
        sleep 0.05
    done
}

# The game's window active and the keyboard focus in it. A manager hears a request for a window
# only once it has taken the window in (_NET_CLIENT_LIST); then it is asked once to make it the
# active window, and says so in _NET_ACTIVE_WINDOW. fluxbox lets the focus follow the pointer,
# so the pointer goes there too.
activate_game() {
    poll 10 "$1: the game's window in _NET_CLIENT_LIST" managed
    xdotool mousemove --window "$WINDOW" 240 240
    is_active && has_focus && return 0
    xdotool windowactivate "$WINDOW" 2>/dev/null
    poll 10 "$1: the game's window as _NET_ACTIVE_WINDOW (it is '$(active_window)')" is_active
    poll 10 "$1: the keyboard focus in the game's window" has_focus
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
        for round in $(seq 10); do
            if [ "$wm" = none ]; then
                focus "$WINDOW"
                tap F11
                tap F11
                # Once the game has read a key pressed after F11, it has had F11.
                mark_record
                press Down
                wait_record '^[0-9]+ ....D' "a tick with Down held after F11 twice, round $round"
                release Down
                [ "$(size)" = 480x480 ] || fail "F11 without a window manager, round $round: $(size)"
                shot "$WORK/full.ppm"
                "$FRAME_CHECK" title "$WORK/full.ppm" ||
                    fail "F11 without a window manager, round $round: the picture broke"
                continue
            fi
            activate_game "$wm, round $round"
            tap F11
            wait_full_screen yes 1024x768 "$wm, round $round"
            activate_game "$wm, round $round"
            tap F11
            wait_full_screen no 480x480 "$wm, round $round"
        done
        wait_frame title
        "$X_CLOSE" "$WINDOW"
        wait_game "close under $wm"
        [ "$EXIT_CODE" -eq 0 ] || fail "$wm: exit code $EXIT_CODE"
        # The manager goes with its display.
        stop XVFB_PID TERM
        stop WM_PID KILL
    done
}

"case_$1"
