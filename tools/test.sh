#!/usr/bin/env bash
# Installs what is missing, builds the dev preset (AddressSanitizer + UBSan, warnings as errors)
# and runs every test; then builds the tests as players' builds are made (optimised, with the
# engine's memory pools handing freed addresses out again at once: the test-release preset) and
# runs every test there too; then, when clang is there, runs each fuzz target for a minute
# (FUZZ_SECONDS; 0 skips them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset dev
cmake --build --preset dev -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --preset dev --output-on-failure -j "$(nproc)"
cmake --preset test-release
cmake --build --preset test-release -j "$(nproc)"
ctest --preset test-release --output-on-failure -j "$(nproc)"
if [ "${FUZZ_SECONDS:-60}" -gt 0 ]; then
  bash tools/fuzz.sh "${FUZZ_SECONDS:-60}"
fi
