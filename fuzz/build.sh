#!/bin/sh
# Build the model database fuzzer, the MD-file fuzzer, the results-file
# readers' fuzzer, the frame description reader's fuzzer and the command
# reader's fuzzer with clang,
# libFuzzer and the address and undefined-behaviour sanitizers, in
# build/fuzz.  Not part of CI.
#   fuzz/build.sh                 build build/fuzz/fuzz/ds_fuzzer, build/fuzz/fuzz/md/md_fuzzer,
#                                 build/fuzz/fuzz/results/rslt_fuzzer
#                                 build/fuzz/fuzz/describe/describe_fuzzer
#                                 and build/fuzz/fuzz/cmd/cmd_fuzzer
#   build/fuzz/fuzz/ds_fuzzer -max_total_time=600 -jobs=1 -close_fd_mask=3 \
#       -max_len=131072 work_corpus fuzz/corpus
#   build/fuzz/fuzz/ds_fuzzer -merge=1 fuzz/corpus work_corpus
#   build/fuzz/fuzz/md/md_fuzzer -max_total_time=1800 -close_fd_mask=3 \
#       -max_len=16384 work_mdcorpus fuzz/md/corpus
#   build/fuzz/fuzz/md/md_fuzzer -merge=1 fuzz/md/corpus work_mdcorpus
#   build/fuzz/fuzz/results/rslt_fuzzer -max_total_time=600 -jobs=1 -close_fd_mask=3 \
#       -max_len=262144 work_rsltcorpus fuzz/results/corpus
#   build/fuzz/fuzz/results/rslt_fuzzer -set_cover_merge=1 -use_counters=0 \
#       new_rsltcorpus fuzz/results/corpus work_rsltcorpus
#   (its inputs are whole results files: keep only those that reach new code)
#   build/fuzz/fuzz/describe/describe_fuzzer -max_total_time=600 -max_len=16384 \
#       work_desccorpus fuzz/describe/corpus
#   build/fuzz/fuzz/describe/describe_fuzzer -merge=1 fuzz/describe/corpus work_desccorpus
#   build/fuzz/fuzz/cmd/cmd_fuzzer -max_total_time=1800 -max_len=4096 \
#       work_cmdcorpus fuzz/cmd/corpus
#   (each input runs the program's entry, linked into the fuzzer, in a child
#   process that hands its coverage counters back to the fuzzer)
set -e
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
  if command -v apt-get >/dev/null 2>&1; then
    apt-get install -y clang
  else
    echo "build.sh: clang++ is needed" >&2
    exit 1
  fi
fi
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1 -g"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$PWD/fuzz/warn-only.sh" \
  -DCMAKE_BUILD_TYPE=Debug -DKV_TESTS=OFF -DKV_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build/fuzz -j3 --target ds_fuzzer ds_fuzz_seed md_fuzzer md_fuzz_seed \
  rslt_fuzzer rslt_fuzz_seed describe_fuzzer cmd_fuzzer
