#!/usr/bin/env bash
# The newest entry of the changelog and of the metainfo's releases name this version and day.
# Usage: check_release.sh CHANGELOG METAINFO VERSION DATE
set -u
changelog=$1
metainfo=$2
version=$3
date=$4
status=0
logged=$(dpkg-parsechangelog -l "$changelog" -S Version) || { echo "unreadable changelog"; exit 1; }
[ "$logged" = "$version" ] || { echo "changelog: $logged, not $version"; status=1; }
logged_day=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
[ "$logged_day" = "$date" ] || { echo "changelog: $logged_day, not $date"; status=1; }
newest=$(grep -m 1 -o '<release [^>]*>' "$metainfo")
[ "$newest" = "<release version=\"$version\" date=\"$date\">" ] ||
    { echo "metainfo: $newest, not $version on $date"; status=1; }
exit $status
