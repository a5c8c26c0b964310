#!/usr/bin/env bash
# Makes the Debian package the way scripts/package does, in a folder of its own, and checks that
# lintian has nothing at all to say about it, down to its pedantic and informational tags, and
# that the game is where Debian puts games.
# Usage: check_package.sh SOURCE-FOLDER PACKAGE-BUILD-FOLDER
set -u -o pipefail
source_dir=$1
build=$2
log="$build.log"
mkdir -p "$(dirname "$build")"
# The package build compiles the game once more; it shares the machine with the other tests.
deb=$(CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}" \
    "$source_dir/scripts/build-deb" "$build" 2>"$log" | tail -n 1) ||
    { cat "$log"; echo "the package build failed"; exit 1; }

status=0
# Tags go to stdout; stderr only says that lintian runs as root, where it does.
tags=$(lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb") ||
    { echo "lintian failed on $deb"; status=1; }
[ -z "$tags" ] || { echo "$tags"; status=1; }

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
grep -qx './usr/games/platterun' <<<"$contents" || { echo "no /usr/games/platterun"; status=1; }
! grep -q '^\./usr/bin/' <<<"$contents" || { echo "files in /usr/bin"; status=1; }
exit $status
