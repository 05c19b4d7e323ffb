#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time, one after the
# other, starting from its seed corpus in fuzz/corpus/<target>/.
#
#   fuzz/run_fuzz.sh [seconds per target, default 20] [target ...]
#
# New inputs go to build-fuzz/corpus/<target>/ (the committed corpus is only read); a crash
# leaves its input in build-fuzz/crashes/ and makes the script exit with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-20}"
shift || true
build="$PWD/build-fuzz"

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQOVA_FUZZ=ON -DQOVA_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_all -j8

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do
    name="$(basename "$source" _fuzz.cpp)"
    targets+=("$name")
  done
fi

status=0
mkdir -p "$build/crashes"
for name in "${targets[@]}"; do
  seeds="$PWD/fuzz/corpus/$name"
  work="$build/corpus/$name"
  mkdir -p "$work" "$seeds"
  echo "== $name: $seconds s"
  if ! "$build/fuzz/fuzz_$name" -print_final_stats=1 -max_total_time="$seconds" -max_len=12000 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$build/crashes/$name-" "$work" "$seeds" 2>"$build/$name.log"; then
    echo "!! $name failed; see $build/$name.log and $build/crashes/"
    tail -n 40 "$build/$name.log"
    status=1
  fi
  grep -E '^stat::number_of_executed_units' "$build/$name.log" || true
done
exit $status
