#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour sanitizers) into
# build/fuzz and runs each of them for the given time, all at once, one process each:
#
#   scripts/fuzz.sh [seconds per target, default 600] [target ...]
#
# Targets: fuzz_engine_document, fuzz_engine_save, fuzz_engine_forms, fuzz_pdf_document (all by
# default).
# ZO_FUZZ_JOBS sets the build's parallelism (default 4). Seeds are the tests' builder
# documents, small PDFs of Debian documentation packages and qpdf's rewrites of them; each
# target's growing corpus stays in build/fuzz/corpus/<target> for the next run. A target
# keeps going after a finding (a child process fuzzes, the parent restarts it), so that one
# run collects every finding of its time; each is saved in build/fuzz/findings.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_engine_document fuzz_engine_save fuzz_engine_forms fuzz_pdf_document)
build=$here/build/fuzz
fuzzdir=$here/tests/fuzz

"$here/scripts/setup.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DZO_FUZZ=ON -DZO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "${ZO_FUZZ_JOBS:-4}" --target "${targets[@]}" zo_fuzz_seeds

seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds"
"$build/tests/fuzz/zo_fuzz_seeds" "$seeds"
# The manuals that Debian documentation packages installed by the set-up ship as PDF.
for pdf in /usr/share/doc/libtasn1-doc/*.pdf /usr/share/doc/shared-mime-info/*.pdf; do
    [ -f "$pdf" ] && cp "$pdf" "$seeds/"
done
# The same documents with compressed streams, object streams and a cross-reference stream.
for pdf in "$seeds"/builder-*.pdf; do
    qpdf --object-streams=generate --compress-streams=y "$pdf" "${pdf%.pdf}-objstm.pdf" 2>/dev/null || true
done

mkdir -p "$build/logs" "$build/findings"
pids=()
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    mkdir -p "$corpus"
    # A hang is an input that takes longer than -timeout (generous: a busy machine slows every
    # input many times over); scripts are stopped long before.
    ASAN_OPTIONS=allocator_may_return_null=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
        -dict="$fuzzdir/pdf.dict" -artifact_prefix="$build/findings/$target-" -print_final_stats=1 \
        -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        "$corpus" "$seeds" "$fuzzdir/regression" >"$build/logs/$target.log" 2>&1 &
    pids+=($!)
    echo "fuzz: $target runs for $seconds s (log: $build/logs/$target.log)"
done
status=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "fuzz: ${targets[$i]} stopped with an error; see $build/logs/${targets[$i]}.log" >&2
        status=1
    fi
done

# Slow units (inputs over 10 s) are kept beside them for a look, but are no failure.
if compgen -G "$build/findings/*-crash-*" >/dev/null || compgen -G "$build/findings/*-leak-*" >/dev/null ||
    compgen -G "$build/findings/*-timeout-*" >/dev/null || compgen -G "$build/findings/*-oom-*" >/dev/null; then
    status=1
    echo
    echo "Findings (crash-*, leak-*, timeout-*, oom-*) are in $build/findings/. For each one:"
    echo "  1. reproduce it:   $build/tests/fuzz/<target> <finding file>"
    echo "  2. fix the cause, then copy the input into the regression corpus under a name that says"
    echo "     what it is:      cp <finding file> $fuzzdir/regression/<what-it-breaks>.pdf"
    echo "  3. ctest -L fuzz runs it through every target in the normal test run."
fi
exit $status
