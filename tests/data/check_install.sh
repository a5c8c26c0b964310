#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that every file is where a desktop expects it,
# that nothing else is installed, and that the README's way to uninstall removes every file.
# Usage: check_install.sh BUILD-FOLDER APP-ID PROGRAM-FOLDER ICON-SIZE...
# (the program folder is bin here, games in the package)
set -u
[ $# -ge 4 ] || { echo "usage: check_install.sh BUILD-FOLDER APP-ID PROGRAM-FOLDER ICON-SIZE..."; exit 2; }
build=$1
id=$2
bindir=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "install failed"; exit 1; }

status=0
expected=()
expect() {
    expected+=("$1")
    [ -f "$prefix/$1" ] || { echo "missing: $1"; status=1; }
}
expect "$bindir/platterun"
expect "share/applications/$id.desktop"
expect "share/metainfo/$id.metainfo.xml"
expect share/man/man6/platterun.6.gz
expect share/doc/platterun/copyright
expect share/doc/platterun/changelog.gz
[ ! -e "$prefix/share/doc/platterun/LICENSE" ] || { echo "a second licence file"; status=1; }
gzip -t "$prefix/share/man/man6/platterun.6.gz" "$prefix/share/doc/platterun/changelog.gz" ||
    { echo "not gzip"; status=1; }
expect "share/icons/hicolor/scalable/apps/$id.svg"
for size in "${@:4}"; do
    png="share/icons/hicolor/${size}x${size}/apps/$id.png"
    expect "$png"
    [ -f "$prefix/$png" ] && [ "$(identify -format '%wx%h' "$prefix/$png")" = "${size}x${size}" ] ||
        { echo "wrong size: $png"; status=1; }
done
[ -x "$prefix/$bindir/platterun" ] && "$prefix/$bindir/platterun" --version >/dev/null ||
    { echo "the installed game does not run"; status=1; }

# The desktop entry names the window class the game sets, and the icon that is installed.
entry="$prefix/share/applications/$id.desktop"
grep -qx "StartupWMClass=$id" "$entry" || { echo "StartupWMClass is not $id"; status=1; }
grep -qx "Icon=$id" "$entry" || { echo "Icon is not $id"; status=1; }

others=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | grep -vxF -f <(printf '%s\n' "${expected[@]}"))
[ -z "$others" ] || { echo "installed besides the game's files:"; echo "$others"; status=1; }

# The README's uninstall: the files cmake --install wrote, as its manifest lists them.
(cd "$build" && xargs rm <install_manifest.txt) || { echo "the uninstall failed"; status=1; }
left=$(find "$prefix" ! -type d)
[ -z "$left" ] || { echo "left after the uninstall:"; echo "$left"; status=1; }
exit $status
