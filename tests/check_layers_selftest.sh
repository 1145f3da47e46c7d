#!/bin/sh
# Runs check_layers.sh on one-file trees and fails when it lets a forbidden include
# through or rejects an allowed one.
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect <0 allowed | 1 rejected> <file in the tree> <include line>
expect() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/$(dirname "$2")"
    printf '%s\n' "$3" > "$work/tree/$2"
    sh "$here/check_layers.sh" "$work/tree" > "$work/out" 2>&1
    got=$?
    [ $got -ne 0 ] && got=1
    if [ $got -ne "$1" ]; then
        echo "FAIL: $2 with '$3': expected $1, got $got"
        cat "$work/out"
        failures=$((failures + 1))
    fi
}

expect 0 pdf/a.cpp '#include "engine/fpdf_view.h"'
expect 0 view/a.cpp '#include "engine/fpdf_doc.h"'
expect 0 forms/a.cpp '#include "engine/fpdf_formfill.h"'
expect 0 widgets/a.h '#include "engine_ext/fpdf_zoannot.h"'
expect 0 mainwindow/a.cpp '#include "engine_ext/fpdf_zoaction.h"'
expect 0 engine_ext/a.cpp '#include "engine/engine_internal.h"'
expect 0 engine/a.cpp '#include <mupdf/fitz.h>'
expect 0 app/a.cpp '#include <sys/stat.h>'
expect 1 pdf/a.cpp '#include "engine/engine_internal.h"'
expect 1 view/a.cpp '#include "engine/testing/engine_testing.h"'
expect 1 comments/a.cpp '#include "engine_ext/annot_support.h"'
expect 1 widgets/a.cpp '#include "engine/fpdf_sub/fpdf_x.h"'
expect 1 view/a.cpp '#include <mupdf/fitz.h>'
expect 1 pdf/a.h '#include <mupdf/pdf.h>'
expect 1 app/a.cpp '#include "engine/fpdf_view.h"'
expect 1 engine/a.cpp '#include "engine_ext/fpdf_zoannot.h"'
expect 1 engine/a.cpp '#include "pdf/zopdfdocument.h"'
expect 1 pdf/a.cpp '#include "view/zoview.h"'
expect 1 view/a.cpp '#include "dialogs/zodialog.h"'

[ $failures -eq 0 ] || exit 1
echo "all cases passed"
