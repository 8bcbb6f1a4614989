#!/usr/bin/env bash
# Build and run the README's main command as it ships (./run.sh: optimised,
# warnings as errors), then build every library and test with the
# sanitizers, check that the libraries keep to their layers, and run all
# tests.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)

echo "== ./run.sh"
./run.sh

echo "== sanitizer build"
cmake -S . -B build/test "${gen[@]}" -DKV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/test -j "$jobs"

echo "== layers"
python3 tools/check_layers.py --root . --manifest build/test/kv_targets.txt

echo "== tests"
cd build/test
ctest --output-on-failure -j "$jobs"
