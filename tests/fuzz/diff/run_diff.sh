#!/usr/bin/env bash
# Runs the differential tester over any number of seeds, several processes at
# once, and collects the reduced programs of the faults it finds.
#
# usage: tests/fuzz/diff/run_diff.sh [-b BUILD] [-j JOBS] [-o OUT] FIRST LAST [zvdiff options]
#   BUILD  the build folder (default build), OUT the folder of the reduced
#   cases (default BUILD/diff_faults), JOBS processes (default 4).
set -euo pipefail
build=build jobs=4 out=
while getopts "b:j:o:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    j) jobs=$OPTARG ;;
    o) out=$OPTARG ;;
    *) exit 2 ;;
  esac
done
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
