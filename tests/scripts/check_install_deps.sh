#!/usr/bin/env bash
# Runs scripts/install-deps against a made-up machine: stand-ins for id, sudo, runuser,
# dpkg-query, apt-get, apt-cache and npm that record what they are asked, and a PATH holding
# nothing else but a few plain tools. Nothing is installed and nothing real is asked. The scripts
# run in a made-up tree, a copy of what they read of the real one, where their cmake and the game
# are stand-ins too: scripts/play, run by sudo and then by the same user, leaves nothing in the
# tree that the user did not write.
# Usage: check_install_deps.sh SCRIPT
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
real_scripts=$(dirname "$1")
tree="$work/tree"
scripts="$tree/scripts"
mkdir -p "$scripts" "$tree/debian" "$tree/tests/web"
for name in install-deps play package check; do
    cp -p "$real_scripts/$name" "$scripts/"
done
cp "$real_scripts/../debian/control" "$tree/debian/"
cp "$real_scripts/../tests/web/package-lock.json" "$tree/tests/web/"
script="$scripts/install-deps"

tools="$work/tools"
mkdir -p "$tools"
for tool in bash grep awk wc cat cmp cp mkdir touch dirname env; do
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
    [ "$missing" = "$name" ] && ! grep -qx "$name" "$CALLS.installed" 2>/dev/null && exit 1
done
echo -n 'install ok installed'
FAKE
# runuser as root does: the command runs as the user named (uid 1000 here), HOME and the rest of
# the environment as they were, SUDO_USER too.
cat >"$fakes/runuser" <<'FAKE'
#!/usr/bin/env bash
echo "runuser $* [uid=$FAKE_UID]" >>"$CALLS"
[ "$FAKE_UID" = 0 ] || { echo "runuser: may not be used by non-root users" >&2; exit 1; }
[ "$1" = -u ] && [ "$3" = -- ] || { echo "runuser: not run as install-deps runs it" >&2; exit 1; }
FAKE_UID=1000 exec "${@:4}"
FAKE
cat >"$fakes/sudo" <<'FAKE'
#!/usr/bin/env bash
echo "sudo $*" >>"$CALLS"
# Like sudo's env_reset, which drops DEBIAN_FRONTEND among others.
exec env -u DEBIAN_FRONTEND "$@"
FAKE
# Two packages to install with one they need: 3 MB of archives, 5 MB unpacked, from the main
# suite and one from the security one too. Asked for its status lines on stdout, it gives them
# as apt does, among its other words.
cat >"$fakes/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $* [DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}] [uid=$FAKE_UID]" >>"$CALLS"
case " $* " in
*" -s "*)
    echo "NOTE: This is only a simulation!"
    echo "Inst cmake (3.25.1-1 Debian:12.8/stable [amd64])"
    echo "Inst cmake-data (3.25.1-1 Debian:12.8/stable [all]) []"
    echo "Inst mandoc (1.14.6-1 Debian:12.8/stable, Debian-Security:12/stable-security [amd64])"
    echo "Conf cmake (3.25.1-1 Debian:12.8/stable [amd64])"
    ;;
*" --print-uris "*)
    # Archives already in apt's cache are not listed.
    [ -n "${FAKE_CACHED:-}" ] || printf "'http://deb/%s.deb' %s.deb 1000000 MD5Sum:0\n" a a b b c c
    ;;
*" install "*)
    if [[ " $* " == *" APT::Status-Fd=1 "* ]]; then
        for at in 0 35.2 66.7 100; do echo "dlstatus:1:$at:Retrieving file 1 of 3"; done
        echo "Unpacking noise"
        for at in 0 5 48.1 99.9; do echo "pmstatus:cmake:$at:Unpacking cmake"; done
    else
        echo "Unpacking noise"
    fi
    [ "${FAKE_APT_FAILS:-0}" = 0 ] || exit 1
    for word in "$@"; do
        [[ $word == -* || $word == install || $word == APT::* ]] || echo "$word" >>"$CALLS.installed"
    done
    ;;
