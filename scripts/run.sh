#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds in Release and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DVR_BUILD_TESTS=OFF -DVR_BUILD_BENCH=OFF
exec ./build/app/VideoRecorder
