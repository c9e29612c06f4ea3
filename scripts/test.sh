#!/usr/bin/env bash
# Installs the system packages that are missing, builds everything and runs the tests.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$src/build}"
"$src/scripts/install-deps.sh"
"$src/scripts/build.sh" "$build"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
