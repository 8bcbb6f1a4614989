#!/usr/bin/env bash
# Build and run the README's main command as it ships (./run.sh: optimised,
# warnings as errors), then build every library and test with the
# sanitizers, check that the libraries keep to their layers, run all
# tests, and run the file-map tests once more in an optimised build.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)

# The text tests in the outline faces need the Liberation fonts: install
# them where they are missing and this machine lets us; without them those
# tests are skipped.
if [ ! -e /usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf ] &&
   [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  { timeout 300 apt-get install -y -qq fonts-liberation ||
    { timeout 300 apt-get update -qq && timeout 300 apt-get install -y -qq fonts-liberation; }; } \
    >/dev/null 2>&1 || echo "(fonts-liberation not installed: the outline-face text tests are skipped)"
fi

echo "== ./run.sh"
./run.sh

echo "== sanitizer build"
cmake -S . -B build/test "${gen[@]}" -DKV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/test -j "$jobs"

echo "== layers"
python3 tools/check_layers.py --root . --manifest build/test/kv_targets.txt

echo "== tests"
(cd build/test && ctest --output-on-failure -j "$jobs")

# The guard that turns a bus error in a copy out of a file map into a plain
# read rests on what the optimiser keeps: its tests run optimised too.
echo "== optimised file-map tests"
cmake -S . -B build/opt "${gen[@]}" -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=ON >/dev/null
cmake --build build/opt -j "$jobs" --target fio_filemap_test velkor_test
build/opt/tests/platform/fio/fio_filemap_test
build/opt/tests/velkor/velkor_test --gtest_filter='CioMap*:Bypass*'
