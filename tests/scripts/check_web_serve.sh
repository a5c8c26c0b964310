#!/usr/bin/env bash
# Runs scripts/web in a made-up tree, whose install-deps and cmake are stand-ins that only note
# that they ran, and whose page is one known file: on a port another program holds it says so in
# one line and exits non-zero, without an address; on a free one it prints the address once the
# page is served there, serves each kind of the page's files with its type, answers a path no
# file can have with 400 and no traceback, and Ctrl+C
# ends it with 0. With "refuse PORT", a port that is none is one line and exit 2 before anything
# is installed or built. Every wait is a bounded poll.
# Usage: check_web_serve.sh SCRIPT [refuse PORT]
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
printf '#!/bin/sh\ntouch "%s/ran"\n' "$work" >"$tree/scripts/install-deps"
printf '#!/bin/sh\ntouch "%s/ran"\n' "$work" >"$work/bin/cmake"
chmod +x "$tree/scripts/install-deps" "$work/bin/cmake"
echo "the page of this test" >"$tree/build/web/page/index.html"
types=(index.html:text/html shell.js:text/javascript page.css:text/css
    platterun.wasm:application/wasm manifest.webmanifest:application/manifest+json
    icon-192.png:image/png favicon.ico:image/vnd.microsoft.icon)
for pair in "${types[@]:1}"; do
    : >"$tree/build/web/page/${pair%%:*}"
done
export PATH="$work/bin:$PATH"

if [ "${2:-}" = refuse ]; then
    port=$3
    status=0
    # A port that slipped through would serve, in the made-up tree, until the bound ends it.
    timeout 20 "$tree/scripts/web" "$port" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "the port '$port': exit code $status, not 2: $(cat "$work/err")"
    [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF "not '$port'" "$work/err" ||
        fail "the port '$port': not one line naming it: $(cat "$work/err")"
    [ -s "$work/out" ] && fail "the port '$port': printed $(cat "$work/out")"
    [ -e "$work/ran" ] && fail "the port '$port': installed or built before it was refused"
    echo "passed"
    exit 0
fi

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
# Each kind of the page's files with its type, the manifest's too.
for pair in "${types[@]}"; do
    type=$(python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1]).headers.get_content_type())' \
        "http://127.0.0.1:$port/${pair%%:*}") || fail "no ${pair%%:*}"
    [ "$type" = "${pair#*:}" ] || fail "${pair%%:*} served as $type, not ${pair#*:}"
done
answer=$(python3 -c '
import sys, urllib.error, urllib.request
try:
    urllib.request.urlopen(sys.argv[1])
    print("no error")
except urllib.error.HTTPError as error:
    print(error.code)' "http://127.0.0.1:$port/%00") || fail "no answer for /%00"
[ "$answer" = 400 ] || fail "/%00 answered with $answer, not 400"
page=$(python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1]).read().decode(), end="")' \
    "http://127.0.0.1:$port/index.html") || fail "no page after /%00"
[ "$page" = "the page of this test" ] || fail "after /%00 the address serves '$page'"
grep -q Traceback "$work/err" && fail "the server printed a traceback: $(cat "$work/err")"
kill -INT "$server"
status=0
wait "$server" || status=$?
server=""
[ "$status" -eq 0 ] || fail "Ctrl+C ended the server with $status: $(cat "$work/err")"
echo "passed"
