#!/usr/bin/env bash
# End-to-end tests of the window shell under a hostile world: odd window sizes, another IPC
# namespace, a stopped or dying server, signals at bad moments, a window destroyed by another
# client, a second screen, the keypad. Every wait is a bounded poll on what the next step needs.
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
    xwininfo -id "$WINDOW" 2>/dev/null | grep -q "Width: $width\$" || return 1
    xwininfo -id "$WINDOW" 2>/dev/null | grep -q "Height: $height\$" || return 1
    shot "$WORK/sized.ppm" 2>/dev/null || return 1
    # Halves rounded down: a margin of -1 is a field one pixel larger than the window.
    local left=$(( (width - 480 - (width < 480)) / 2 )) top=$(( (height - 480 - (height < 480)) / 2 ))
    if [ "$left" -ge 0 ] && [ "$top" -ge 0 ]; then
        convert "$WORK/sized.ppm" -crop "480x480+$left+$top" +repage -depth 8 \
            "ppm:$WORK/field.ppm" && "$FRAME_CHECK" title "$WORK/field.ppm" >/dev/null 2>&1
    else
        local x=$(( left < 0 ? 0 : left )) y=$(( top < 0 ? 0 : top ))
        local across=$(( (left + 480 > width ? width : left + 480) - x ))
        local down=$(( (top + 480 > height ? height : top + 480) - y ))
        [ "$(convert "$WORK/sized.ppm" -crop "${across}x${down}+$x+$y" +repage -format '%[max]' \
            info:)" = 0 ]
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

# Whether the waiter stands where the awk condition $1 on x and y holds; a screenshot may come
# many steps after the last, so the condition bounds one side only.
waiter_at() {
    shot "$WORK/keypad.ppm" 2>/dev/null || return 1
    "$FRAME_CHECK" player "$WORK/keypad.ppm" 2>/dev/null |
        awk "NF == 2 { x = \$1; y = \$2; found = 1 } END { exit !(found && ($1)) }"
}

# With NumLock off the keypad's arrows walk the waiter as the main arrows do: each is held until
# the waiter has gone its way past where he started, a few steps around the middle row, where
# the calm game sends no plate for its first seconds.
case_keypad() {
    start_x
    start_game
    start_playing
    press KP_Right
    poll 20 "KP_Right walking right" waiter_at 'x >= 227 && y == 224'
    release KP_Right
    press KP_Left
    poll 20 "KP_Left walking left" waiter_at 'x <= 221 && y == 224'
    release KP_Left
    press KP_Up
    poll 20 "KP_Up walking up" waiter_at 'y <= 221'
    release KP_Up
    press KP_Down
    poll 20 "KP_Down walking down" waiter_at 'y >= 227'
    release KP_Down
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

"case_$1"
