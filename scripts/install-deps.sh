#!/usr/bin/env bash
# Installs the system packages that building, testing and running Vantrel need on Debian 12.
# Only packages that are missing are installed: when everything is there already, this needs
# neither root nor the network.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  libqcustomplot-dev
  libsqlite3-dev sqlite3 libcurl4-openssl-dev libgif-dev libcpp-httplib-dev libssl-dev
  libbenchmark-dev
  xvfb xauth imagemagick fonts-dejavu-core fonts-liberation
  iproute2
)
missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done
if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi
echo "Installing missing system packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
