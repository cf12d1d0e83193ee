#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config rapidjson-dev libpugixml-dev libsqlite3-dev
          libcurl4-openssl-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev sqlite3 python3
          openssl)
# With clang present, its libFuzzer runtime too (a recommendation of clang, so not always there),
# for the fuzz targets (tools/fuzz.sh).
if command -v clang++ >/dev/null 2>&1; then packages+=(libclang-rt-dev); fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