*) echo "Reading noise" ;;
esac
FAKE
# npm ci, as the page tests' driver is installed: into node_modules.
cat >"$fakes/npm" <<'FAKE'
#!/usr/bin/env bash
echo "npm $* [uid=$FAKE_UID]" >>"$CALLS"
mkdir -p node_modules/puppeteer-core
echo '{}' >node_modules/puppeteer-core/package.json
FAKE
cat >"$fakes/apt-cache" <<'FAKE'
#!/usr/bin/env bash
size=1628
[ -z "${FAKE_CACHED:-}" ] || size=100
for name in "${@:3}"; do printf 'Package: %s\nInstalled-Size: %s\n\n' "$name" "$size"; done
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
        ${sudo_user:+SUDO_USER="$sudo_user"} ${cached:+FAKE_CACHED=1} \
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
run no_sudo 1 1000 no "cmake debhelper" 0 package
expect no_sudo out "These Debian packages are missing: cmake debhelper"
expect no_sudo out "    apt-get update && apt-get install -y --no-install-recommends cmake debhelper"
refuse no_sudo err "command not found"
[ ! -s "$work/no_sudo.calls" ] || { echo "no_sudo: ran $(cat "$work/no_sudo.calls")"; status=1; }
expect no_sudo out "then run $script again."

# Called by another script, it names the command the user ran, with its options as given, and
# the caller stops there.
for by in play package check; do
    caller="$scripts/$by" run "no_sudo_$by" 1 1000 no "cmake" 0 --scale=2 "two words"
    expect "no_sudo_$by" out "then run $scripts/$by --scale=2 two\\ words again."
    refuse "no_sudo_$by" out "install-deps again"
    [ ! -s "$work/no_sudo_$by.calls" ] ||
        { echo "no_sudo_$by: ran $(cat "$work/no_sudo_$by.calls")"; status=1; }
done

# With sudo: apt's setting passes through env after sudo; the size and the machine's sources
# that apt takes them from are said first; apt's own output stays in the log, and a line at each
# tenth of the way says how far it has come.
run with_sudo 0 1000 yes "cmake debhelper" 0 package
expect with_sudo calls "sudo env DEBIAN_FRONTEND=noninteractive apt-get update"
expect with_sudo calls \
    "apt-get install -y --no-install-recommends cmake debhelper -o APT::Status-Fd=1 [DEBIAN_FRONTEND=noninteractive]"
expect with_sudo out "Installing 2 missing packages: cmake debhelper"
expect with_sudo out "that is 3 packages from Debian:12.8/stable, Debian-Security:12/stable-security, about 3 MB to download and about 5 MB on disk"
refuse with_sudo out "noise"
expect with_sudo log "Unpacking noise"
expect with_sudo log "pmstatus:cmake:48.1:Unpacking cmake"
refuse with_sudo out "status:"
# Each tenth that apt passes has its line, in order; a slow apt may add more between them.
progress=$(grep '^  ' "$work/with_sudo.out" | tr '\n' '|')
fetch='\(Retrieving file 1 of 3\)' unpack='\(Unpacking cmake\)'
tenths="  Downloading: 0% $fetch\|.*  Downloading: 35% $fetch\|.*  Downloading: 66% $fetch\|"
tenths+=".*  Downloading: 100% $fetch\|.*  Installing: 0% $unpack\|.*  Installing: 48% $unpack\|"
tenths+=".*  Installing: 99% $unpack\|"
grep -Eqx "$tenths" <<<"$progress" ||
    { echo "with_sudo: progress lines:"; grep '^  ' "$work/with_sudo.out"; status=1; }

# Small and already downloaded: no "about 0 MB".
cached=1 run cached 0 0 no "cmake" 0 play
expect cached out "that is 3 packages from Debian:12.8/stable, Debian-Security:12/stable-security, under 1 MB to download and under 1 MB on disk"

# Root by sudo: apt runs as root, without sudo again, and the log and its folder are the user's
# who ran sudo.
sudo_user=alice run by_sudo 0 0 yes "cmake" 0 play
refuse by_sudo calls "sudo "
expect by_sudo calls "runuser -u alice -- mkdir -p $work [uid=0]"
expect by_sudo calls "runuser -u alice -- touch $work/by_sudo.log [uid=0]"
expect by_sudo calls "apt-get install -y --no-install-recommends cmake -o APT::Status-Fd=1 [DEBIAN_FRONTEND=noninteractive] [uid=0]"
# Root by sudo -i or su: its own.
sudo_user=root run root_by_sudo 0 0 yes "cmake" 0 play
refuse root_by_sudo calls "runuser"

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
# The page tests' driver: npm ci once for a lockfile, by the user who ran sudo when run by sudo,
# and not again while the lockfile stays as it is.
sudo_user=alice run npm_by_sudo 0 0 yes "" 0 web
expect npm_by_sudo out "Installing the page tests' driver from the npm registry"
expect npm_by_sudo calls "runuser -u alice -- npm ci --ignore-scripts"
expect npm_by_sudo calls "npm ci --ignore-scripts --no-audit --no-fund --loglevel=error [uid=1000]"
cmp -s "$tree/tests/web/package-lock.json" "$tree/tests/web/node_modules/.platterun-lock" ||
    { echo "npm_by_sudo: no copy of the lockfile beside the driver"; status=1; }
