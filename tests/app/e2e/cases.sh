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
    wait_frame title
}

# Plates start out of sight and stand still for their first ticks: only the waiter shows. The
# calm game shows no plate for 2 s, which bounds the wait.
case_start() {
    start_x
    start_game
    start_playing
    wait_frame start 2
    [ -n "${SHOTS:-}" ] && cp "$WORK/frame.ppm" "$SHOTS/start.ppm"
    return 0
}

# The waiter walks 3 px a step, right and then up, in the middle rows where the calm game sends
# no plate: exactly as many steps as the game read the arrow held in its record.
case_arrows() {
    start_x
    start_game
    start_playing
    local x
    walk Right 'x > 224'
    [ "$Y" -eq 224 ] || fail "Right moved the waiter vertically to $Y"
    [ "$X" -eq "$(walked_to LR)" ] ||
        fail "the waiter is at $X; $(ticks_held R) ticks of Right take him to $(walked_to LR)"
    x=$X
    walk Up 'y < 224'
    [ "$X" -eq "$x" ] && [ "$Y" -eq "$(walked_to UD)" ] ||
        fail "Up moved the waiter from $x 224 to $X $Y; $(ticks_held U) ticks take him to $(walked_to UD)"

    # Held longer than the walk to the wall takes, Right leaves the waiter at the wall.
    stop GAME_PID KILL
    start_game
    start_playing
    press Right
    wait_waiter 'x == 448'
    release Right
    [ "$Y" -eq 224 ] || fail "Right moved the waiter vertically to $Y"
    [ "$(ticks_held R)" -gt $(( (448 - 224) / 3 )) ] ||
        fail "the waiter reached the wall in $(ticks_held R) ticks of Right"
}

# Stand still until a plate hits; the frozen scene repaints after an unmap; Space held does
# nothing, and its release goes back to the title screen.
case_game_over() {
    start_x
    PLATTERUN_SEED=$EARLY_HIT_SEED start_game
    start_playing
    wait_game_over
    cp "$WORK/frame.ppm" "$WORK/before.ppm"
    [ -n "${SHOTS:-}" ] && cp "$WORK/before.ppm" "$SHOTS/game-over.ppm"
    local final
    final=$(caption)
    grep -Eqx 'Platterun:[0-9]+' <<<"$final" || fail "game-over caption '$final'"
    xdotool windowunmap --sync "$WINDOW"
    xdotool windowmap --sync "$WINDOW"
    focus "$WINDOW"
    poll 10 "the game-over frame again after the window was mapped again" shows_frame "$WORK/before.ppm"
    [ "$(caption)" = "$final" ] || fail "the caption changed on the game-over screen"

    # Holding Space does nothing, however many ticks read it held.
    mark_record
    press space
    wait_record '^[0-9]+ S' "a tick with Space held on the game-over screen"
    [ "$(caption)" = "$final" ] || fail "Space down left the game-over screen"
    shows_frame "$WORK/before.ppm" || fail "Space down changed the game-over frame"
    game_over_as_replayed "$WORK/before.ppm" "$final"
    release space
    wait_caption 'Platterun'
    wait_frame title

    # A whole session ends cleanly; under the sanitizers a leak report would fail it here.
    "$X_CLOSE" "$WINDOW"
    wait_game "close after a game"
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after a whole session"
    [ -s "$WORK/game.err" ] && fail "the game wrote to stderr"
    return 0
}

# True when the window shows exactly the frame $1.
shows_frame() {
    shot "$WORK/now.ppm"
    cmp -s "$1" "$WORK/now.ppm"
}

