#!/usr/bin/env bash
# Makes the source and binary packages the way scripts/package does, in a folder of its own, and
# checks that lintian has nothing at all to say about them, down to its pedantic and
# informational tags, and that the game is where Debian puts games. Leaves the program as it was
# built, before stripping, in PACKAGE-BUILD-FOLDER/platterun for the tests that read its symbols.
# Usage: check_package.sh SOURCE-FOLDER PACKAGE-BUILD-FOLDER
set -u -o pipefail
source_dir=$1
build=$2
log="$build.log"
mkdir -p "$(dirname "$build")"
# The package build compiles the game once more; it shares the machine with the other tests.
changes=$(CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}" \
    "$source_dir/scripts/package" "$build" 2>"$log" | tail -n 1) ||
    { cat "$log"; echo "the package build failed"; exit 1; }
deb=${changes%.changes}.deb
cp "$build"/platterun-*/obj-*/src/app/platterun "$build/platterun" ||
    { echo "no program in the package's build folder"; exit 1; }

status=0
# lintian leaves files of its own in the temporary folder: here, one this test removes.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The .changes names the source package and both binary ones (the game and its debug symbols).
# Tags go to stdout; stderr only says that lintian runs as root, where it does.
tags=$(TMPDIR=$scratch lintian --pedantic --display-info \
    --fail-on error,warning,info,pedantic "$changes") ||
    { echo "lintian failed on $changes"; status=1; }
[ -z "$tags" ] || { echo "$tags"; status=1; }
for part in "platterun_[^ ]*\.dsc" "${deb##*/}"; do
    grep -q " $part\$" "$changes" || { echo "$changes names no $part"; status=1; }
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
# The package holds what the build installs, and beside it only what lintian is told.
installed=$(DESTDIR="$scratch/installed" cmake --install "$build"/platterun-*/obj-* >/dev/null &&
    cd "$scratch/installed" && find . ! -type d | sort) || { echo "the build does not install"; status=1; }
packaged=$(grep -v '/$' <<<"$contents" | grep -vx './usr/share/lintian/overrides/platterun' | sort)
[ "$packaged" = "$installed" ] ||
    { echo "the package and the install differ:"; diff <(echo "$installed") <(echo "$packaged"); status=1; }
grep -qx './usr/games/platterun' <<<"$contents" || { echo "no /usr/games/platterun"; status=1; }
! grep -q '^\./usr/bin/' <<<"$contents" || { echo "files in /usr/bin"; status=1; }
exit $status
