#!/usr/bin/env bash
# Sets up, builds and runs every test, headless and in parallel.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build/test" RelWithDebInfo "$@"
cd "$here/build/test"
ctest --output-on-failure --parallel "$(nproc)"
