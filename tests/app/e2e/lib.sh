# Helpers for the tests that run the real game under its own Xvfb: start the server and the game,
# find the window, read its caption, press keys and take screenshots of the client area.
# Expects PLATTERUN, FRAME_CHECK, X_CLOSE and REPLAY to name the programs, and APP_ID the
# application id.

set -u
# The cases make the game's environment themselves: a record file, a seed, a video driver or a
# display of the caller's would play another game, write over the caller's file or open a window
# elsewhere.
for variable in $(compgen -e); do
    case $variable in
    PLATTERUN_* | SDL_* | DISPLAY | WAYLAND_DISPLAY) unset "$variable" ;;
    esac
done
unset variable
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

# A failure says, besides what went wrong, whether the game and the X server were still there:
# a window that vanished is told apart from a game that died, and from one that was killed.
fail() {
    echo "FAIL: $*" >&2
    [ -s "$WORK/game.err" ] && sed 's/^/game stderr: /' "$WORK/game.err" >&2
    say_gone GAME_PID "the game"
    say_gone XVFB_PID "the X server"
    exit 1
}

say_gone() {
    local -n pid=$1
    [ -n "$pid" ] && ! is_child "$pid" || return 0
    local status=0
    wait "$pid" 2>/dev/null || status=$?
    if [ "$status" -gt 128 ]; then
        echo "$2 had been killed by signal $(kill -l "$(( status - 128 ))")" >&2
    else
        echo "$2 had ended with exit code $status" >&2
    fi
    pid=""
}

# A window manager keeps nothing that needs a clean end, and one may never end on a TERM (fluxbox
# after a failed round of full screens spins on): it is killed, so that a failure ends the case.
cleanup() {
    stop GAME_PID KILL
    stop OTHER_PID KILL
    stop WM_PID KILL
    stop XVFB_PID TERM
    rm -rf "$WORK"
}
trap cleanup EXIT

# Sends the signal $2 to the process whose id the variable $1 holds, if it is still this shell's
# child, waits for it and empties the variable. The ids of processes that have ended come back
# to others within a minute on a busy machine (pid_max is 32768): a stale id must never be
# signalled, it may be another test's game.
stop() {
    local -n pid=$1
    if [ -n "$pid" ] && is_child "$pid"; then
        kill -"$2" "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    pid=""
}

# True while the process $1 is this shell's own child and has not been waited for.
is_child() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    read -r _ parent _ <<<"$stat"
    [ "$parent" = "$$" ]
}

# Runs "$@" every 50 ms until it succeeds, for at most $1 seconds, then fails saying that $2
# never came. Every wait of these tests is one: on the condition the next step needs.
poll() {
    local bound=$1 what=$2
    shift 2
    local deadline=$(( $(date +%s%N) + bound * 1000000000 ))
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || fail "$what never came (waited ${bound} s)"
        sleep 0.05
    done
}

source "$(dirname "${BASH_SOURCE[0]}")/seeds.sh"

source "$(dirname "${BASH_SOURCE[0]}")/../../x_session.sh"
X_SESSION_WORK=$WORK
# Every wait of these tests fails the test, saying what never came.
x_session_wait() { poll "$@"; }

