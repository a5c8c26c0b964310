#!/usr/bin/env bash
# Runs the installed package's test (debian/tests/control's command) on the package that
# data.PackageLintsClean made, unpacked into a folder of its own rather than installed: its
# usr/games goes first on PATH.
# Usage: check_package_plays.sh SOURCE-FOLDER PACKAGE-BUILD-FOLDER
set -u -o pipefail
source_dir=$1
build=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
deb=$(ls "$build"/platterun_*.deb) || { echo "no package in $build"; exit 1; }
dpkg-deb -x "$deb" "$root" || { echo "cannot unpack $deb"; exit 1; }
command=$(sed -n 's/^Test-Command: //p' "$source_dir/debian/tests/control")
[ -n "$command" ] || { echo "no Test-Command in debian/tests/control"; exit 1; }
cd "$source_dir" && PATH="$root/usr/games:$PATH" eval "$command"
