#!/usr/bin/env bash
# Installs what a new Debian 12 machine lacks to build, run and test Tavrino.
set -euo pipefail
sudo_if_needed=""
if [ "$(id -u)" != 0 ]; then sudo_if_needed="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo_if_needed apt-get update
$sudo_if_needed apt-get install -y --no-install-recommends \
  ca-certificates g++ cmake make \
  qt6-base-dev qt6-base-dev-tools libgl-dev libglx-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  clang-14 libclang-rt-14-dev \
  fonts-dejavu-core xvfb xauth time
