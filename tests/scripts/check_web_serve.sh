#!/usr/bin/env bash
# Runs scripts/web in a made-up tree, whose install-deps and cmake are stand-ins that do nothing
# and whose page is one known file: on a port another program holds it says so in one line and
# exits non-zero, without an address; on a free one it prints the address once the page is
# served there, and Ctrl+C ends it with 0. Every wait is a bounded poll.
# Usage: check_web_serve.sh SCRIPT
set -u
script=$1
work=$(mktemp -d)
holder=""
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    [ -n "$holder" ] && kill "$holder" 2>/dev/null && wait "$holder" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs "$@" every 50 ms until it succeeds, for at most 30 s, then fails saying that $1 never came.
poll() {
    local what=$1 deadline=$(( $(date +%s) + 30 ))
    shift
    until "$@"; do
        [ "$(date +%s)" -lt "$deadline" ] || fail "$what never came (waited 30 s)"
        sleep 0.05
    done
}

tree="$work/tree"
mkdir -p "$tree/scripts" "$tree/build/web/page" "$work/bin"
cp "$script" "$tree/scripts/web"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/install-deps"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
chmod +x "$tree/scripts/install-deps" "$work/bin/cmake"
echo "the page of this test" >"$tree/build/web/page/index.html"
export PATH="$work/bin:$PATH"

# A port held by another program for the whole first round.
python3 -c '
import socket, sys, time
held = socket.socket()
held.bind(("127.0.0.1", 0))
held.listen()
print(held.getsockname()[1], flush=True)
time.sleep(600)
' >"$work/held" &
holder=$!
poll "the held port" test -s "$work/held"
port=$(cat "$work/held")
status=0
"$tree/scripts/web" "$port" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -ne 0 ] || fail "scripts/web exited with 0 on the held port $port"
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "127.0.0.1:$port" "$work/err" ||
    fail "not one line naming the port on the held port: $(cat "$work/err")"
! grep -q 'http://' "$work/out" || fail "an address printed for a port it could not serve on"
kill "$holder" && wait "$holder" 2>/dev/null
holder=""

# The same port, free again. A shell starts background jobs with SIGINT ignored; the server gets
# it back as a terminal would.
env --default-signal=INT "$tree/scripts/web" "$port" >"$work/out" 2>"$work/err" &
server=$!
poll "the address" grep -q "http://127.0.0.1:$port/" "$work/out"
page=$(python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1]).read().decode(), end="")' \
    "http://127.0.0.1:$port/index.html") || fail "no page at the address printed"
[ "$page" = "the page of this test" ] || fail "the address serves '$page'"
kill -INT "$server"
status=0
wait "$server" || status=$?
server=""
[ "$status" -eq 0 ] || fail "Ctrl+C ended the server with $status: $(cat "$work/err")"
echo "passed"
