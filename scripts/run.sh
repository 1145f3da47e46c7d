#!/usr/bin/env bash
# Sets up, builds (Release) and starts Paperlynx Viewer: scripts/run.sh [file.pdf ...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build/release" Release -DZO_BUILD_TESTS=OFF -DZO_BUILD_BENCH=OFF

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found. On a machine without one, start it in a virtual X server:" >&2
    echo "    xvfb-run -a scripts/run.sh $*" >&2
    exit 1
fi
exec "$here/build/release/PaperlynxViewer" "$@"
