#!/usr/bin/env bash
# The end-to-end tests' own helpers, where a fault would reach beyond the test that has it.
# Usage: lib_cases.sh CASE
source "$(dirname "$0")/lib.sh"

# The id of a process that has ended comes back to another one (pid_max is 32768 on a small
# system, and a machine building and testing goes through that in minutes). A test that ends
# stops the processes it started, and no other process that has an id it once held: another
# test's game or X server may have it by then.
case_stale_ids() {
    local foreign own
    # A process of another parent, as whoever got an ended game's id back would be.
    foreign=$( (sleep 600 >/dev/null 2>&1 & echo $!) )
    bash -c 'source "$1"; GAME_PID=$2 OTHER_PID=$2 WM_PID=$2 XVFB_PID=$2' _ \
        "$(dirname "$0")/lib.sh" "$foreign"
    running "$foreign" ||
        fail "a test's clean-up killed process $foreign, which was not its own"
    kill "$foreign"
    # The test's own process is stopped.
    bash -c 'source "$1"; sleep 600 >/dev/null 2>&1 & GAME_PID=$!; echo "$GAME_PID" >"$2"' _ \
        "$(dirname "$0")/lib.sh" "$WORK/own"
    own=$(cat "$WORK/own")
    ! running "$own" || { kill "$own"; fail "a test's clean-up left its game running"; }
}

# A test's clean-up ends even when its window manager ignores TERM, and takes the manager along.
case_stubborn_wm() {
    local status=0 wm
    cat >"$WORK/stubborn" <<'SCRIPT'
trap '' TERM
echo $$ >"$1"
while :; do sleep 1; done
SCRIPT
    timeout 30 bash -c 'source "$1"; bash "$2" "$3" & WM_PID=$!; poll 10 "the manager" test -s "$3"' \
        _ "$(dirname "$0")/lib.sh" "$WORK/stubborn" "$WORK/wm" || status=$?
    wm=$(cat "$WORK/wm")
    if running "$wm"; then
        kill -KILL "$wm"
        fail "a test's clean-up left a window manager that ignores TERM running (status $status)"
    fi
    [ "$status" -eq 0 ] || fail "a test's clean-up with a window manager that ignores TERM: status $status"
}

# Whether the process $1 runs: a killed process whose parent has gone stays a zombie until the
# system reaps it, and kill -0 still finds it.
running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}

"case_$1"
