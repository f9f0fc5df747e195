#!/usr/bin/env bash
# Runs the differential tester over any number of seeds, several processes at
# once, and collects the reduced programs of the faults it finds.
#
# usage: tests/fuzz/diff/run_diff.sh [-b BUILD] [-j JOBS] [-o OUT] [-a] FIRST LAST [zvdiff options]
#   BUILD  the build folder (default build), OUT the folder of the reduced
#   cases (default BUILD/diff_faults), JOBS processes (default 4).
#   -a     every generator in turn, as the tests do: gcc, llvm and gas64 (the
#          last two against gcc), each also in the zvlite and qb dialects and
#          with register pressure, and the 32-bit x86 ones (gas with the
#          x87 on exact floating-point values, gcc with SSE), each in a folder
#          of OUT of its own; the zvdiff options are added to every one.
set -euo pipefail
build=build jobs=4 out= all=
while getopts "b:j:o:a" opt; do
  case $opt in
    b) build=$OPTARG ;;
    j) jobs=$OPTARG ;;
    o) out=$OPTARG ;;
    a) all=1 ;;
    *) exit 2 ;;
  esac
done
if [ -n "$all" ]; then
  shift $((OPTIND - 1))
  [ $# -ge 2 ] || { echo "usage: $0 -a [-b BUILD] [-j JOBS] [-o OUT] FIRST LAST [zvdiff options]" >&2; exit 2; }
  first=$1 last=$2
  shift 2
  out=${out:-$build/diff_faults}
  x86gas=(--backend gas --target linux-x86 --exact-float --versus gcc)
  x86gcc=(--backend gcc --target linux-x86 --option -fpu --option sse)
  status=0
  run() {
    local name=$1
    shift
    echo "== $name"
    "$0" -b "$build" -j "$jobs" -o "$out/$name" "$first" "$last" "$@" || status=1
  }
  run gcc --backend gcc "$@"
  run llvm --backend llvm --versus gcc "$@"
  run gas64 --backend gas64 --versus gcc "$@"
  for d in zvlite qb; do
    run gcc-$d --backend gcc --dialect $d "$@"
    run llvm-$d --backend llvm --versus gcc --dialect $d "$@"
    run gas64-$d --backend gas64 --versus gcc --dialect $d "$@"
  done
  run llvm-pressure --backend llvm --versus gcc --pressure "$@"
  run gas64-pressure --backend gas64 --versus gcc --pressure "$@"
  run x86-gas "${x86gas[@]}" "$@"
  run x86-gas-qb "${x86gas[@]}" --dialect qb "$@"
  run x86-gas-pressure "${x86gas[@]}" --pressure "$@"
  run x86-gcc-sse "${x86gcc[@]}" "$@"
  run x86-gcc-sse-qb "${x86gcc[@]}" --dialect qb "$@"
  exit $status
fi
shift $((OPTIND - 1))
[ $# -ge 2 ] || { echo "usage: $0 [-b BUILD] [-j JOBS] [-o OUT] FIRST LAST [zvdiff options]" >&2; exit 2; }
first=$1 last=$2
shift 2
out=${out:-$build/diff_faults}
tool=$build/tests/fuzz/diff/zvdiff
[ -x "$tool" ] || { echo "$tool is not built (cmake --build $build --target zvdiff)" >&2; exit 2; }
mkdir -p "$out"
total=$((last - first + 1))
chunk=$(( (total + jobs - 1) / jobs ))
pids=()
for ((a = first; a <= last; a += chunk)); do
  b=$((a + chunk - 1))
  [ "$b" -gt "$last" ] && b=$last
  "$tool" --zvc "$build/zvc" --seeds "$a-$b" --out "$out" "$@" > "$out/log_$a-$b.txt" 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do
  wait "$p" || status=1
done
grep -h "^zvdiff:\|^seed\|reduced to" "$out"/log_*.txt || true
exit $status
