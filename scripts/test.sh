#!/usr/bin/env bash
# Installs the system packages that are missing, builds everything and runs the tests.
# Usage: scripts/test.sh [build-folder]
# The build runs one compiler per core and CTest one test per core; VANTREL_BUILD_JOBS=N runs
# at most N of each at a time.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$src/build}"
"$src/scripts/install-deps.sh"
# build.sh refuses a VANTREL_BUILD_JOBS that is not a whole number from 1 up, so the value is
# good here.
"$src/scripts/build.sh" "$build"
cd "$build"
ctest --output-on-failure --parallel "${VANTREL_BUILD_JOBS:-$(nproc)}" --timeout 600
