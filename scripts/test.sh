#!/usr/bin/env bash
# Sets up, builds and runs every test: the CTest suite (under Xvfb when there is no display), the
# same suite built with clang under AddressSanitizer and UndefinedBehaviorSanitizer, and each
# libFuzzer target for a bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PANORA_BUILD_DIR:-$root/build}
asan_build=${PANORA_ASAN_BUILD_DIR:-$root/build-asan}
fuzz_build=${PANORA_FUZZ_BUILD_DIR:-$root/build-fuzz}
fuzz_seconds=${PANORA_FUZZ_SECONDS:-60}

bash "$root/scripts/build.sh"

status=0
(cd "$build" && bash "$root/scripts/with_display.sh" \
   ctest -j "$(nproc)" --output-on-failure --timeout 600) || status=$?

# Every test runs once here too: the tests wait for what they expect with deadlines that the
# instrumented program meets, so a failure is a finding or a fault, never a second chance.
CC=clang CXX=clang++ cmake -S "$root" -B "$asan_build" -G Ninja -DPANORA_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPANORA_WERROR="${PANORA_WERROR:-OFF}" >/dev/null
cmake --build "$asan_build" -j "$(nproc)"
(cd "$asan_build" && bash "$root/scripts/with_display.sh" \
   ctest -j "$(nproc)" --output-on-failure --timeout 900) || status=$?

CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_build" -G Ninja -DPANORA_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPANORA_WERROR="${PANORA_WERROR:-OFF}" >/dev/null
cmake --build "$fuzz_build" -j "$(nproc)"
fuzzers=("$fuzz_build"/fuzzers/*)
passed=0 failed=0
if [ -e "${fuzzers[0]}" ]; then
  pids=()
  for f in "${fuzzers[@]}"; do
    name=$(basename "$f")
    corpus="$fuzz_build/corpus/$name"
    mkdir -p "$corpus"
    seeds="$root/tests/fuzz/seeds/$name"
    [ -d "$seeds" ] || seeds=
    "$f" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      "$corpus" $seeds >"$fuzz_build/$name.log" 2>&1 &
    pids+=("$!:$name")
  done
  for entry in "${pids[@]}"; do
    pid=${entry%%:*} name=${entry#*:}
    if wait "$pid"; then
      passed=$((passed + 1)); echo "fuzz $name: ok ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$fuzz_build/$name.log" | grep -o '[0-9]*$') runs)"
    else
      failed=$((failed + 1)); echo "fuzz $name: FAILED"; tail -40 "$fuzz_build/$name.log"
    fi
  done
  echo "fuzz: $passed passed, $failed failed"
  [ "$failed" -eq 0 ] || status=1
fi
exit $status
