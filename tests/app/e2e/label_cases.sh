#!/usr/bin/env bash
# The full-screen score as a player sees it: the real game in full screen under openbox on
# common screens, the label's box read from screenshots of the whole screen.
# Usage: label_cases.sh CASE
source "$(dirname "$0")/lib.sh"

# Where the field stands on a W x H screen: "LEFT TOP SIDE", at the largest whole scale that fits.
field_on() {
    local w=$1 h=$2 short scale side
    short=$(( w < h ? w : h ))
    scale=$(( short / 480 > 1 ? short / 480 : 1 ))
    side=$(( 480 * scale ))
    echo "$(( (w - side) / 2 )) $(( (h - side) / 2 )) $side"
}

# The box "WIDTH HEIGHT LEFT TOP" of what is not black in the shot $1 once the field (left top
# side: $2 $3 $4) is painted over: the label's letters.
ink_box() {
    convert "$1" -fill black -draw "rectangle $2,$3 $(( $2 + $4 - 1 )),$(( $3 + $4 - 1 ))" \
        -format '%@' info: | sed 's/[x+]/ /g'
}

# Takes the screenshot $1 and says whether the field (left top side: $2 $3 $4) shows the title
# screen.
field_shows_title() {
    screen_shot "$1"
    convert "$1" -crop "${4}x${4}+$2+$3" +repage -sample '480x480!' -depth 8 "ppm:$WORK/field.ppm"
    "$FRAME_CHECK" title "$WORK/field.ppm" >/dev/null 2>&1
}

# Full screen on each screen, smallest field first: the label stands within one label height of
# the field, and is no smaller than beside a smaller field on a screen of the same shape. Beside a
# 2x field on 1280 x 1024 (5:4) the margins are 160 px wide and 32 px high, too small for the
# 24 pt the 1x field of 1366 x 768 (16:9) has: there the label only has to be beside the field.
case_fullscreen_label_sizes() {
    local screen w h left top side shot box ink_w ink_h ink_x ink_y gap_x gap_y gap
    local -A height_of
    for screen in 1366x768 1280x1024 1920x1080 3840x2160; do
        w=${screen%x*}
        h=${screen#*x}
        read -r left top side <<<"$(field_on "$w" "$h")"
        start_x "$screen"
        start_wm
        start_game
        wait_caption 'Platterun'
        tap F11
        wait_width "$w" "$screen: F11"
        # The field and the label go to the screen in one present after the window takes the
        # screen's size: wait for the field at its full-screen size, then read the label.
        shot="$WORK/screen-$screen.ppm"
        poll 10 "$screen: the title screen in the field" field_shows_title "$shot" "$left" "$top" "$side"
        wait_label screen_shot "$left" "$top" "$side"
        box=$(ink_box "$WORK/label.ppm" "$left" "$top" "$side")
        read -r ink_w ink_h ink_x ink_y <<<"$box"
        [ "$ink_w" -gt 1 ] && [ "$ink_h" -gt 1 ] || fail "$screen: no label in the margin ($box)"
        # The gap between the label's letters and the field, across and down.
        gap_x=$(( left - (ink_x + ink_w) > ink_x - (left + side) ?
                  left - (ink_x + ink_w) : ink_x - (left + side) ))
        gap_y=$(( top - (ink_y + ink_h) > ink_y - (top + side) ?
                  top - (ink_y + ink_h) : ink_y - (top + side) ))
        gap=$(( gap_x > gap_y ? gap_x : gap_y ))
        echo "$screen: field ${side}x${side}+$left+$top, label ${ink_w}x${ink_h}+$ink_x+$ink_y," \
            "$gap px from the field"
        [ "$gap" -gt 0 ] || fail "$screen: the label touches or covers the field"
        [ "$gap" -le "$ink_h" ] || fail "$screen: the label is $gap px from the field, more" \
            "than its height of $ink_h px"
        height_of[$screen]=$ink_h
        "$X_CLOSE" "$WINDOW"
        wait_game "close on $screen"
        [ "$EXIT_CODE" -eq 0 ] || fail "$screen: exit code $EXIT_CODE"
        stop WM_PID TERM
        stop XVFB_PID TERM
    done
    # 16:9, fields of 480, 960 and 1920 px.
    [ "${height_of[1920x1080]}" -ge "${height_of[1366x768]}" ] ||
        fail "smaller beside the 2x field of 1920 x 1080 than beside the 1x field of 1366 x 768"
    [ "${height_of[3840x2160]}" -ge "${height_of[1920x1080]}" ] ||
        fail "smaller beside the 4x field of 3840 x 2160 than beside the 2x field of 1920 x 1080"
}

"case_$1"