# A server on a display number that it picks itself, so that tests can run side by side.
# $1 is the screen size, 1024x768 unless given, $2 its depth, 24 unless given; further arguments
# go to Xvfb.
start_x() {
    local size=${1:-1024x768} depth=${2:-24}
    shift $(( $# < 2 ? $# : 2 ))
    x_session_server XVFB_PID "$size" "$depth" "$@"
    export DISPLAY=$X_SESSION_DISPLAY
}

# A window manager, for what only a window manager does (full screen).
start_wm() {
    x_session_wm WM_PID
}

# LeakSanitizer cannot work under ptrace, and a sanitizer build that tries ends with an error: a
# game run under strace is checked for everything but leaks, which the other cases look for.
# Put it before a command with env.
WITHOUT_LEAK_CHECK="ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Prints the window of process $1 once it is shown, waiting at most 30 s (a sanitizer build on
# two busy cores can take seconds to start).
window_of() {
    poll 30 "a window of process $1" find_window "$1"
    echo "$FOUND"
}

find_window() {
    FOUND=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1)
    [ -n "$FOUND" ]
}

# Starts the game "$@" and gives its window the keyboard. Every game is a known one, the calm one
# unless the case sets PLATTERUN_SEED, and writes its record to $RECORD for the case to follow.
# A shell starts background jobs with SIGINT ignored; the game gets it back as a terminal would.
start_game() {
    RECORD=${PLATTERUN_RECORD:-$WORK/game.replay}
    rm -f "$RECORD"
    env --default-signal=INT PLATTERUN_SEED="${PLATTERUN_SEED:-$CALM_SEED}" \
        PLATTERUN_RECORD="$RECORD" "$PLATTERUN" "$@" 2>"$WORK/game.err" &
    GAME_PID=$!
    WINDOW=$(window_of "$GAME_PID") || exit 1
    focus "$WINDOW"
}

# Gives the window $1 the keyboard, and waits until the server says it has it: keys pressed
# before that go to whatever had the focus.
focus() {
    poll 10 "the focus in window $1" take_focus "$1"
}

take_focus() {
    xdotool windowfocus --sync "$1" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# Waits at most 30 s for the game to end and sets EXIT_CODE to its exit code.
wait_game() {
    poll 30 "the end of the game (${1:-})" ended "$GAME_PID"
    wait "$GAME_PID"
    EXIT_CODE=$?
    GAME_PID=""
}

ended() { ! is_child "$1"; }

caption() {
    xprop -id "$WINDOW" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# Waits up to $2 seconds (default 10) for the caption to match the extended regular expression $1.
wait_caption() {
    local bound=${2:-10} deadline
    deadline=$(( $(date +%s%N) + bound * 1000000000 ))
    until caption | grep -Eqx "$1"; do
        [ "$(date +%s%N)" -lt "$deadline" ] ||
            fail "caption is '$(caption)', expected /$1/ (waited $bound s)"
        sleep 0.05
    done
}

# Waits up to 10 s for the game's window to become $1 pixels wide (a window manager resizes late);
# $2 says why.
wait_width() {
    local deadline
    deadline=$(( $(date +%s%N) + 10000000000 ))
    until xwininfo -id "$WINDOW" | grep -q "Width: $1\$"; do
        [ "$(date +%s%N)" -lt "$deadline" ] ||
            fail "$2: the window never became $1 px wide (waited 10 s; it is $(geometry | tr -s ' \n' ' '))"
        sleep 0.05
    done
}

# The window's place and size, to compare before and after.
geometry() {
    xwininfo -id "$WINDOW" | grep -E 'Absolute|Width|Height'
}

# Waits up to 10 s for the window's place and size to be $1.
wait_geometry() {
    poll 10 "the window's place and size $(tr -s ' \n' ' ' <<<"$1") (it is $(geometry | tr -s ' \n' ' '))" \
        test "$(geometry)" = "$1"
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

# xwd starts and reads a window far quicker than ImageMagick does, which counts in a poll.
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
# For the keys that act when they go down (F11, Escape, Alt+Enter), not at a tick.
tap() { xdotool key "$1"; }

# Prints where the shot $1 shows the waiter.
player_in() {
    "$FRAME_CHECK" player "$1" || fail "the waiter is not where a frame shows it ($1)"
}

# Starts a game from the title screen. Space is held until the game has started: the game reads
# the keys only at its ticks, and a busy machine can hold a tick back for longer than a quick tap.
start_playing() {
    press space
    wait_caption 'Platterun:0'
    release space
}

# Waits up to $2 seconds (default 10) for the window to show a frame that frame_check $1 accepts,
# and leaves it in $WORK/frame.ppm.
wait_frame() {
    local bound=${2:-10} deadline
    deadline=$(( $(date +%s%N) + bound * 1000000000 ))
    until shot "$WORK/frame.ppm" && "$FRAME_CHECK" "$1" "$WORK/frame.ppm" >/dev/null 2>&1; do
        is_child "$GAME_PID" || fail "the game ended waiting for the $1 frame"
        [ "$(date +%s%N)" -lt "$deadline" ] || {
            "$FRAME_CHECK" "$1" "$WORK/frame.ppm"
            fail "the window never showed the $1 frame (waited $bound s)"
        }
        sleep 0.05
    done
}

# Waits up to 10 s for a frame in which the waiter stands where the awk condition $1 on x and y
# holds (the field shown $2 times its size, 1 unless given), and sets X and Y to where he is.
wait_waiter() {
    local scale=${2:-1} deadline where
    deadline=$(( $(date +%s%N) + 10000000000 ))
    while :; do
        shot "$WORK/walk.ppm"
        if [ "$scale" -eq 1 ]; then
            cp "$WORK/walk.ppm" "$WORK/field.ppm"
        else
            unscale "$WORK/walk.ppm" "$scale" "$WORK/field.ppm"
        fi
        where=$("$FRAME_CHECK" player "$WORK/field.ppm" 2>/dev/null) &&
            awk "{ x = \$1; y = \$2; exit !($1) }" <<<"$where" && break
        [ "$(date +%s%N)" -lt "$deadline" ] ||
            fail "the waiter never stood where $1 (last seen at ${where:-no place})"
        sleep 0.05
    done
    read -r X Y <<<"$where"
}

# Walks the waiter a few steps with the arrow $1 (Left, Right, Up or Down), pressed as the key $4
# (the arrow itself unless given): held until the game has read it at a tick, then let go. Once
# the game has played a tick without it, a frame (the field at $3 times its size, 1 unless
# given) must show the waiter exactly where the record's ticks put him, which the awk condition
# $2 on x and y must hold for. Sets X and Y there.
walk() {
    local held key=${4:-$1}
    case $1 in
    Left) held='.L' ;;
    Right) held='..R' ;;
    Up) held='...U' ;;
    Down) held='....D' ;;
    esac
    mark_record
    press "$key"
    wait_record "^[0-9]+ $held" "a tick with $key held"
    release "$key"
    mark_record
    wait_tick_without_arrows "after $key was let go"
    wait_waiter "x == $(walked_to LR) && y == $(walked_to UD)" "${3:-1}"
    awk "BEGIN { x = $X; y = $Y; exit !($2) }" || fail "$key took the waiter to $X $Y, not where $2"
}

