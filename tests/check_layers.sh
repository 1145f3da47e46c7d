#!/bin/sh
# Fails when a source file includes a folder its layer may not see, or when MuPDF is
# included outside the engine layer.
set -u
top=$1
cd "$top" || exit 2

allowed() {
    case "$1" in
    app) echo "app" ;;
    engine) echo "engine" ;;
    engine_ext) echo "engine engine_ext" ;;
    pdf) echo "app engine engine_ext pdf" ;;
    view | widgets) echo "app pdf view widgets" ;;
    interaction | comments | forms | sidemenus | print | dialogs)
        echo "app pdf view widgets interaction comments forms sidemenus print dialogs" ;;
    mainwindow) echo "app pdf view widgets interaction comments forms sidemenus print dialogs mainwindow" ;;
    esac
}

status=0
for layer in app engine engine_ext pdf view widgets interaction comments forms sidemenus print dialogs mainwindow; do
    [ -d "$layer" ] || continue
    ok=$(allowed "$layer")
    for file in $(find "$layer" -name '*.h' -o -name '*.cpp' -o -name '*.c'); do
        if [ "$layer" != engine ] && [ "$layer" != engine_ext ] && grep -q '#include *[<"]mupdf/' "$file"; then
            echo "$file: includes MuPDF outside the engine layer"
            status=1
        fi
        for dir in $(sed -n 's/^#include *"\([a-z_]*\)\/.*/\1/p' "$file" | sort -u); do
            case " $ok " in
            *" $dir "*) ;;
            *) echo "$file: layer '$layer' includes '$dir'"; status=1 ;;
            esac
        done
    done
done
exit $status
