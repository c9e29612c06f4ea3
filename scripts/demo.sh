#!/usr/bin/env bash
# Sets up and runs Vantrel as a demo: installs the system packages, builds, starts the local
# sample quote service, and opens a sample stock list in a data folder and settings file of
# the demo's own (the user's settings are not touched).
# Usage: scripts/demo.sh [demo-folder]   (default: ~/vantrel-demo)
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="$src/build"
demo="${1:-$HOME/vantrel-demo}"
"$src/scripts/install-deps.sh"
"$src/scripts/build.sh" "$build"

mkdir -p "$demo/data"
settings="$demo/settings.json"
list="$demo/data/Sample Stocks.txt"
if [ ! -f "$list" ]; then
  cp "$src/tests/fixtures/demo/Sample Stocks.txt" "$list"
fi

# The sample quote service on a free port of this machine only.
port_file="$(mktemp)"
"$build/bin/vantrel-sample-quotes" --port 0 > "$port_file" &
service=$!
trap 'kill $service 2>/dev/null || true; rm -f "$port_file"' EXIT
for _ in $(seq 1 50); do [ -s "$port_file" ] && break; sleep 0.1; done
port="$(cat "$port_file")"
echo "Sample quote service on 127.0.0.1:$port"

export VANTREL_REGISTRY_FILE="$settings"
export VANTREL_HISTORY_HOSTS="127.0.0.1:$port,127.0.0.1:$port"
export VANTREL_QUOTE_HOST="127.0.0.1:$port"
# Open the sample list: the program loads the list saved as its working folder.
if [ ! -f "$settings" ]; then
  "$build/bin/vantrel-settings" set "HKLM\\SOFTWARE\\Harnwick\\Vantrel\\Saved Data\\Yahoo\\Working Folder" "$list"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running under Xvfb (screenshots only)." >&2
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/Vantrel"
else
  "$build/bin/Vantrel"
fi
