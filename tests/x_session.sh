# An X server and a window manager of their own, for what runs the real game under Xvfb: the
# end-to-end tests (tests/app/e2e/lib.sh) and scripts/measure-loop. Sourced by both.
# X_SESSION_WORK names a scratch folder of the caller's own; X_SESSION_RUN, an array, may hold a
# command that each program runs under (taskset -c 0,1). A caller that fails its own way
# defines x_session_wait anew after sourcing this.

declare -p X_SESSION_RUN >/dev/null 2>&1 || X_SESSION_RUN=()

# Runs "$@" (after the bound $1 in seconds and the words $2 for what is awaited) every 50 ms
# until it succeeds; says what never came and fails once the bound has passed.
x_session_wait() {
    local bound=$1 what=$2
    shift 2
    local deadline=$(( $(date +%s%N) + bound * 1000000000 ))
    until "$@"; do
        if [ "$(date +%s%N)" -ge "$deadline" ]; then
            echo "$what never came (waited ${bound} s)" >&2
            return 1
        fi
        sleep 0.05
    done
}

# Xvfb with a screen of $2 (WIDTHxHEIGHT) at depth $3 on a display number it picks itself, so
# that servers run side by side; further arguments go to Xvfb. Its pid goes into the variable
# named $1 at once, for the caller's clean-up even if no number comes; the display's name goes
# into X_SESSION_DISPLAY. Without -noreset the server resets whenever its last client leaves:
# a short-lived xprop going away while the game connects then drops the game.
x_session_server() {
    local -n x_session_server_pid=$1
    local size=$2 depth=$3
    shift 3
    # A file of its own for each server, so that a second start never reads the first's number.
    local number
    number=$(mktemp "$X_SESSION_WORK/display.XXXXXX")
    "${X_SESSION_RUN[@]}" Xvfb -displayfd 3 -noreset -screen 0 "${size}x${depth}" -nolisten tcp \
        "$@" 3>"$number" >/dev/null 2>&1 &
    x_session_server_pid=$!
    x_session_wait 30 "Xvfb's display number" test -s "$number" || return 1
    X_SESSION_DISPLAY=":$(cat "$number")"
}

# openbox on DISPLAY, for what only a window manager does (full screen), once it manages
# windows: a window mapped while openbox is still starting up was seen to wait for ever for the
# MapNotify that SDL waits for. openbox runs its start-up command once it is ready, and then
# names its check window on the root. Its pid goes into the variable named $1 at once.
x_session_wm() {
    local -n x_session_wm_pid=$1
    rm -f "$X_SESSION_WORK/wm-ready"
    "${X_SESSION_RUN[@]}" openbox --sm-disable --startup "touch $X_SESSION_WORK/wm-ready" \
        >/dev/null 2>&1 &
    x_session_wm_pid=$!
    x_session_wait 30 "openbox's start-up command" test -e "$X_SESSION_WORK/wm-ready" &&
        x_session_wait 30 "openbox's _NET_SUPPORTING_WM_CHECK" x_session_wm_named
}

x_session_wm_named() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
