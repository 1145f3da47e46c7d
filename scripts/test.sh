#!/usr/bin/env bash
# Sets up, builds and runs every test, headless and in parallel.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
# The printing tests send jobs to a CUPS-PDF queue of their own where a scheduler runs (and
# skip where none does); as root, start one when the installation left none running.
if [ "$(id -u)" -eq 0 ] && command -v cupsd >/dev/null 2>&1 && ! lpstat -r 2>/dev/null | grep -q "is running"; then
    cupsd || echo "test: the CUPS scheduler did not start; the CUPS printing tests will be skipped" >&2
fi
# Without debug information: with it, every test program carried the debug information of all the
# layers it links, and a test build outgrew a small build machine's disk.
"$here/scripts/build.sh" "$here/build/test" Release "$@"
cd "$here/build/test"
ctest --output-on-failure --parallel "$(nproc)"
