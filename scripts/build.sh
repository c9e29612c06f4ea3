#!/usr/bin/env bash
# Configures and builds Vantrel, KwDownloader, KwVisualStyle, the tests and the benchmarks.
# Usage: scripts/build.sh [build-folder]   (default: build/ beside the sources)
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$src/build}"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_WERROR=ON
cmake --build "$build" --parallel "$(nproc)"
