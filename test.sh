#!/usr/bin/env bash
# Build and run the README's main command as it ships (./run.sh: optimised,
# warnings as errors), then build every library and test with the
# sanitizers, check that the libraries keep to their layers, run all
# tests, compile every test once more in the optimised build (the default
# compiler, GCC, where the sanitizer build is Clang's) and run there the
# tests that need the optimiser.  At the end it prints how long each stage took.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)

# Each stage's time is kept and printed in a table at the end, the
# installation of what the tests need among them.
stages=()
stage_start=$SECONDS
stage() {  # ends the stage under way and names the next
  [ -n "${stage_name:-}" ] && stages+=("$(printf '%-32s %4d s' "$stage_name" $((SECONDS - stage_start)))")
  stage_name=${1:-}
  stage_start=$SECONDS
  [ -n "$stage_name" ] && echo "== $stage_name"
  return 0
}
report() {
  stage
  echo "== stage times"
  printf '%s\n' "${stages[@]}"
}
trap report EXIT

stage "packages"
# What the tests need from outside: the Liberation fonts for the text tests
# in the outline faces, and the independent readers of the plot files
# (Ghostscript for PostScript, hp2xx for HP-GL and HP-GL/2, LibreOffice and
# poppler's pdftoppm for CGM, poppler for PDF, librsvg's rsvg-convert for
# SVG).  The PDF, SVG and PNG plot files are drawn through cairo, whose
# headers the build needs.  Install what is missing where this machine
# lets us: one package-list update, then one install.  Without them those
# tests are skipped; under CI=true a plot-file reader check fails instead.
# LibreOffice opens a CGM file as a presentation: it needs Impress too.
# The batch tool's tests need GNU parallel, and Slurm's controller, node
# daemon and client with munge for the one-node cluster they start; under
# CI=true they fail without them.
# The window interface is built on Qt 6 Widgets (with its display plugins,
# the X one and the offscreen one of its unit tests); its end-to-end test
# runs the program on an X server of its own (Xvfb), reads the screen
# back with xwd and finds its windows with
# xwininfo; its desktop sessions run under a window manager (openbox) and
# are driven by keys and clicks (xdotool), xprop telling when the manager
# is up.
# The frame analysis of the jacket tool is held to an independent
# finite-element program, CalculiX (ccx); under CI=true its test fails
# without it.
# The compiler cache, Clang and the LLVM linker are installed with them.
need=()
command -v ccache >/dev/null || need+=(ccache)
command -v clang++ >/dev/null || need+=(clang)
command -v ld.lld >/dev/null || need+=(lld)
[ -e /usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf ] || need+=(fonts-liberation)
command -v gs >/dev/null || need+=(ghostscript)
command -v hp2xx >/dev/null || need+=(hp2xx)
command -v pdftoppm >/dev/null || need+=(poppler-utils)
command -v rsvg-convert >/dev/null || need+=(librsvg2-bin)
[ -e /usr/include/cairo/cairo.h ] || need+=(libcairo2-dev)
{ command -v lodraw && command -v loimpress; } >/dev/null || need+=(libreoffice-draw libreoffice-impress)
command -v parallel >/dev/null || need+=(parallel)
{ command -v sbatch && [ -x /usr/sbin/slurmctld ] && [ -x /usr/sbin/slurmd ]; } >/dev/null || need+=(slurm-wlm)
[ -x /usr/sbin/munged ] || need+=(munge)
[ -e /usr/include/x86_64-linux-gnu/qt6/QtWidgets/QWidget ] || need+=(qt6-base-dev)
[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so ] || need+=(qt6-qpa-plugins)
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xwd >/dev/null || need+=(x11-apps)
command -v xwininfo >/dev/null || need+=(x11-utils)
command -v xprop >/dev/null || need+=(x11-utils)
command -v openbox >/dev/null || need+=(openbox)
command -v xdotool >/dev/null || need+=(xdotool)
command -v ccx >/dev/null || need+=(calculix-ccx)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    echo "== installing ${need[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt=(-o DPkg::Lock::Timeout=600)
    { timeout 900 apt-get "${apt[@]}" update -qq &&
      timeout 1800 apt-get "${apt[@]}" install -y -qq --no-install-recommends "${need[@]}"; } \
      >/dev/null 2>&1 || echo "(could not install ${need[*]}: the tests that need them are skipped, the reader and batch checks fail under CI)"
  else
    echo "(${need[*]} missing: the tests that need them are skipped, the reader and batch checks fail under CI)"
  fi