# Where the record's ticks put the waiter on the axis $1 (LR or UD): from the start, 3 px a tick
# the way the arrows held point, and never past a wall.
walked_to() {
    awk -v axis="$1" '
        BEGIN { at = 224 }
        $1 ~ /^[0-9]+$/ {
            if (axis == "LR") {
                at += 3 * ((substr($2, 3, 1) != ".") - (substr($2, 2, 1) != "."))
            } else {
                at += 3 * ((substr($2, 5, 1) != ".") - (substr($2, 4, 1) != "."))
            }
            at = at < 0 ? 0 : at > 448 ? 448 : at
        }
        END { print at }' "$RECORD"
}

# Stands still until a plate hits the waiter, for at most $1 seconds (default 30; the early hit
# comes after 3 s); leaves the frame in $WORK/frame.ppm.
wait_game_over() {
    wait_frame game-over "${1:-30}"
}

# The game's record as it is written, tick by tick: "TICK KEYS [EVENT...]" for every tick with
# any input, KEYS as SLRUD with '.' for a key up. mark_record notes how far it goes; the waits
# look only at what the game wrote after that.
mark_record() {
    MARK=$(wc -l <"$RECORD")
}

# Waits up to $3 seconds (default 10) for a line after the mark that matches the extended
# regular expression $1; $2 says what it means.
wait_record() {
    local bound=${3:-10} deadline
    deadline=$(( $(date +%s%N) + bound * 1000000000 ))
    until tail -n +"$(( MARK + 1 ))" "$RECORD" | grep -Eq "$1"; do
        is_child "$GAME_PID" || fail "the game ended waiting for $2"
        [ "$(date +%s%N)" -lt "$deadline" ] ||
            fail "$2 never came (waited $bound s; the record since: $(tail -n +"$(( MARK + 1 ))" "$RECORD" | tail -n 3 | tr '\n' ';'))"
        sleep 0.05
    done
}

