#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang's libFuzzer (and AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for a while.
#
#   ./scripts/fuzz.sh [SECONDS] [TARGET...]     # default 600 seconds, every target
#   MERGE=1 ./scripts/fuzz.sh 600               # afterwards, add the new inputs that
#                                               # reach new code to fuzz/corpus/
#
# The targets run at the same time, each on a copy of its corpus in
# build-fuzz/corpus/; a finding is written as build-fuzz/crash-* and ends that
# target with status 1. Needs clang and libclang-rt-14-dev (not needed by the
# normal build and tests, which only replay the corpus).
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(jet_fuzz rtf_fuzz lang_fuzz)
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DMARVOLIN_FUZZ=ON -DMARVOLIN_BUILD_BENCH=OFF -DMARVOLIN_BUILD_TESTS=OFF >/dev/null || exit 1
nice -n 15 cmake --build build-fuzz -j "${JOBS:-2}" --target "${targets[@]}" || exit 1

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=0"
status=0
pids=()
for t in "${targets[@]}"; do
  work="build-fuzz/corpus/$t"
  mkdir -p "$work"
  cp -n fuzz/corpus/"$t"/* "$work"/ 2>/dev/null
  (cd build-fuzz && nice -n 15 ./bin/"$t" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="crash-$t-" "corpus/$t" \
    >"$t.log" 2>&1) &
  pids+=($!)
done
for i in "${!pids[@]}"; do
  t=${targets[$i]}
  if ! wait "${pids[$i]}"; then
    status=1
    echo "== $t: FINDING (see build-fuzz/$t.log)"
  fi
  echo "== $t"
  grep -E "^#[0-9]+.*(DONE|cov:)" "build-fuzz/$t.log" | tail -1
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "build-fuzz/$t.log"
  if [ "${MERGE:-0}" = 1 ]; then
    (cd build-fuzz && ./bin/"$t" -merge=1 "../fuzz/corpus/$t" "corpus/$t" >"$t.merge.log" 2>&1)
  fi
done
exit $status
