#!/usr/bin/env bash
# Runs scripts/include-graph --check on copies of the tree: the copy as it stands passes, and
# each copy with one include the seams forbid fails, naming the file and what it may not include.
# Usage: check_include_graph.sh SOURCE_DIR
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A copy of the script and of src/ in $work/$1, with the line $3 added to the file $2 of src/
# (made when missing); $2 empty adds nothing.
copy_tree() {
    mkdir -p "$work/$1/scripts"
    cp "$source_dir/scripts/include-graph" "$work/$1/scripts/"
    cp -r "$source_dir/src" "$work/$1/src"
    if [ -n "$2" ]; then
        mkdir -p "$(dirname "$work/$1/src/$2")"
        echo "$3" >>"$work/$1/src/$2"
    fi
}

# The copy $1 with $3 added to $2 must make --check fail with a line matching the extended
# regular expression $4.
expect_refused() {
    local name=$1 code=0
    copy_tree "$name" "$2" "$3"
    bash "$work/$name/scripts/include-graph" --check >"$work/$name.out" 2>"$work/$name.err" || code=$?
    if [ "$code" -eq 0 ]; then
        echo "FAIL: $name: --check passed with '$3' in src/$2"
        failures=$(( failures + 1 ))
    elif ! grep -Eq "$4" "$work/$name.out" "$work/$name.err"; then
        echo "FAIL: $name: exit code $code, but no line says /$4/: $(cat "$work/$name.out" "$work/$name.err")"
        failures=$(( failures + 1 ))
    fi
}

code=0
copy_tree as_it_stands "" ""
bash "$work/as_it_stands/scripts/include-graph" --check >"$work/as_it_stands.out" 2>&1 || code=$?
if [ "$code" -ne 0 ]; then
    echo "FAIL: the tree as it stands does not pass --check: $(cat "$work/as_it_stands.out")"
    failures=$(( failures + 1 ))
fi

# name | file of src/ | line added | what the failure must say
while IFS='|' read -r name file line says; do
    expect_refused "$name" "$file" "$line" "$says"
done <<'CASES'
rules_draw|game/rules.cpp|#include "render/raster.hpp"|src/game/rules.cpp includes render/raster.hpp: game may not include render
render_above_itself|render/raster.hpp|#include "common/letterbox.hpp"|render may not include common
common_reaches_a_shell|common/letterbox.cpp|#include "app/environment.hpp"|common may not include app
shared_code_opens_windows|common/letterbox.cpp|#include <SDL.h>|common may not include SDL headers
xlib_outside_x11|app/present/presenter.cpp|#include <X11/Xlib.h>|app/present may not include X11 headers
syswm_outside_x11|app/main.cpp|#include <SDL_syswm.h>|app may not include X11 headers
page_reaches_the_desktop|web/page_game.cpp|#include "app/watch/input_log.hpp"|web may not include app/watch
folder_nobody_placed|extra/new.cpp|int Unplaced();|src/extra is not in the table
CASES

if [ "$failures" -ne 0 ]; then
    echo "$failures of the include-graph cases failed"
    exit 1
fi
