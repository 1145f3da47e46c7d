#!/bin/sh
# Runs check_command_ids.sh on one-file trees and fails when it lets a numeric command id
# through or rejects a line without one.
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect <0 accepted | 1 rejected> <file in the tree> <line>
expect() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/$(dirname "$2")"
    printf '%s\n' "$3" > "$work/tree/$2"
    sh "$here/check_command_ids.sh" "$work/tree" > "$work/out" 2>&1
    got=$?
    [ $got -ne 0 ] && got=1
    if [ $got -ne "$1" ]; then
        echo "FAIL: $2 with '$3': expected $1, got $got"
        cat "$work/out"
        failures=$((failures + 1))
    fi
}

expect 1 mainwindow/a.cpp 'manager->executeCommand(200100);'
expect 1 widgets/a.h 'constexpr ZoCommandId jump = 100202;'
expect 1 tests/view/tst_a.cpp 'QVERIFY(manager->findCommand(100500));'
expect 1 app/a.cpp '// Runs 203000 first.'
expect 1 view/a.cpp 'const char *ids = "200102;700";'
expect 0 app/commands/zocommandids.h 'constexpr ZoCommandId ToolHand = 200100;'
expect 0 app/a.cpp 'constexpr int barSteps = 100'"'"'000;'
expect 0 view/a.cpp 'const QColor c(0x200100);'
expect 0 view/a.cpp 'double d = 1.200100;'
expect 0 view/a.cpp 'int big = 1200100;'
expect 0 view/a.cpp 'int small = 99999;'
expect 0 engine/a.cpp 'int steps = 200000;'
expect 0 pdf/a.cpp 'int steps = 100000;'

[ $failures -eq 0 ] || exit 1
echo "all cases passed"
