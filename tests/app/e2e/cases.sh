#!/usr/bin/env bash
# End-to-end tests of the game in a real window. Usage: cases.sh CASE
source "$(dirname "$0")/lib.sh"

case_window() {
    start_x
    start_game
    wait_caption 'Platterun'
    local info
    info=$(xwininfo -id "$WINDOW")
    grep -q 'Width: 480' <<<"$info" || fail "client width: $info"
    grep -q 'Height: 480' <<<"$info" || fail "client height: $info"
    # Centred on the 1024 x 768 screen.
    grep -q 'Absolute upper-left X:  272' <<<"$info" || fail "not centred: $info"
    grep -q 'Absolute upper-left Y:  144' <<<"$info" || fail "not centred: $info"
    xprop -id "$WINDOW" WM_CLASS | grep -qF "\"$APP_ID\"" || fail "window class"
    xprop -id "$WINDOW" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "no icon"
    # Not resizable: the size hints pin the size.
    xprop -id "$WINDOW" WM_NORMAL_HINTS | grep -q 'program specified maximum size: 480 by 480' ||
        fail "resizable: $(xprop -id "$WINDOW" WM_NORMAL_HINTS)"
}

case_title_screen() {
    start_x
    start_game
    wait_caption 'Platterun'
    sleep 0.2
    shot "$WORK/title.ppm"
    "$FRAME_CHECK" title "$WORK/title.ppm" || fail "title screen"
}

start_round() {
    young_shot "$WORK/start.ppm" "$UNSEEN_MS" || return
    develop "$WORK/start.ppm"
    "$FRAME_CHECK" start "$WORK/start.ppm" || fail "first frames of a game"
}

# Plates start out of sight and stand still for their first ticks: only the waiter shows.
case_start() {
    start_x
    start_game
    start_playing
    young_rounds start_round
    [ -n "${SHOTS:-}" ] && cp "$WORK/start.ppm" "$SHOTS/start.ppm"
    return 0
}

# The waiter walks 3 px a step, right and then up, in the middle rows where no plate comes early.
arrows_round() {
    local x y x2 y2
    hold Right 0.3
    young_shot "$WORK/right.ppm" "$NEAR_MIDDLE_SAFE_MS" || return
    hold Up 0.2
    young_shot "$WORK/up.ppm" "$NEAR_MIDDLE_SAFE_MS" || return
    develop "$WORK/right.ppm" "$WORK/up.ppm"
    read -r x y <<<"$(player_in "$WORK/right.ppm")"
    [ "$y" -eq 224 ] || fail "Right moved the waiter vertically to $y"
    [ "$x" -gt 224 ] && [ $(( (x - 224) % 3 )) -eq 0 ] || fail "Right moved the waiter to $x"
    read -r x2 y2 <<<"$(player_in "$WORK/up.ppm")"
    [ "$x2" -eq "$x" ] && [ "$y2" -lt 224 ] && [ $(( (224 - y2) % 3 )) -eq 0 ] ||
        fail "Up moved the waiter from $x $y to $x2 $y2"
}

# Held longer than the walk to the wall takes, Right leaves the waiter at the wall. A busy machine
# may drop ticks: a waiter still on his way proves nothing either way.
edge_round() {
    local x y
    hold Right 2.0
    young_shot "$WORK/edge.ppm" "$MIDDLE_ROW_SAFE_MS" || return
    develop "$WORK/edge.ppm"
    read -r x y <<<"$(player_in "$WORK/edge.ppm")"
    [ "$y" -eq 224 ] || fail "Right moved the waiter vertically to $y"
    [ "$x" -lt 448 ] && [ $(( (x - 224) % 3 )) -eq 0 ] && return "$TOO_LATE"
    [ "$x" -eq 448 ] || fail "the waiter did not stop at the right edge: $x"
}

case_arrows() {
    start_x
    start_game
    start_playing
    young_rounds arrows_round
    kill -KILL "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null
    start_game
    start_playing
    young_rounds edge_round
}