# The game has played a tick after the mark with none of the arrows held: Space, which does
# nothing during a game, is held until a tick reads it, and that tick shows the arrows up. Only
# while a game runs in a window that has the focus. $1 says why the case waits.
wait_tick_without_arrows() {
    press space
    wait_record '^[0-9]+ S\.\.\.\.' "a tick with only Space held, $1"
    release space
}

# The game has played a tick after the mark with none of the keys held, where no key can reach
# it (the focus is elsewhere): the two-second timer's tick shows it, so this takes up to 2 s.
# $1 says why the case waits.
wait_tick_without_keys() {
    wait_record '^[0-9]+ \.\.\.\.\. .*timer' "a tick without keys, $1"
}

# The game-over screen the window shows, its caption and its frame $1 whole, is the one that the
# replay tool draws from the game's own record, and that frame is the scene of the same game in
# play with the game-over texts over it. The record must hold a tick after the hit (one that
# read Space held on the game-over screen, or the count the game writes as it closes), and the
# caption is the one the window showed on the game-over screen, $2.
game_over_as_replayed() {
    cp "$RECORD" "$WORK/so-far.replay"
    "$REPLAY" "$WORK/so-far.replay" "$WORK/replayed.ppm" "$WORK/scene.ppm" >"$WORK/replayed.txt" ||
        fail "the record does not replay: $(cat "$WORK/so-far.replay")"
    "$FRAME_CHECK" game-over "$1" "$WORK/scene.ppm" >"$WORK/over.txt" ||
        fail "the game-over frame is not the texts over the game's scene: $(cat "$WORK/over.txt")"
    grep -Eqx 'hits [0-9]+' "$WORK/replayed.txt" ||
        fail "the record replays to no single hit: $(cat "$WORK/replayed.txt")"
    [ "$(head -n 1 "$WORK/replayed.txt")" = "$2" ] ||
        fail "the replay ends with the caption '$(head -n 1 "$WORK/replayed.txt")', the window showed '$2'"
    local differ
    differ=$(compare -metric AE "$1" "$WORK/replayed.ppm" null: 2>&1)
    [ "$differ" = "0" ] || fail "$differ pixels of the game-over frame differ from the replay's"
}

# Waits up to 10 s for the label beside the field to read the caption the window has at the time:
# in the picture that $1 (screen_shot or shot) takes, with the field (left top side: $2 $3 $4)
# painted black, what is not black must be that text as the game's face draws it. Leaves the
# picture in $WORK/label.ppm.
wait_label() {
    local take=$1 left=$2 top=$3 side=$4 text deadline
    deadline=$(( $(date +%s%N) + 10000000000 ))
    while :; do
        text=$(caption)
        "$take" "$WORK/label.ppm"
        convert "$WORK/label.ppm" -fill black \
            -draw "rectangle $left,$top $(( left + side - 1 )),$(( top + side - 1 ))" \
            -depth 8 "ppm:$WORK/margin.ppm" || fail "cannot paint the field over in $WORK/label.ppm"
        "$FRAME_CHECK" label "$WORK/margin.ppm" "$text" >"$WORK/label.txt" 2>&1 && return 0
        [ "$(date +%s%N)" -lt "$deadline" ] ||
            fail "the label never read '$text' (waited 10 s): $(cat "$WORK/label.txt")"
        sleep 0.05
    done
}

# How many ticks of the record had the key $1 (S, L, R, U or D) held.
ticks_held() {
    local column
    column=$(( $(expr index SLRUD "$1") ))
    awk -v c="$column" '$1 ~ /^[0-9]+$/ && substr($2, c, 1) != "." { n++ } END { print n + 0 }' "$RECORD"
}

# Another window to take the focus: a second game, left on its title screen. Sets OTHER.
start_other_window() {
    env --default-signal=INT "$PLATTERUN" 2>/dev/null &
    OTHER_PID=$!
    OTHER=$(window_of "$OTHER_PID") || exit 1
}
