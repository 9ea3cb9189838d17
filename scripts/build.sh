#!/usr/bin/env bash
# Configures and builds into build/. With target names (e.g. `pelmoralise`) only those and
# what they need are built; without, everything (program, tools, tests, benchmarks).
# The build type is Release at -O2 without debug information: debug information doubled the
# build's size and most of its link time. Configure a folder of your own with
# -DCMAKE_BUILD_TYPE=RelWithDebInfo when you need a debugger.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -f build/build.ninja ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build --parallel "$(nproc)" "${targets[@]}"
