#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the whole suite (GUI tests offscreen).
#
#   ./scripts/sanitize.sh                 # RelWithDebInfo, then Debug
#   ./scripts/sanitize.sh Debug           # one build type
#   JOBS=1 ./scripts/sanitize.sh          # fewer parallel compilations
#
# Each build type has its own folder (build-asan-relwithdebinfo, build-asan-debug).
# The Debug build keeps Qt's and our own assertions, which RelWithDebInfo compiles
# out. Any sanitizer report ends the test that made it (halt_on_error), so a clean
# run is a run without reports. Leaks of Qt's and fontconfig's own statics are
# suppressed in scripts/lsan.supp, each line explained there.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
types=("$@")
[ ${#types[@]} -eq 0 ] && types=(RelWithDebInfo Debug)
jobs=${JOBS:-2}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

status=0
summary=()
for type in "${types[@]}"; do
  dir="build-asan-${type,,}"
  echo "== $type in $dir"
  if ! cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DMARVOLIN_BUILD_BENCH=OFF >/dev/null ||
     ! nice -n 10 cmake --build "$dir" -j "$jobs" -- -k 0; then
    summary+=("$type: build failed")
    status=1
    continue
  fi
  if (cd "$dir" && nice -n 10 ctest -j "$jobs" --output-on-failure); then
    summary+=("$type: all tests passed without a sanitizer report")
  else
    summary+=("$type: FAILED (see above)")
    status=1
  fi
done
echo "== sanitizer run"
printf '%s\n' "${summary[@]}"
exit $status