# A game played in the window is recorded; the caption follows the score as the replay of the
# record has it, and the replay ends with the caption and the frozen frame that the window showed.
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
    walk Left 'x < 224'
    walk Down 'y > 224'
    caption >"$WORK/captions.seen"
    poll 150 "the game-over frame" captions_until_game_over
    cp "$WORK/frame.ppm" "$WORK/over.ppm"
    local final
    final=$(caption)
    # The score may have changed between the last look at the caption and the hit.
    [ "$final" = "$(tail -n 1 "$WORK/captions.seen")" ] || echo "$final" >>"$WORK/captions.seen"
    "$X_CLOSE" "$WINDOW"
    wait_game "close after the recorded game"
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after a recorded game"
    grep -Eq '^[0-9]+ .L...' "$WORK/game.replay" || fail "the record has no Left held"
    game_over_as_replayed "$WORK/over.ppm" "$final"
    "$REPLAY" --captions "$WORK/game.replay" >"$WORK/captions.replayed" ||
        fail "the record does not replay: $(cat "$WORK/game.replay")"
    local seen replayed
    seen=$(paste -sd ' ' "$WORK/captions.seen")
    replayed=$(paste -sd ' ' "$WORK/captions.replayed")
    grep -q '^Platterun:[1-9]' "$WORK/captions.replayed" ||
        fail "the game scored nothing before the hit, so the caption had nothing to follow: $replayed"
    grep -q '^Platterun:[1-9]' "$WORK/captions.seen" ||
        fail "the caption never showed a score above 0 (seen: $seen; the record's: $replayed)"
    in_order "$WORK/captions.seen" "$WORK/captions.replayed" ||
        fail "the window's captions ($seen) are not those of the record's ticks ($replayed)"
    [ "$(tail -n 1 "$WORK/captions.seen")" = "$(tail -n 1 "$WORK/captions.replayed")" ] ||
        fail "the caption at the game's end is not the record's last (seen: $seen; the record's: $replayed)"
}

# Notes the window's caption each time it changes; true once the window shows the game-over frame.
captions_until_game_over() {
    local now
    now=$(caption)
    [ "$now" = "$(tail -n 1 "$WORK/captions.seen")" ] || echo "$now" >>"$WORK/captions.seen"
    shot "$WORK/frame.ppm" && "$FRAME_CHECK" game-over "$WORK/frame.ppm" >/dev/null 2>&1
}

# True when the lines of the file $1 all stand in the file $2, in the same order.
in_order() {
    awk 'NR == FNR { want[++n] = $0; next }
         found < n && $0 == want[found + 1] { found++ }
         END { exit found < n }' "$1" "$2"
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
                if [ $(( round % 4 )) -eq 0 ]; then
                    mark_record
                    wait_tick_without_arrows "a while into the game"
                fi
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
    before=$(geometry)
    tap F11
    wait_width 1920 "F11"
    xwininfo -id "$WINDOW" | grep -q 'Height: 1080' || fail "not full screen: $(xwininfo -id "$WINDOW")"
    poll 10 "the title screen at 2x" full_title
    [ "$(compare -metric AE "$WORK/crop.ppm" "$WORK/back.ppm" null: 2>&1)" = "0" ] ||
        fail "the field is not scaled by whole pixels"
    wait_label screen_shot 480 60 960
    local margins
    margins=$(convert "$WORK/label.ppm" -crop 480x960+0+120 +repage -format '%[max]' info:)
    [ "$margins" = "0" ] || fail "the margin below the caption is not black ($margins)"

    tap alt+Return
    wait_width 480 "Alt+Enter in full screen"
    wait_geometry "$before"
    wait_frame title
}

# The screen shows the title screen at 2x in the middle of 1920 x 1080.
full_title() {
    screen_shot "$WORK/screen.ppm"
    convert "$WORK/screen.ppm" -crop 960x960+480+60 +repage -sample 50% -depth 8 "ppm:$WORK/field.ppm"
    "$FRAME_CHECK" title "$WORK/field.ppm" >/dev/null 2>&1 || return 1
    convert "$WORK/screen.ppm" -crop 960x960+480+60 +repage "$WORK/crop.ppm"
    convert "$WORK/field.ppm" -scale 200% -depth 8 "ppm:$WORK/back.ppm"
}