fi

# The compiler cache lives outside the clone, so that the next run on this
# machine, from this clone or another, finds what this one compiled.  Paths
# below the clone are hashed relative to it, and the build folder is left
# out of the hash of debug builds, so that another clone's objects serve.
if command -v ccache >/dev/null; then
  export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kolvanter-ccache}"
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  # The test programs include GoogleTest and the standard headers through a
  # precompiled header: the cache may take them only with these relaxations.
  export CCACHE_SLOPPINESS=pch_defines,time_macros
  # On a miss the cache takes the headers from the compiler's dependency
  # list instead of running the preprocessor first: a cold cache costs
  # 6 % over the compiler alone instead of 14 %.
  export CCACHE_DEPEND=true
fi

stage "Release build and run (./run.sh)"
./run.sh

# The sanitizer build uses Clang where it is installed: it compiles the
# sanitized debug build in about a third of the time GCC takes, and the
# program's sources are then held to the warnings of both compilers (the
# Release build above is GCC's).
stage "sanitizer build"
# Its debug information is line tables only: the sanitizers' reports still
# name the file and line of every frame, and a fifth of the compile time
# goes.
san=(-DKV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
command -v clang++ >/dev/null && san+=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only)
cmake -S . -B build/test "${gen[@]}" "${san[@]}" >/dev/null
cmake --build build/test -j "$jobs"

stage "layers"
python3 tools/check_layers.py --root . --manifest build/test/kv_targets.txt

stage "tests"
(cd build/test && ctest --output-on-failure -j "$jobs")

# Every test is compiled a second time in ./run.sh's optimised folder, on
# the libraries it has built, so that the tests too are held to the
# warnings of both compilers: checked by the compiler without generating
# code, and without linking the programs that do not run there.  Those
# that do, compiled unoptimised: the guard that turns a
# bus error in a copy out of a file map into a plain read rests on what
# the optimiser keeps in the file library; a joint check on a model that
# outgrows the database's page pool takes minutes unoptimised (it skips
# itself there); and the long end-to-end runs whose subject is not memory
# safety (kv_optimised_tests.txt: the sanitizer build ran one short case
# of each) run here whole.
stage "optimised build of every test"
linked=(fio_filemap_test velkor_test e2e_joint_rows_test)
check=()
[ ${#gen[@]} -gt 0 ] && check=(-DKV_TESTS_CHECK_ONLY=ON "-DKV_TESTS_LINKED=$(IFS=';'; echo "${linked[*]}")")
cmake -S . -B build/run "${gen[@]}" -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=ON \
  -DKV_TEST_FLAGS=-O0 -DKV_TESTS_IN_ALL=OFF "${check[@]}" >/dev/null
cmake --build build/run -j "$jobs"
mapfile -t optimised < <(grep -v '^$' build/run/kv_optimised_tests.txt)
if [ ${#gen[@]} -gt 0 ]; then
  mapfile -t objects < <(ninja -C build/run -t targets all | sed -n 's/^\(tests\/[^:]*\.o\): .*/\1/p')
  ninja -C build/run -j "$jobs" "${objects[@]}"
else
  # Without Ninja the object files cannot be named: every program is linked.
  cmake --build build/run -j "$jobs" --target $(sed -n 's/^test\t\([^\t]*\)\t.*/\1/p' build/run/kv_targets.txt)
fi
cmake --build build/run -j "$jobs" --target "${linked[@]}" "${optimised[@]}"

stage "optimised tests"
build/run/tests/platform/fio/fio_filemap_test
build/run/tests/velkor/velkor_test --gtest_filter='CioMap*:Bypass*'
build/run/tests/e2e/e2e_joint_rows_test
# Two jobs more than there are cores: the cluster's test and the desktop
# tests, started first, spend most of their time waiting for the cluster,
# the X server and the window manager.
(cd build/run && ctest --output-on-failure -j $((jobs + 2)) -L optimised)
