#!/usr/bin/env bash
# Build the program and the sample jacket's writer (optimised, no
# sanitizers, warnings as errors), write the sample results file
# out/JACKET.QIN with four eigen modes and the static wind cases of one
# wind direction for the session's wind fatigue run (the tests of the
# session take these options from the make_jacket line below), and run the
# program in line mode on the bundled command
# file, with a new model database out/EXAMPLE.MOD into which it transfers
# the sample model and its load cases; its output goes to the terminal.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S . -B build/run "${gen[@]}" -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
cmake --build build/run -j "$jobs" --target kolvanter make_jacket
mkdir -p out
build/run/tools/jacket/make_jacket --modes 4 --wind 1 examples/jacket.txt out/JACKET
cd out
exec ../build/run/kolvanter/kolvanter /INTERFACE=LINE /PREFIX=./ /NAME=EXAMPLE /STATUS=New \
  /COMMAND-FILE=../examples/session.jnl "$@" </dev/null
