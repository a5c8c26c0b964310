#!/usr/bin/env bash
# Fails if the players' program (built as scripts/package builds it: no tests, no recording, no
# measurement) carries code that only tests, tools and measurement builds use: the replay
# parser, writer and player, the input record, the fixed seed, the loop's statistics and the
# measurements' levers (a crowded start, playing on).
# Usage: check_players_program.sh PROGRAM
set -u -o pipefail
program=$1
symbols=$(nm -C "$program") || { echo "nm cannot read $program"; exit 1; }
# A program without its symbol table would pass whatever it carries.
grep -q 'platterun::Advance(' <<<"$symbols" ||
    { echo "$program has no symbols of the game: not a program to judge"; exit 1; }
replay='platterun::(ParseReplay|FormatReplay|Play|Digest|AppendSeed|AppendTick|AppendTickCount|AppendSummary)(\[abi:cxx11\])?\('
measure='platterun::(ReadMeasureSettings\(|TLoopStats|TLevers)|TBuildWatch'
tools="$replay|platterun::TInputLog|platterun::ParseSeed\\(|$measure"
found=$(grep -E "$tools" <<<"$symbols" | sed 's/^[0-9a-f]* //' | sort -u)
if [ -n "$found" ]; then
    echo "the players' program $program carries test and tool code:"
    echo "$found"
    exit 1
fi
