#!/usr/bin/env bash
# Configures and builds Vantrel, KwDownloader, KwVisualStyle, the tests and the benchmarks.
# Usage: scripts/build.sh [build-folder] [target...]
#   build-folder: default build/ beside the sources; targets: default all of them.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$src/build}"
shift || true
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_WERROR=ON >/dev/null
if [ "$#" -gt 0 ]; then
  cmake --build "$build" --parallel "$(nproc)" --target "$@"
else
  cmake --build "$build" --parallel "$(nproc)"
fi
