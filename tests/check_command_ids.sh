#!/bin/sh
# Fails when a command id of the view or document range (100000 .. 299999) is written as a
# number anywhere but in app/commands/zocommandids.h. Every other place names the id, so
# that renumbering or finding a command's uses is one search. Only the layers that can see
# commands (app and the layers above pdf) and their tests are read; a six-digit number of
# that range that is no command id is written with a digit separator (100'000).
set -u
top=$1
cd "$top" || exit 2

folders="app view widgets interaction comments forms sidemenus print dialogs mainwindow"
dirs=""
for folder in $folders; do
    [ -d "$folder" ] && dirs="$dirs $folder"
    [ -d "tests/$folder" ] && dirs="$dirs tests/$folder"
done
[ -n "$dirs" ] || exit 0

status=0
for file in $(find $dirs -name '*.h' -o -name '*.cpp' | sort); do
    [ "$file" = app/commands/zocommandids.h ] && continue
    if grep -nE "(^|[^0-9A-Za-z_.'])[12][0-9]{5}([^0-9A-Za-z_.']|$)" "$file" > /tmp/.zo_ids.$$; then
        sed "s|^|$file:|" /tmp/.zo_ids.$$
        status=1
    fi
done
rm -f /tmp/.zo_ids.$$
[ $status -eq 0 ] || echo "Name these ids with ZoCommandIds (app/commands/zocommandids.h)."
exit $status
