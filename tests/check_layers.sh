#!/bin/sh
# Fails when a source file includes a folder its layer may not see. The engine's C
# interface headers (engine/fpdf_*.h, engine_ext/fpdf_zo*.h) may be included from pdf/
# upward, because the layers above call the engine directly under the engine lock; the
# engine's internal headers and every MuPDF header stay inside engine/ and engine_ext/.
set -u
top=$1
cd "$top" || exit 2

allowed() {
    case "$1" in
    app) echo "app" ;;
    engine) echo "engine" ;;
    engine_ext) echo "engine engine_ext" ;;
    pdf) echo "app pdf" ;;
    view | widgets) echo "app pdf view widgets" ;;
    interaction | comments | forms | sidemenus | print | dialogs)
        echo "app pdf view widgets interaction comments forms sidemenus print dialogs" ;;
    mainwindow) echo "app pdf view widgets interaction comments forms sidemenus print dialogs mainwindow" ;;
    esac
}

# Whether an include of the engine layer names one of its interface headers.
engine_interface() {
    case "$1" in
    engine/fpdf_*.h) case "${1#engine/}" in */*) return 1 ;; esac; return 0 ;;
    engine_ext/fpdf_zo*.h) case "${1#engine_ext/}" in */*) return 1 ;; esac; return 0 ;;
    esac
    return 1
}

layers="app engine engine_ext pdf view widgets interaction comments forms sidemenus print dialogs mainwindow"
status=0
for layer in $layers; do
    [ -d "$layer" ] || continue
    ok=$(allowed "$layer")
    in_engine=no
    above_engine=yes
    case "$layer" in
    engine | engine_ext) in_engine=yes; above_engine=no ;;
    app) above_engine=no ;;
    esac
    for file in $(find "$layer" -name '*.h' -o -name '*.cpp' -o -name '*.c'); do
        if [ $in_engine = no ] && grep -q '^[[:space:]]*#[[:space:]]*include *[<"]mupdf/' "$file"; then
            echo "$file: includes MuPDF outside the engine layer"
            status=1
        fi
        for path in $(sed -n 's/^[[:space:]]*#[[:space:]]*include *[<"]\([a-z_]*\/[^">]*\)[">].*/\1/p' "$file" | sort -u); do
            dir=${path%%/*}
            case " $layers " in
            *" $dir "*) ;;
            *) continue ;;
            esac
            case " $ok " in
            *" $dir "*) continue ;;
            esac
            if [ $above_engine = yes ] && engine_interface "$path"; then
                continue
            fi
            case "$dir" in
            engine | engine_ext) echo "$file: layer '$layer' includes the engine's internal header '$path'" ;;
            *) echo "$file: layer '$layer' includes '$dir'" ;;
            esac
            status=1
        done
    done
done
exit $status
