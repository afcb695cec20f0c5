#!/usr/bin/env bash
# Sets up, builds and starts the browser. Without a display it runs under Xvfb with a window
# manager and saves a screenshot.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PANORA_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
if [ ! -x "$build/out/client" ]; then
  echo "run: the browser program is not built yet (build/out/client is missing)." >&2
  exit 1
fi
# The error page's archive and the download record are looked up in the working directory.
cd "$build/out"
if [ -n "${DISPLAY:-}" ]; then
  exec "$build/out/client" "$@"
fi
shot=${PANORA_SCREENSHOT:-$build/screenshot.png}
bash "$root/scripts/with_display.sh" bash -c '
  openbox >/dev/null 2>&1 &
  "$0" "${@:2}" &
  client=$!
  sleep "${PANORA_RUN_SECONDS:-15}"
  import -window root "$1"
  echo "run: screenshot saved to $1"
  kill $client 2>/dev/null; wait $client 2>/dev/null || true
' "$build/out/client" "$shot" "$@"
