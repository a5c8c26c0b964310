#!/usr/bin/env bash
# debian/copyright, the machine-readable copyright the package installs, says what LICENSE says:
# the same holder and year, and the licence's permission paragraphs word for word.
# Usage: check_copyright.sh LICENSE DEBIAN-COPYRIGHT
set -u -o pipefail
license=$1
copyright=$2
status=0
holder=$(sed -n 's/^Copyright (c) //p' "$license")
grep -qx "Copyright: $holder" "$copyright" || { echo "debian/copyright does not name $holder"; status=1; }
# The stand-alone License paragraph (the second "License: Expat", after the Files one): its
# lines after the first, one space in, a lone dot for each blank line.
stated=$(awk '/^License: Expat$/ {n++; next} n == 2 && /^ / {print}' "$copyright" |
    sed 's/^ //; s/^\.$//')
granted=$(sed -n '/^Permission is hereby granted/,$p' "$license")
[ -n "$granted" ] && [ "$stated" = "$granted" ] ||
    { echo "debian/copyright's Expat text is not LICENSE's:"; diff <(echo "$granted") <(echo "$stated"); status=1; }
exit $status