run npm_again 0 1000 yes "" 0 test
[ ! -s "$work/npm_again.out" ] && [ ! -s "$work/npm_again.calls" ] ||
    { echo "npm_again: $(cat "$work/npm_again.out" "$work/npm_again.calls")"; status=1; }
# A driver folder emptied by hand, its copy of the lockfile left: installed again.
rm -r "$tree/tests/web/node_modules/puppeteer-core"
run npm_gone 0 1000 yes "" 0 web
expect npm_gone calls "npm ci --ignore-scripts"

run web_only 0 0 no "libsdl2-dev libx11-dev" 0 web
[ ! -s "$work/web_only.out" ] || { echo "web_only: $(cat "$work/web_only.out")"; status=1; }
run web_browser 0 0 no "chromium libfreetype-dev" 0 web
expect web_browser out "Installing 2 missing packages: libfreetype-dev chromium"
# The tests, the default, include the page's.
run test_web 0 0 no "emscripten" 0
expect test_web out "Installing 1 missing package: emscripten"

# The game's build needs what the source package's Build-Depends name, and the compiler; only the
# package's build needs debhelper and build-essential.
run build_depends 0 0 no "libxcb-shm0-dev g++ debhelper build-essential" 0 play
expect build_depends out "Installing 2 missing packages: g++ libxcb-shm0-dev"
run package_depends 0 0 no "libxcb-shm0-dev debhelper build-essential" 0 package
expect package_depends out \
    "Installing 3 missing packages: libxcb-shm0-dev debhelper build-essential"

run unknown_mode 2 0 yes "" 0 everything
expect unknown_mode err "Usage: scripts/install-deps"

# scripts/play by sudo, then by the user who ran sudo, in a tree of its own: the packages are
# installed as root, and the log, the build and the game are the user's both times.
for writer in mkdir touch; do
    cat >"$fakes/$writer" <<FAKE
#!/usr/bin/env bash
echo "$writer \$* [uid=\$FAKE_UID]" >>"\$CALLS"
exec "$tools/$writer" "\$@"
FAKE
done
cat >"$fakes/cmake" <<FAKE
#!/usr/bin/env bash
echo "cmake \$* [uid=\$FAKE_UID]" >>"\$CALLS"
if [ "\$1" = --build ]; then
    "$tools/mkdir" -p build/play/src/app
    printf '#!/usr/bin/env bash\necho "the game \$* [uid=\$FAKE_UID]" >>"\$CALLS"\n' \
        >build/play/src/app/platterun
    "$(command -v chmod)" +x build/play/src/app/platterun
fi
FAKE
chmod +x "$fakes"/*
play() { # NAME UID MISSING [SUDO_USER]
    local code=0
    env -i PATH="$fakes:$tools" HOME="$work" CALLS="$work/$1.calls" FAKE_UID="$2" \
        FAKE_MISSING="$3" ${4:+SUDO_USER="$4"} "$tools/bash" "$tree/scripts/play" --scale=2 \
        >"$work/$1.out" 2>"$work/$1.err" || code=$?
    touch "$work/$1.calls"
    [ "$code" -eq 0 ] || { echo "$1: exit $code"; cat "$work/$1.out" "$work/$1.err"; status=1; }
}
play sudo_play 0 "cmake" alice
expect sudo_play calls "apt-get install -y --no-install-recommends cmake -o APT::Status-Fd=1 [DEBIAN_FRONTEND=noninteractive] [uid=0]"
expect sudo_play calls "mkdir -p $tree/build [uid=1000]"
expect sudo_play calls "cmake --build build/play --target platterun [uid=1000]"
expect sudo_play calls "the game --scale=2 [uid=1000]"
play user_play 1000 ""
expect user_play calls "cmake --build build/play --target platterun [uid=1000]"
expect user_play calls "the game --scale=2 [uid=1000]"
for name in sudo_play user_play; do
    root_writes=$(grep -E '^(mkdir|touch|cmake|the game) .*\[uid=0\]$' "$work/$name.calls")
    [ -z "$root_writes" ] || { echo "$name: root wrote into the tree: $root_writes"; status=1; }
done
refuse user_play calls "apt-get"
refuse user_play calls "sudo"
exit $status
