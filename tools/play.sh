#!/usr/bin/env bash
# The run command: installs what is missing, builds the release preset and starts the game in
# the terminal. Without a terminal it plays tools/demo.pelmora headless, on a throw-away store.
# Extra arguments go to pelmora (e.g. --seed 7, --java GetNetWorkStatus=0).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -t 0 ]; then
  exec build/release/pelmora "$@"
fi
store_dir="$(mktemp -d)"
trap 'rm -rf "$store_dir"' EXIT
build/release/pelmora --script tools/demo.pelmora --store "$store_dir/demo.sqlite3" "$@"