# Stand still until a plate hits; the frozen scene repaints after an unmap; Space back to title.
case_game_over() {
    start_x
    start_game
    start_playing
    wait_game_over
    local final
    final=$(caption)
    grep -Eqx 'Platterun:[0-9]+' <<<"$final" || fail "game-over caption '$final'"
    sleep 0.2
    shot "$WORK/before.ppm"
    [ -n "${SHOTS:-}" ] && cp "$WORK/before.ppm" "$SHOTS/game-over.ppm"
    xdotool windowunmap --sync "$WINDOW"
    sleep 0.3
    xdotool windowmap --sync "$WINDOW"
    focus "$WINDOW"
    sleep 0.3
    shot "$WORK/after.ppm"
    cmp -s "$WORK/before.ppm" "$WORK/after.ppm" || fail "the re-mapped window shows another frame"
    [ "$(caption)" = "$final" ] || fail "the caption changed on the game-over screen"

    # Holding Space does nothing; releasing it returns to the title screen.
    press space
    sleep 0.3
    [ "$(caption)" = "$final" ] || fail "Space down left the game-over screen"
    release space
    wait_caption 'Platterun'
    sleep 0.2
    shot "$WORK/title.ppm"
    "$FRAME_CHECK" title "$WORK/title.ppm" || fail "title after a game"

    # A whole session ends cleanly; under the sanitizers a leak report would fail it here.
    "$X_CLOSE" "$WINDOW"
    wait_game "close after a game"
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after a whole session"
    [ -s "$WORK/game.err" ] && fail "the game wrote to stderr"
    return 0
}

# A game played in the window is recorded; its replay ends with the caption and the frozen frame
# that the window showed.
case_replay() {
    start_x
    local code=0
    PLATTERUN_RECORD="$WORK/missing/game.replay" "$PLATTERUN" 2>"$WORK/err" || code=$?
    [ "$code" -eq 1 ] || fail "exit code $code when the record cannot be written"
    [ "$(cat "$WORK/err")" = "platterun: cannot write the input record $WORK/missing/game.replay: No such file or directory" ] ||
        fail "message: $(cat "$WORK/err")"
    export PLATTERUN_RECORD="$WORK/game.replay"
    start_game
    start_playing
    hold Left 0.3
    hold Down 0.2
    wait_game_over
    sleep 0.2
    shot "$WORK/over.ppm"
    local final
    final=$(caption)
    "$X_CLOSE" "$WINDOW"
    wait_game "close after the recorded game"
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after a recorded game"
    "$REPLAY" "$WORK/game.replay" "$WORK/replayed.ppm" >"$WORK/replayed.txt" ||
        fail "the record does not replay: $(cat "$WORK/game.replay")"
    [ "$(head -n 1 "$WORK/replayed.txt")" = "$final" ] ||
        fail "the replay ends with '$(head -n 1 "$WORK/replayed.txt")', the window with '$final'"
    grep -Eqx 'hits [0-9]+' "$WORK/replayed.txt" || fail "the replay has no hit: $(cat "$WORK/replayed.txt")"
    grep -Eq '^[0-9]+ .L...' "$WORK/game.replay" || fail "the record has no Left held"
    local differ
    differ=$(compare -metric AE "$WORK/over.ppm" "$WORK/replayed.ppm" null: 2>&1)
    [ "$differ" = "0" ] || fail "$differ pixels of the replayed frame differ from the window's"
}

# A players' build reads no variable and writes no file.
case_no_record() {
    start_x
    export PLATTERUN_RECORD="$WORK/game.replay"
    start_game
    start_playing
    "$X_CLOSE" "$WINDOW"
    wait_game "close"
    [ ! -e "$PLATTERUN_RECORD" ] || fail "a players' build wrote $PLATTERUN_RECORD"
}

# Closing through the window system, or by a signal, ends the game with 0 in every state.
case_close() {
    start_x
    local round how
    for round in $(seq 8); do
        for how in close TERM INT; do
            start_game
            wait_caption 'Platterun'
            if [ $(( round % 2 )) -eq 0 ]; then
                start_playing
                sleep 0.$(( round * 7 % 10 ))
            fi
            case $how in
                close) "$X_CLOSE" "$WINDOW" ;;
                *) kill -"$how" "$GAME_PID" ;;
            esac
            wait_game "round $round, $how"
            [ "$EXIT_CODE" -eq 0 ] || fail "round $round, $how: exit code $EXIT_CODE"
            [ -s "$WORK/game.err" ] && fail "round $round, $how: the game wrote to stderr"
        done
    done
    return 0
}