# The X server stops while a game runs: the game says so and ends, neither hanging nor spinning.
case_display_gone() {
    start_x
    start_game
    start_playing
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
    wait_game "display gone"
    [ "$EXIT_CODE" -eq 1 ] || fail "exit code $EXIT_CODE when the display went away"
    [ "$(cat "$WORK/game.err")" = "platterun: lost the connection to the display" ] ||
        fail "message: $(cat "$WORK/game.err")"
}

# Arrows held while the focus moves to another window do nothing, and do not stick after it:
# the game reads no key in the ticks after the focus left, nor after it came back.
case_focus() {
    start_x
    start_wm
    start_other_window
    start_game
    start_playing
    local x
    press Right
    wait_waiter 'x > 224'
    focus "$OTHER"
    mark_record
    wait_tick_without_keys "Right held with the focus in another window"
    wait_waiter 'x > 224'
    x=$X
    [ "$x" -eq "$(walked_to LR)" ] ||
        fail "the waiter is at $x; $(ticks_held R) ticks of Right take him to $(walked_to LR)"
    mark_record
    wait_tick_without_keys "another while without the focus"
    wait_waiter 'x >= 0'
    [ "$X" -eq "$x" ] || fail "the waiter walked on from $x to $X without the focus"
    release Right
    focus "$WINDOW"
    mark_record
    wait_tick_without_arrows "the focus back, Right let go"
    wait_waiter 'x >= 0'
    [ "$X" -eq "$x" ] || fail "the released arrow stuck: the waiter went from $x to $X"
    stop OTHER_PID TERM
}

