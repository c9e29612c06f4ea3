#!/usr/bin/env bash
# Configures and builds Vantrel, KwDownloader, KwVisualStyle, the tests and the benchmarks.
# Usage: scripts/build.sh [build-folder] [target...]
#   build-folder: default build/ beside the sources; targets: default all of them.
# The build runs one compiler per core; VANTREL_BUILD_JOBS=N runs at most N at a time.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$src/build}"
shift || true
jobs="${VANTREL_BUILD_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "VANTREL_BUILD_JOBS must be a whole number from 1 up, not '$jobs'." >&2
  exit 2
fi
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_WERROR=ON >/dev/null
if [ "$#" -gt 0 ]; then
  cmake --build "$build" --parallel "$jobs" --target "$@"
else
  cmake --build "$build" --parallel "$jobs"
fi