# F11 shows the field at twice its size in the middle of a 1920 x 1080 screen, black around it
# and the caption in the margin; Alt+Enter brings the window back as it was.
case_fullscreen() {
    start_x 1920x1080
    start_wm
    start_game
    wait_caption 'Platterun'
    local before
    before=$(xwininfo -id "$WINDOW" | grep -E 'Absolute|Width|Height')
    tap F11
    wait_width 1920
    xwininfo -id "$WINDOW" | grep -q 'Height: 1080' || fail "not full screen: $(xwininfo -id "$WINDOW")"
    sleep 0.5
    screen_shot "$WORK/screen.ppm"
    convert "$WORK/screen.ppm" -crop 960x960+480+60 +repage -sample 50% -depth 8 "ppm:$WORK/field.ppm"
    "$FRAME_CHECK" title "$WORK/field.ppm" || fail "the field is not the title screen at 2x"
    convert "$WORK/screen.ppm" -crop 960x960+480+60 +repage "$WORK/crop.ppm"
    convert "$WORK/field.ppm" -scale 200% -depth 8 "ppm:$WORK/back.ppm"
    [ "$(compare -metric AE "$WORK/crop.ppm" "$WORK/back.ppm" null: 2>&1)" = "0" ] ||
        fail "the field is not scaled by whole pixels"
    local margins
    margins=$(convert "$WORK/screen.ppm" -crop 480x960+0+120 +repage -format '%[max]' info:)
    [ "$margins" = "0" ] || fail "the margin below the caption is not black ($margins)"
    convert "$WORK/screen.ppm" -crop 480x60+0+60 +repage -format '%[max]' info: | grep -qv '^0$' ||
        fail "no caption in the margin beside the field's top"

    tap alt+Return
    wait_width 480
    sleep 0.5
    [ "$(xwininfo -id "$WINDOW" | grep -E 'Absolute|Width|Height')" = "$before" ] ||
        fail "the window did not come back as it was"
    shot "$WORK/title.ppm"
    "$FRAME_CHECK" title "$WORK/title.ppm" || fail "title screen after full screen"
}

# The X server stops while a game runs: the game says so and ends, neither hanging nor spinning.
case_display_gone() {
    start_x
    start_game
    start_playing
    sleep 0.3
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
    wait_game "display gone"
    [ "$EXIT_CODE" -eq 1 ] || fail "exit code $EXIT_CODE when the display went away"
    [ "$(cat "$WORK/game.err")" = "platterun: lost the connection to the display" ] ||
        fail "message: $(cat "$WORK/game.err")"
}

# Arrows held while the focus moves to another window do nothing, and do not stick after it.
focus_round() {
    local x y x2 y2 x3 y3
    press Right
    sleep 0.2
    focus "$OTHER"
    sleep 0.2
    young_shot "$WORK/away.ppm" "$MIDDLE_ROW_SAFE_MS" || { release Right; return "$TOO_LATE"; }
    sleep 0.3
    young_shot "$WORK/later.ppm" "$MIDDLE_ROW_SAFE_MS" || { release Right; return "$TOO_LATE"; }
    release Right
    focus "$WINDOW"
    sleep 0.3
    young_shot "$WORK/back.ppm" "$MIDDLE_ROW_SAFE_MS" || return
    develop "$WORK/away.ppm" "$WORK/later.ppm" "$WORK/back.ppm"
    read -r x y <<<"$(player_in "$WORK/away.ppm")"
    read -r x2 y2 <<<"$(player_in "$WORK/later.ppm")"
    read -r x3 y3 <<<"$(player_in "$WORK/back.ppm")"
    [ "$x" -gt 224 ] || fail "the waiter never moved right: $x"
    [ "$x2" -eq "$x" ] || fail "the waiter walked on from $x to $x2 without the focus"
    [ "$x3" -eq "$x" ] || fail "the released arrow stuck: the waiter went from $x to $x3"
}

case_focus() {
    start_x
    start_wm
    start_other_window
    start_game
    start_playing
    young_rounds focus_round
    kill "$OTHER_PID"
}

