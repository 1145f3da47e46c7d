#!/usr/bin/env bash
# Sets up, builds and runs every test, headless and in parallel.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
# Without debug information: with it, every test program carried the debug information of all the
# layers it links, and a test build outgrew a small build machine's disk.
"$here/scripts/build.sh" "$here/build/test" Release "$@"
cd "$here/build/test"
ctest --output-on-failure --parallel "$(nproc)"