# A signal on the game-over screen ends the game as cleanly as on the other two.
case_game_over_signal() {
    start_x
    local signal final
    for signal in INT TERM; do
        PLATTERUN_SEED=$EARLY_HIT_SEED start_game
        start_playing
        wait_game_over
        final=$(caption)
        kill -"$signal" "$GAME_PID"
        wait_game "game over, $signal"
        [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after SIG$signal on the game-over screen"
        game_over_as_replayed "$WORK/frame.ppm" "$final"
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
    wait_width 400 "F11 on a small screen"
    xwininfo -id "$WINDOW" | grep -q 'Height: 300' || fail "not full screen: $(xwininfo -id "$WINDOW")"
    start_playing
    mark_record
    wait_tick_without_arrows "a while into the game in full screen"
    screen_shot "$WORK/screen.ppm"
    [ "$(convert "$WORK/screen.ppm" -format '%[max]' info:)" = "0" ] ||
        fail "the small full screen is not black"
    tap F11
    wait_width 480 "F11 again on a small screen"
    "$X_CLOSE" "$WINDOW"
    wait_game "close after a small full screen"
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
}

# At 1280 x 1024 the field is twice its size with 32 px above it: the score stands there, and
# follows the caption as plates leave the floor.
case_fullscreen_score() {
    start_x 1280x1024
    start_wm
    start_game
    wait_caption 'Platterun'
    tap F11
    wait_width 1280 "F11"
    start_playing
    wait_label screen_shot 160 32 960
    # The calm game's first plates leave the floor within a few seconds of a waiter standing still.
    wait_caption 'Platterun:[1-9][0-9]*' 30
    wait_label screen_shot 160 32 960
    is_child "$GAME_PID" || fail "the game died in full screen"
}

# A screen far too low for the field: the score goes beside where the field would be, and
# nothing is drawn past the surface's edges.
case_fullscreen_short() {
    start_x 1600x40
    start_wm
    start_game
    wait_caption 'Platterun'
    tap F11
    wait_width 1600 "F11"
    start_playing
    wait_label screen_shot 560 -220 480
    is_child "$GAME_PID" || fail "the game died in full screen"
    tap F11
    wait_width 480 "F11 again"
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
    wait_width 1400 "a resize to 1400 x 30"
    start_playing
    wait_label shot 460 -225 480
    is_child "$GAME_PID" || fail "the game died in a short window"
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
    wait_scaled_title 2
    [ -s "$WORK/game.err" ] && fail "the game wrote to stderr"
    "$X_CLOSE" "$WINDOW"
    wait_game "close at 2x"

    GDK_SCALE=1 start_game
    wait_caption 'Platterun'
    xwininfo -id "$WINDOW" | grep -q 'Width: 480' || fail "GDK_SCALE=1: $(xwininfo -id "$WINDOW")"
}

# Waits up to 10 s for the window to show the title screen at $1 times its size, each pixel a
# block of whole screen pixels.
wait_scaled_title() {
    poll 10 "the title screen at $1x" scaled_title "$1"
    unscale "$WORK/shot.ppm" "$1" "$WORK/title.ppm"
}

scaled_title() {
    shot "$WORK/shot.ppm"
    convert "$WORK/shot.ppm" -sample '480x480!' -depth 8 "ppm:$WORK/title.ppm"
    "$FRAME_CHECK" title "$WORK/title.ppm" >/dev/null 2>&1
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
        wait_scaled_title "$scale"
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
case_scaled_game() {
    start_x 2560x1600
    set_resources 'Xft.dpi: 192'
    start_game
    start_playing
    poll 2 "the first frames of a game at 2x" scaled_start
    walk Right 'x > 224' 2
    # The waiter starts at 224, 224 on the field: 448, 448 on the screen.
    [ "$Y" -eq 224 ] || fail "Right moved the waiter vertically to $Y"
    [ $(( 2 * X - 448 )) -eq $(( 2 * ($(walked_to LR) - 224) )) ] ||
        fail "the waiter moved $(( 2 * X - 448 )) screen pixels; $(ticks_held R) ticks of Right make $(( 2 * ($(walked_to LR) - 224) ))"
}

scaled_start() {
    shot "$WORK/first.ppm"
    unscale "$WORK/first.ppm" 2 "$WORK/start.ppm"
    "$FRAME_CHECK" start "$WORK/start.ppm" >/dev/null 2>&1
}

# Escape leaves full screen for the window as it was, here at 2x; in the window it does nothing.
case_escape() {
    start_x 1920x1080
    start_wm
    set_resources 'Xft.dpi: 192'
    start_game
    wait_caption 'Platterun'
    wait_width 960 "a 200% desktop"
    local before
    before=$(geometry)
    # Escape in the window: once the game has read a key pressed after it, it has had Escape.
    tap Escape
    mark_record
    press Down
    wait_record '^[0-9]+ ....D' "a tick with Down held after Escape"
    release Down
    [ "$(geometry)" = "$before" ] || fail "Escape changed the window"
    tap F11
    wait_width 1920 "F11"
    poll 10 "the title screen at 2x in full screen" full_scaled_title
    unscale "$WORK/crop.ppm" 2 "$WORK/field.ppm"
    tap Escape
    wait_width 960 "Escape in full screen"
    wait_geometry "$before"
    wait_scaled_title 2
    is_child "$GAME_PID" || fail "Escape ended the game"
}

full_scaled_title() {
    screen_shot "$WORK/screen.ppm"
    convert "$WORK/screen.ppm" -crop 960x960+480+60 +repage "$WORK/crop.ppm"
    convert "$WORK/crop.ppm" -sample '480x480!' -depth 8 "ppm:$WORK/field.ppm"
    "$FRAME_CHECK" title "$WORK/field.ppm" >/dev/null 2>&1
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
    wait_frame title
    start_playing
    wait_frame start 2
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
    # An answer that cannot be written is a failure, in one line, never an exit with 0.
    local option
    for option in --help --version; do
        code=0
        "$PLATTERUN" "$option" >/dev/full 2>"$WORK/err" || code=$?
        [ "$code" -eq 1 ] || fail "$option to a full disk: exit code $code"
        [ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -q '^platterun: write error: ' "$WORK/err" ||
            fail "$option to a full disk: $(cat "$WORK/err")"
    done
    code=0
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
