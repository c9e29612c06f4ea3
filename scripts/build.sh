#!/usr/bin/env bash
# Configures and builds Vantrel, KwDownloader, KwVisualStyle, the tests and the benchmarks.
# Usage: scripts/build.sh [build-folder] [target...]
#   build-folder: default build/ beside the sources; targets: default all of them.
# The build runs one compiler per core; VANTREL_BUILD_JOBS=N runs at most N at a time (an empty
# value counts as unset). A second build of the same folder waits for the first to end.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$src/build}"
shift || true
jobs="${VANTREL_BUILD_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "VANTREL_BUILD_JOBS must be a whole number from 1 up, not '$jobs'." >&2
  exit 2
fi
# One build at a time in a build folder: a second one (the demo and the tests started together)
# waits here until the first is done, rather than rebuilding the same libraries beside it.
mkdir -p "$build"
exec 9> "$build/.vantrel-build.lock"
if ! flock -n 9; then
  echo "Waiting for another build in $build to finish..." >&2
  flock 9
fi
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_WERROR=ON >/dev/null
if [ "$#" -gt 0 ]; then
  cmake --build "$build" --parallel "$jobs" --target "$@"
else
  cmake --build "$build" --parallel "$jobs"
fi
