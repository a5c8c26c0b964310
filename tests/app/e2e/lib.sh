# Helpers for the tests that run the real game under its own Xvfb: start the server and the game,
# find the window, read its caption, press keys and take screenshots of the client area.
# Expects PLATTERUN, FRAME_CHECK and X_CLOSE to name the programs, and APP_ID the application id.

set -u
WORK=$(mktemp -d)
# Whatever the programs under test (the window manager, fontconfig, SDL) keep in a home folder
# stays in this test's own folder and goes with it.
export HOME="$WORK/home" XDG_CACHE_HOME="$WORK/home/.cache" XDG_CONFIG_HOME="$WORK/home/.config"
export XDG_DATA_HOME="$WORK/home/.local/share" XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
# The desktop's scale is what a test sets, never the one of the desktop that runs the tests.
unset GDK_SCALE
XVFB_PID=""
WM_PID=""
GAME_PID=""
WINDOW=""
OTHER_PID=""

fail() {
    echo "FAIL: $*" >&2
    [ -s "$WORK/game.err" ] && sed 's/^/game stderr: /' "$WORK/game.err" >&2
    exit 1
}

cleanup() {
    [ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null
    [ -n "$OTHER_PID" ] && kill -KILL "$OTHER_PID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# A server on a display number that it picks itself, so that tests can run side by side.
# $1 is the screen size, 1024x768 unless given, $2 its depth, 24 unless given; further arguments
# go to Xvfb. Without -noreset the server resets whenever its last client leaves: a short-lived
# xprop going away while the game connects then drops the game.
start_x() {
    local size=${1:-1024x768} depth=${2:-24}
    shift $(( $# < 2 ? $# : 2 ))
    # A file of its own for each server, so that a second start never reads the first's number.
    local number
    number=$(mktemp "$WORK/display.XXXXXX")
    Xvfb -displayfd 3 -noreset -screen 0 "${size}x${depth}" -nolisten tcp "$@" 3>"$number" \
        >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 600); do
        [ -s "$number" ] && break
        sleep 0.05
    done
    [ -s "$number" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$number")"
}

# A window manager, for what only a window manager does (full screen).
# A window mapped while openbox is still starting up was seen to wait for ever for the MapNotify
# that SDL waits for; openbox runs its start-up command once it is ready.
start_wm() {
    rm -f "$WORK/wm-ready"
    openbox --sm-disable --startup "touch $WORK/wm-ready" >/dev/null 2>&1 &
    WM_PID=$!
    for _ in $(seq 600); do
        [ -e "$WORK/wm-ready" ] &&
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    fail "the window manager did not start"
}

# LeakSanitizer cannot work under ptrace, and a sanitizer build that tries ends with an error: a
# game run under strace is checked for everything but leaks, which the other cases look for.
# Put it before a command with env.
WITHOUT_LEAK_CHECK="ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Prints the window of process $1 once it is shown, waiting at most 30 s (a sanitizer build on
# two busy cores can take seconds to start).
window_of() {
    local window=""
    for _ in $(seq 600); do
        window=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.05
    done
    [ -n "$window" ] || fail "the window of process $1 did not appear"
    echo "$window"
}

# A shell starts background jobs with SIGINT ignored; the game gets it back as a terminal would.
start_game() {
    env --default-signal=INT "$PLATTERUN" "$@" 2>"$WORK/game.err" &
    GAME_PID=$!
    WINDOW=$(window_of "$GAME_PID") || exit 1
    focus "$WINDOW"
}

# Gives the window $1 the keyboard, and waits until the server says it has it: keys pressed
# before that go to whatever had the focus.
focus() {
    for _ in $(seq 200); do
        xdotool windowfocus --sync "$1" 2>/dev/null
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.05
    done
    fail "the window $1 does not take the focus"
}

# Waits at most 30 s for the game to end and sets EXIT_CODE to its exit code.
wait_game() {
    for _ in $(seq 600); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end (${1:-})"
    wait "$GAME_PID"
    EXIT_CODE=$?
    GAME_PID=""
}

caption() {
    xprop -id "$WINDOW" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# Waits up to $2 seconds (default 5) for the caption to match the extended regular expression $1.
wait_caption() {
    local tries=$(( ${2:-5} * 20 ))
    for _ in $(seq "$tries"); do
        caption | grep -Eqx "$1" && return 0
        sleep 0.05
    done
    fail "caption is '$(caption)', expected /$1/"
}

# Waits up to 5 s for the game's window to become $1 pixels wide (a window manager resizes late).
wait_width() {
    for _ in $(seq 100); do
        xwininfo -id "$WINDOW" | grep -q "Width: $1\$" && return 0
        sleep 0.05
    done
    return 1
}

# The whole screen as a binary PPM.
screen_shot() {
    import -window root -depth 8 "ppm:$1" || fail "cannot take a screenshot"
}

# The client area as a binary PPM $1: a quick capture into $1.xwd, developed into the PPM.
shot() {
    capture "$1"
    develop "$1"
}

# xwd starts and reads a window far quicker than ImageMagick does, which counts where a test must
# look while a game is young.
capture() {
    xwd -id "$WINDOW" -silent >"$1.xwd" || fail "cannot take a screenshot"
}

develop() {
    local file
    for file; do
        convert "xwd:$file.xwd" -strip -depth 8 "ppm:$file" || fail "cannot read $file.xwd"
    done
}

# Sets the X server's resources, as a desktop's settings do (Xft.dpi: 192 for a 200% desktop).
set_resources() {
    xrdb -nocpp -merge <<<"$1" || fail "cannot set the X resources"
}

# Writes to $3 the screenshot $1 of the field at $2 times its size shrunk to the field's 480 x 480,
# after checking that every pixel of the field stands as a block of $2 x $2 equal screen pixels.
unscale() {
    local side=$(( 480 * $2 ))
    convert "$1" -sample '480x480!' -depth 8 "ppm:$3"
    convert "$3" -sample "${side}x${side}!" -depth 8 "ppm:$WORK/rescaled.ppm"
    [ "$(compare -metric AE "$1" "$WORK/rescaled.ppm" null: 2>&1)" = "0" ] ||
        fail "$1 is not the field scaled $2 times by whole pixels"
}

press() { xdotool keydown "$1"; }
release() { xdotool keyup "$1"; }
tap() {
    xdotool keydown "$1"
    sleep 0.05
    xdotool keyup "$1"
}

# Holds a key for $2 seconds.
hold() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# Prints where the shot $1 shows the waiter.
player_in() {
    "$FRAME_CHECK" player "$1" || fail "the waiter is not where a frame shows it ($1)"
}

# Starts a game from the title screen and notes when, for play_age. Space is held until the game
# has started: the game reads the keys only at its ticks, and a busy machine can hold a tick back
# for longer than a quick tap.
start_playing() {
    PLAY_START=$(date +%s%N)
    press space
    wait_caption 'Platterun:0'
    release space
}

# Milliseconds since start_playing pressed Space: the game can only be younger, since it never
# makes up ticks it missed.
play_age() {
    echo $(( ($(date +%s%N) - PLAY_START) / 1000000 ))
}

# How young a game must be for a look at it to be safe from its plates, at 20 ms a tick at most
# (a new game ticks first after Space goes down). A new plate stands still for its first half
# second and is out of sight until then. In the middle row no plate can be drawn over the waiter
# for 123 ticks, within ten steps of it for 113 (a test of the rules checks both).
UNSEEN_MS=500
MIDDLE_ROW_SAFE_MS=2400
NEAR_MIDDLE_SAFE_MS=2200
# What a round returns when it took its shots too late for that promise to hold.
TOO_LATE=75

# Captures the client area for the shot $1 (develop it before looking); fails with TOO_LATE when
# the game is older than $2 ms.
young_shot() {
    capture "$1"
    [ "$(play_age)" -le "$2" ] || return "$TOO_LATE"
}

# Runs the round "$@" until it takes its shots in time, in a new game each time, at most 8 times.
# On a busy machine the game and the tools can be slowed enough that a plate gets in the way;
# such a round proves nothing either way.
young_rounds() {
    local round status
    for round in $(seq 8); do
        "$@" && return 0
        status=$?
        [ "$status" -eq "$TOO_LATE" ] || return "$status"
        echo "round $round of $1 was too slow for its plates; another game" >&2
        kill -KILL "$GAME_PID" 2>/dev/null
        wait "$GAME_PID" 2>/dev/null
        start_game
        start_playing
    done
    fail "eight rounds of $1 in a row were too slow to see the game before its plates came"
}

# Stands still until a plate hits the waiter, looking at frames for at most 150 s.
wait_game_over() {
    for _ in $(seq 600); do
        shot "$WORK/frame.ppm"
        "$FRAME_CHECK" game-over "$WORK/frame.ppm" >/dev/null && return 0
        sleep 0.25
    done
    fail "no plate hit the waiter in 150 s"
}

# Another window to take the focus: a second game, left on its title screen. Sets OTHER.
start_other_window() {
    env --default-signal=INT "$PLATTERUN" 2>/dev/null &
    OTHER_PID=$!
    OTHER=$(window_of "$OTHER_PID") || exit 1
}