# A signal on the game-over screen ends the game as cleanly as on the other two.
case_game_over_signal() {
    start_x
    local signal
    for signal in INT TERM; do
        start_game
        start_playing
        wait_game_over
        kill -"$signal" "$GAME_PID"
        wait_game "game over, $signal"
        [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after SIG$signal on the game-over screen"
    done
}

# A screen too small for the field: full screen shows black instead of drawing past the surface,
# the game goes on, and the window comes back whole.
case_fullscreen_small() {
    start_x 400x300
    start_wm
    start_game
    wait_caption 'Platterun'
    tap F11
    wait_width 400
    xwininfo -id "$WINDOW" | grep -q 'Height: 300' || fail "not full screen: $(xwininfo -id "$WINDOW")"
    start_playing
    sleep 0.3
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game died in full screen"
    screen_shot "$WORK/screen.ppm"
    [ "$(convert "$WORK/screen.ppm" -format '%[max]' info:)" = "0" ] ||
        fail "the small full screen is not black"
    tap F11
    wait_width 480
    "$X_CLOSE" "$WINDOW"
    wait_game "close after a small full screen"
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
}

# At 1280 x 1024 the field is twice its size with 32 px above it: the score stands there.
case_fullscreen_score() {
    start_x 1280x1024
    start_wm
    start_game
    wait_caption 'Platterun'
    tap F11
    wait_width 1280 || fail "not full screen: $(xwininfo -id "$WINDOW")"
    start_playing
    sleep 0.5
    screen_shot "$WORK/screen.ppm"
    convert "$WORK/screen.ppm" -crop 1280x32+0+0 +repage -format '%[max]' info: | grep -qv '^0$' ||
        fail "no score above the field"
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game died in full screen"
}

# A screen far too low for the field: the score goes beside where the field would be, and
# nothing is drawn past the surface's edges.
case_fullscreen_short() {
    start_x 1600x40
    start_wm
    start_game
    wait_caption 'Platterun'
    tap F11
    wait_width 1600 || fail "not full screen: $(xwininfo -id "$WINDOW")"
    start_playing
    sleep 0.3
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game died in full screen"
    screen_shot "$WORK/screen.ppm"
    convert "$WORK/screen.ppm" -crop 560x40+0+0 +repage -format '%[max]' info: | grep -qv '^0$' ||
        fail "no score in the margin"
    tap F11
    wait_width 480 || fail "the window did not come back"
    "$X_CLOSE" "$WINDOW"
    wait_game "close after a short full screen"
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
}

# Without a window manager nothing holds the window to its size: squeezed to 1400 x 30, it
# shows the score at the side and goes on.
case_short_window() {
    start_x 1920x1080
    start_game
    wait_caption 'Platterun'
    xdotool windowsize "$WINDOW" 1400 30
    wait_width 1400 || fail "the window was not resized: $(xwininfo -id "$WINDOW")"
    start_playing
    sleep 0.3
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game died in a short window"
    shot "$WORK/window.ppm"
    convert "$WORK/window.ppm" -crop 460x30+0+0 +repage -format '%[max]' info: | grep -qv '^0$' ||
        fail "no score in the short window"
    "$X_CLOSE" "$WINDOW"
    wait_game "close after a short window"
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
}

# A 200% desktop (Xft.dpi 192) on a 2560 x 1600 screen gets the field at twice its size, centred,
# without asking; GDK_SCALE, where it is set, says otherwise.
case_desktop_scale() {
    start_x 2560x1600
    set_resources 'Xft.dpi: 192'
    start_game
    wait_caption 'Platterun'
    local info
    info=$(xwininfo -id "$WINDOW")
    grep -q 'Width: 960' <<<"$info" && grep -q 'Height: 960' <<<"$info" || fail "size: $info"
    grep -q 'Absolute upper-left X:  800' <<<"$info" || fail "not centred: $info"
    grep -q 'Absolute upper-left Y:  320' <<<"$info" || fail "not centred: $info"
    xprop -id "$WINDOW" WM_NORMAL_HINTS | grep -q 'program specified maximum size: 960 by 960' ||
        fail "resizable: $(xprop -id "$WINDOW" WM_NORMAL_HINTS)"
    sleep 0.2
    shot "$WORK/shot.ppm"
    unscale "$WORK/shot.ppm" 2 "$WORK/title.ppm"
    "$FRAME_CHECK" title "$WORK/title.ppm" || fail "the title screen at 2x"
    [ -s "$WORK/game.err" ] && fail "the game wrote to stderr"
    "$X_CLOSE" "$WINDOW"
    wait_game "close at 2x"

    GDK_SCALE=1 start_game
    wait_caption 'Platterun'
    xwininfo -id "$WINDOW" | grep -q 'Width: 480' || fail "GDK_SCALE=1: $(xwininfo -id "$WINDOW")"
}

# --scale chooses the size whatever the desktop says, and a size too large for the screen is
# lowered until the window fits, with a line that says so.
case_scale_option() {
    start_x 5120x2880
    set_resources 'Xft.dpi: 192'
    local scale side info
    for scale in 3 4 5; do
        side=$(( 480 * scale ))
        start_game --scale "$scale"
        wait_caption 'Platterun'
        info=$(xwininfo -id "$WINDOW")
        grep -q "Width: $side\$" <<<"$info" && grep -q "Height: $side\$" <<<"$info" ||
            fail "size at --scale $scale: $info"
        sleep 0.2
        shot "$WORK/shot.ppm"
        unscale "$WORK/shot.ppm" "$scale" "$WORK/title.ppm"
        "$FRAME_CHECK" title "$WORK/title.ppm" || fail "the title screen at ${scale}x"
        [ -s "$WORK/game.err" ] && fail "the game wrote to stderr at --scale $scale"
        "$X_CLOSE" "$WINDOW"
        wait_game "close at --scale $scale"
    done
}

case_scale_reduced() {
    start_x 1024x768
    start_game --scale=8
    wait_caption 'Platterun'
    local info
    info=$(xwininfo -id "$WINDOW")
    grep -q 'Width: 480' <<<"$info" && grep -q 'Height: 480' <<<"$info" || fail "size: $info"
    [ "$(wc -l <"$WORK/game.err")" -eq 1 ] && grep -q -- '--scale=8' "$WORK/game.err" ||
        fail "message: $(cat "$WORK/game.err")"
}

# At 2x the game shows the exact floor, and each step of the waiter is 6 screen pixels.
scaled_round() {
    young_shot "$WORK/first.ppm" "$UNSEEN_MS" || return
    hold Right 0.3
    young_shot "$WORK/right.ppm" "$MIDDLE_ROW_SAFE_MS" || return
    develop "$WORK/first.ppm" "$WORK/right.ppm"
    unscale "$WORK/first.ppm" 2 "$WORK/start.ppm"
    "$FRAME_CHECK" start "$WORK/start.ppm" || fail "first frames of a game at 2x"
    unscale "$WORK/right.ppm" 2 "$WORK/where.ppm"
    local x y
    read -r x y <<<"$(player_in "$WORK/where.ppm")"
    # The waiter starts at 224, 224 on the field: 448, 448 on the screen.
    local moved=$(( 2 * x - 448 ))
    [ "$y" -eq 224 ] || fail "Right moved the waiter vertically to $y"
    [ "$moved" -gt 0 ] && [ $(( moved % 6 )) -eq 0 ] ||
        fail "the waiter moved $moved screen pixels, not steps of 6"
}

case_scaled_game() {
    start_x 2560x1600
    set_resources 'Xft.dpi: 192'
    start_game
    start_playing
    young_rounds scaled_round
}

# Escape leaves full screen for the window as it was, here at 2x; in the window it does nothing.
case_escape() {
    start_x 1920x1080
    start_wm
    set_resources 'Xft.dpi: 192'
    start_game
    wait_caption 'Platterun'
    wait_width 960 || fail "not at 2x: $(xwininfo -id "$WINDOW")"
    local before
    before=$(xwininfo -id "$WINDOW" | grep -E 'Absolute|Width|Height')
    tap Escape
    sleep 0.5
    [ "$(xwininfo -id "$WINDOW" | grep -E 'Absolute|Width|Height')" = "$before" ] ||
        fail "Escape changed the window"
    tap F11
    wait_width 1920 || fail "not full screen: $(xwininfo -id "$WINDOW")"
    sleep 0.5
    screen_shot "$WORK/screen.ppm"
    convert "$WORK/screen.ppm" -crop 960x960+480+60 +repage "$WORK/crop.ppm"
    unscale "$WORK/crop.ppm" 2 "$WORK/field.ppm"
    "$FRAME_CHECK" title "$WORK/field.ppm" || fail "the full screen does not show the title at 2x"
    tap Escape
    wait_width 960 || fail "Escape did not leave full screen: $(xwininfo -id "$WINDOW")"
    sleep 0.5
    [ "$(xwininfo -id "$WINDOW" | grep -E 'Absolute|Width|Height')" = "$before" ] ||
        fail "the window did not come back as it was"
    shot "$WORK/shot.ppm"
    unscale "$WORK/shot.ppm" 2 "$WORK/title.ppm"
    "$FRAME_CHECK" title "$WORK/title.ppm" || fail "title screen after full screen"
    kill -0 "$GAME_PID" 2>/dev/null || fail "Escape ended the game"
}

# Each way of sending frames puts on the screen exactly what was drawn, frame after frame.
case_present_shm() {
    start_x
    "$PRESENT_CHECK" shm || fail "frames through shared memory"
}

# Another client destroys the window while frames go through shared memory: the X error on the
# presenter's own connection stops its drawing instead of ending the process.
case_present_window_gone() {
    start_x
    "$PRESENT_CHECK" window-gone || fail "a window destroyed under the shared memory"
}

case_present_surface() {
    start_x
    "$PRESENT_CHECK" surface || fail "frames through SDL's window surface"
}

# A server without shared memory, as a remote display is: the game shows its frames all the same.
case_no_shm() {
    start_x 1024x768 24 -extension MIT-SHM
    "$PRESENT_CHECK" no-shm || fail "shared memory on a server without it"
    start_game --scale=1
    wait_caption 'Platterun'
    sleep 0.2
    shot "$WORK/title.ppm"
    "$FRAME_CHECK" title "$WORK/title.ppm" || fail "title screen without shared memory"
    start_playing
    shot "$WORK/start.ppm"
    "$FRAME_CHECK" start "$WORK/start.ppm" || fail "first frames without shared memory"
}

case_no_display() {
    local code=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$PLATTERUN" 2>"$WORK/err" || code=$?
    [ "$code" -eq 1 ] || fail "exit code $code without a display"
    [ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -q 'no display' "$WORK/err" ||
        fail "message: $(cat "$WORK/err")"
}

case_no_font() {
    start_x
    local code=0
    FONTCONFIG_FILE="$NO_FONTS_CONF" "$PLATTERUN" 2>"$WORK/err" || code=$?
    [ "$code" -eq 1 ] || fail "exit code $code without a Japanese font"
    [ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -q 'fonts-ipafont-gothic' "$WORK/err" ||
        fail "message: $(cat "$WORK/err")"
}

# The program answers in the GNU way: usage on stdout, one line of misuse on stderr.
case_command_line() {
    local code=0
    "$PLATTERUN" --help >"$WORK/out" || fail "--help failed"
    head -n 1 "$WORK/out" | grep -qx 'Usage: platterun \[OPTION\]\.\.\.' || fail "--help: $(cat "$WORK/out")"
    grep -q '^Report bugs to: ' "$WORK/out" || fail "--help names no bug tracker"
    "$PLATTERUN" --version >"$WORK/out" || fail "--version failed"
    head -n 1 "$WORK/out" | grep -Eqx 'platterun [0-9]+\.[0-9]+\.[0-9]+' || fail "--version: $(cat "$WORK/out")"
    grep -q '^Copyright (C) ' "$WORK/out" || fail "--version names no copyright"
    "$PLATTERUN" --bogus 2>"$WORK/err" >"$WORK/out" || code=$?
    [ "$code" -eq 2 ] || fail "unknown option exit code $code"
    [ ! -s "$WORK/out" ] || fail "unknown option wrote to stdout: $(cat "$WORK/out")"
    printf '%s\n' "platterun: unrecognized option '--bogus'" \
        "Try 'platterun --help' for more information." | cmp -s - "$WORK/err" ||
        fail "unknown option: $(cat "$WORK/err")"
    code=0
    "$PLATTERUN" --scale=9 2>"$WORK/err" >/dev/null || code=$?
    [ "$code" -eq 2 ] || fail "--scale=9 exit code $code: $(cat "$WORK/err")"
}

"case_$1"
