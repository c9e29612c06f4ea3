#!/usr/bin/env bash
# Runs Vantrel as a demo: installs the system packages that are missing, builds the programs it
# runs, starts the local sample quote service, and opens a sample stock list in a data folder
# and settings file of the demo's own (the user's own settings are not touched). Vantrel runs
# with the demo folder as its current folder.
# Usage: scripts/demo.sh [demo-folder] [Vantrel arguments...]
#   demo-folder: default ~/vantrel-demo; e.g. scripts/demo.sh ~/vantrel-demo /SPREAD
# The demo ends with Vantrel ("Exit" or its close box); Ctrl+C in this terminal ends it as well.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="$src/build"
demo="${1:-$HOME/vantrel-demo}"
shift || true
"$src/scripts/install-deps.sh"
"$src/scripts/build.sh" "$build" Vantrel KwDownloader KwVisualStyle vantrel-sample-quotes vantrel-settings

mkdir -p "$demo/data"
# The folder is saved in the settings and Vantrel runs in it: a relative one is made absolute.
demo="$(CDPATH='' cd -- "$demo" && pwd)"
settings="$demo/settings.json"
list="$demo/data/Sample Stocks.txt"
if [ ! -f "$list" ]; then
  cp "$src/tests/fixtures/demo/Sample Stocks.txt" "$list"
fi

# The sample quote service on this machine only: port 18080, or a free port when that is taken.
# Everything the demo starts ends with it: when Vantrel ends, on Ctrl+C, or when the demo is
# stopped with kill.
port_file="$(mktemp)"
pid_file="$(mktemp)"
service=""
app=""
cleanup() {
  local pid
  pid="$(cat "$pid_file" 2>/dev/null || true)"
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  if [ -n "$app" ]; then wait "$app" 2>/dev/null || true; fi
  if [ -n "$service" ]; then kill "$service" 2>/dev/null || true; fi
  rm -f "$port_file" "$pid_file"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
start_service() {
  : > "$port_file"
  # MERIDIAN.BK of the sample list is not listed there: its download fails as an unknown
  # symbol does.
  "$build/bin/vantrel-sample-quotes" --port "$1" --unknown MERIDIAN.BK > "$port_file" 2>/dev/null &
  service=$!
  for _ in $(seq 1 50); do
    if [ -s "$port_file" ]; then return 0; fi
    if ! kill -0 "$service" 2>/dev/null; then return 1; fi
    sleep 0.1
  done
  return 1
}
port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
if port_in_use 18080 || ! start_service 18080; then
  if [ -n "$service" ]; then kill "$service" 2>/dev/null || true; fi
  start_service 0 || { echo "The sample quote service did not start." >&2; exit 1; }
fi
port="$(cat "$port_file")"
echo "Sample quote service on 127.0.0.1:$port"

# The hosts point at the service on every run, and the saved host with them, so that a host
# saved by an earlier run never names a port that nothing listens on. Hosts that the user has
# set in the environment win: the demo then downloads from them and leaves the saved host alone
# (Vantrel takes the first of them when the saved one is not among them).
export VANTREL_REGISTRY_FILE="$settings"
root='HKLM\SOFTWARE\Harnwick\Vantrel\Saved Data\'
if [ -n "${VANTREL_HISTORY_HOSTS:-}" ]; then
  echo "History hosts: $VANTREL_HISTORY_HOSTS (from the environment)"
else
  export VANTREL_HISTORY_HOSTS="127.0.0.1:$port,127.0.0.1:$port"
  "$build/bin/vantrel-settings" set "${root}Yahoo\\Host" "http://127.0.0.1:$port"
fi
if [ -n "${VANTREL_QUOTE_HOST:-}" ]; then
  echo "Quote host:    $VANTREL_QUOTE_HOST (from the environment)"
else
  export VANTREL_QUOTE_HOST="127.0.0.1:$port"
fi
# The first run opens the sample list; later runs open whatever list was saved.
if [ -z "$("$build/bin/vantrel-settings" get "${root}Yahoo\\Working Folder")" ]; then
  "$build/bin/vantrel-settings" set "${root}Yahoo\\Working Folder" "$list"
fi

echo "Settings: $settings"
echo "Data:     $demo/data"
# Vantrel runs in the demo folder, so what it proposes to save in its current folder (the chart
# window's "Chart Export") lands there and not among the sources.
cd "$demo"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot="$demo/screenshot.png"
  echo "No display: Vantrel runs on a virtual screen (Xvfb). A screenshot is saved to $shot" >&2
  echo "in a few seconds; press Ctrl+C to end the demo." >&2
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$0" "${@:3}" &
    echo $! > "$2"
    sleep 5
    import -window root "$1" 2>/dev/null && echo "Screenshot saved: $1" >&2
    wait' "$build/bin/Vantrel" "$shot" "$pid_file" "$@" &
  app=$!
else
  "$build/bin/Vantrel" "$@" &
  app=$!
  echo "$app" > "$pid_file"
fi
wait "$app"
