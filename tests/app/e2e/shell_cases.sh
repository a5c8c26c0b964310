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

"case_$1"
