#!/usr/bin/env bash
# Sets up and builds everything into build/ (deliverables in build/out/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PANORA_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPANORA_WERROR="${PANORA_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "$(nproc)"
