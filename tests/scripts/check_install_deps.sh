#!/usr/bin/env bash
# Runs scripts/install-deps against a made-up machine: stand-ins for id, sudo, dpkg-query,
# apt-get and apt-cache that record what they are asked, and a PATH holding nothing else but a
# few plain tools. Nothing is installed and nothing real is asked.
# Usage: check_install_deps.sh SCRIPT
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tools="$work/tools"
mkdir -p "$tools"
for tool in bash grep awk wc cat mkdir dirname env; do
    ln -s "$(command -v "$tool")" "$tools/$tool"
done
fakes="$work/fakes"
mkdir -p "$fakes"
cat >"$fakes/id" <<'FAKE'
#!/usr/bin/env bash
echo "$FAKE_UID"
FAKE
cat >"$fakes/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
name=${!#}
for missing in $FAKE_MISSING; do
    [ "$missing" = "$name" ] && exit 1
done
echo -n 'install ok installed'
FAKE
cat >"$fakes/sudo" <<'FAKE'
#!/usr/bin/env bash
echo "sudo $*" >>"$CALLS"
# Like sudo's env_reset, which drops DEBIAN_FRONTEND among others.
exec env -u DEBIAN_FRONTEND "$@"
FAKE
# Two packages to install with one they need: 3 MB of archives, 5 MB unpacked.
cat >"$fakes/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $* [DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}]" >>"$CALLS"
case " $* " in
*" -s "*) printf 'Inst %s (1.0 Debian:12 [amd64])\n' cmake cmake-data mandoc ;;
*" --print-uris "*) printf "'http://deb/%s.deb' %s.deb 1000000 MD5Sum:0\n" a a b b c c ;;
*" install "*) echo "Unpacking noise"; [ "${FAKE_APT_FAILS:-0}" = 0 ] ;;
*) echo "Reading noise" ;;
esac
FAKE
cat >"$fakes/apt-cache" <<'FAKE'
#!/usr/bin/env bash
printf 'Package: %s\nInstalled-Size: 1628\n\n' "${@:3}"
FAKE
chmod +x "$fakes"/*

status=0
# run NAME EXPECTED-EXIT UID HAS-SUDO MISSING APT-FAILS ARGS...: runs the script, leaves its
# output in $work/NAME.out and .err and the calls it made in $work/NAME.calls.
run() {
    local name=$1 expected=$2 uid=$3 has_sudo=$4 missing=$5 fails=$6
    shift 6
    local path="$fakes:$tools"
    if [ "$has_sudo" = no ]; then
        mkdir -p "$work/$name.bin"
        for fake in "$fakes"/*; do
            [ "${fake##*/}" = sudo ] || ln -sf "$fake" "$work/$name.bin/"
        done
        path="$work/$name.bin:$tools"
    fi
    local code=0
    env -i PATH="$path" HOME="$work" CALLS="$work/$name.calls" FAKE_UID="$uid" \
        FAKE_MISSING="$missing" FAKE_APT_FAILS="$fails" PLATTERUN_APT_LOG="$work/$name.log" \
        "$tools/bash" "${caller:-$script}" "$@" >"$work/$name.out" 2>"$work/$name.err" || code=$?
    touch "$work/$name.calls"
    if [ "$code" -ne "$expected" ]; then
        echo "$name: exit $code, not $expected"
        sed "s/^/$name: /" "$work/$name.out" "$work/$name.err"
        status=1
    fi
}
expect() { # NAME FILE TEXT: the file holds the text
    grep -qF -- "$3" "$work/$1.$2" || { echo "$1: no '$3' in its $2:"; cat "$work/$1.$2"; status=1; }
}
refuse() { # NAME FILE TEXT: the file does not hold the text
    ! grep -qF -- "$3" "$work/$1.$2" || { echo "$1: '$3' in its $2:"; cat "$work/$1.$2"; status=1; }
}
# Neither root nor sudo: the exact command for root, and nothing run.
run no_sudo 1 1000 no "cmake file" 0 package
expect no_sudo out "These Debian packages are missing: cmake"
expect no_sudo out "    apt-get update && apt-get install -y --no-install-recommends cmake file"
refuse no_sudo err "command not found"
[ ! -s "$work/no_sudo.calls" ] || { echo "no_sudo: ran $(cat "$work/no_sudo.calls")"; status=1; }
expect no_sudo out "then run $script again."

# Called by another script, it names the command the user ran, with its options as given, and
# the caller stops there.
scripts=$(dirname "$script")
for by in play package check; do
    caller="$scripts/$by" run "no_sudo_$by" 1 1000 no "cmake" 0 --scale=2 "two words"
    expect "no_sudo_$by" out "then run $scripts/$by --scale=2 two\\ words again."
    refuse "no_sudo_$by" out "install-deps again"
    [ ! -s "$work/no_sudo_$by.calls" ] ||
        { echo "no_sudo_$by: ran $(cat "$work/no_sudo_$by.calls")"; status=1; }
done

# With sudo: apt's setting passes through env after sudo; the size is said first; apt's own
# output stays in the log.
run with_sudo 0 1000 yes "cmake file" 0 package
expect with_sudo calls "sudo env DEBIAN_FRONTEND=noninteractive apt-get update"
expect with_sudo calls \
    "apt-get install -y --no-install-recommends cmake file [DEBIAN_FRONTEND=noninteractive]"
expect with_sudo out "Installing 2 missing packages: cmake file"
expect with_sudo out "that is 3 packages, about 3 MB to download and 5 MB on disk"
refuse with_sudo out "noise"
expect with_sudo log "Unpacking noise"

# As root: no sudo at all, and a failing apt shows what it said.
run root_fails 1 0 yes "cmake" 1 package
refuse root_fails calls "sudo"
expect root_fails err "apt-get install failed"
expect root_fails err "Unpacking noise"

# Nothing missing: silent, asks apt nothing.
run complete 0 1000 no "" 0 play
[ ! -s "$work/complete.out" ] && [ ! -s "$work/complete.calls" ] ||
    { echo "complete: $(cat "$work/complete.out" "$work/complete.calls")"; status=1; }

# Only what the mode needs counts as missing.
run play_only 0 0 no "lintian" 0 play
[ ! -s "$work/play_only.out" ] || { echo "play_only: $(cat "$work/play_only.out")"; status=1; }

# The page needs no window library, but its browser, and the desktop's text face for its texts.
run web_only 0 0 no "libsdl2-dev libx11-dev" 0 web
[ ! -s "$work/web_only.out" ] || { echo "web_only: $(cat "$work/web_only.out")"; status=1; }
run web_browser 0 0 no "chromium libfreetype-dev" 0 web
expect web_browser out "Installing 2 missing packages: libfreetype-dev chromium"
# The tests, the default, include the page's.
run test_web 0 0 no "emscripten" 0
expect test_web out "Installing 1 missing packages: emscripten"

run unknown_mode 2 0 yes "" 0 everything
expect unknown_mode err "Usage: scripts/install-deps"
exit $status
