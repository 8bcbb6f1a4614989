#!/usr/bin/env bash
# Build the program (optimised, no sanitizers, warnings as errors) and run it
# in line mode on the bundled command file, with a new model database
# out/EXAMPLE.MOD; its output goes to the terminal.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S . -B build/run "${gen[@]}" -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
cmake --build build/run -j "$jobs" --target kolvanter
mkdir -p out
cd out
exec ../build/run/kolvanter/kolvanter /INTERFACE=LINE /PREFIX=./ /NAME=EXAMPLE /STATUS=New \
  /COMMAND-FILE=../examples/session.jnl "$@" </dev/null
