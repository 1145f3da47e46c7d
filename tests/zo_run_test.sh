#!/bin/sh
# Runs one test binary in folders of its own: HOME, the XDG folders and TMPDIR point into
# a fresh temporary tree that is removed afterwards. --offscreen runs it headless,
# --xvfb starts a private X server for it.
set -u
mode=$1
shift

root=$(mktemp -d "${TMPDIR:-/tmp}/zotest.XXXXXX") || exit 1
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$root"
}
trap cleanup EXIT INT TERM

mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/runtime" "$root/tmp"
chmod 700 "$root/runtime"
export HOME="$root/home"
export XDG_CONFIG_HOME="$root/config"
export XDG_DATA_HOME="$root/data"
export XDG_CACHE_HOME="$root/cache"
export XDG_RUNTIME_DIR="$root/runtime"
export TMPDIR="$root/tmp"
export LC_ALL=C.UTF-8

case "$mode" in
--xvfb)
    # -displayfd lets the server pick a free display itself: no race between parallel tests.
    # ZO_XVFB_DPI gives the screen another density than the server's default, ZO_XVFB_SIZE
    # another size in pixels (width x height).
    Xvfb -displayfd 3 -screen 0 "${ZO_XVFB_SIZE:-1280x1024}x24" ${ZO_XVFB_DPI:+-dpi "$ZO_XVFB_DPI"} -nolisten tcp \
        3>"$root/display" \
        2>"$root/xvfb.log" &
    xvfb_pid=$!
    tries=0
    while [ ! -s "$root/display" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 200 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "zo_run_test: Xvfb did not start" >&2
            cat "$root/xvfb.log" >&2
            exit 1
        fi
        sleep 0.05
    done
    export DISPLAY=":$(head -n 1 "$root/display")"
    export QT_QPA_PLATFORM=xcb
    # As the program itself runs: without Qt's OpenGL integration, which would load Mesa's
    # libraries into every window test (and their leaks into a sanitizer build's report).
    export QT_XCB_GL_INTEGRATION="${QT_XCB_GL_INTEGRATION:-none}"
    ;;
*)
    export QT_QPA_PLATFORM=offscreen
    ;;
esac

"$@"
status=$?
exit $status
