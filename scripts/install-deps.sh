#!/usr/bin/env bash
# Installs every system package that building, testing and running Vantrel needs on Debian 12.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config \
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev \
  libqcustomplot-dev \
  libsqlite3-dev sqlite3 libcurl4-openssl-dev libgif-dev libcpp-httplib-dev libssl-dev \
  libbenchmark-dev \
  xvfb xauth imagemagick fonts-dejavu-core fonts-liberation \
  >/dev/null
