#!/usr/bin/env bash
# Benchmarks of zvc with the C code generator. Prints figures; checks nothing.
#
#   bench/run.sh [path to zvc]        (default: build/zvc)
#
# 1. Compile speed: generated modules of 10k and 100k lines (procedures,
#    loops, string and arithmetic statements) compiled with "zvc -c": the
#    time zvc itself takes (writing the C file), the time gcc takes on that
#    file (the driver's own gcc command line, at -O 0), in CPU seconds, lines
#    per second and zvc's peak memory.
# 2. Run time: each program of bench/programs/ in the language beside the
#    same algorithm in C (NAME.twin.c); the program compiled with "zvc -O 2",
#    its twin with "gcc -O2"; the best of five runs each, the ratio per
#    program and the geometric mean of the ratios.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
zvc="$(realpath "${1:-$here/../build/zvc}")"
[ -x "$zvc" ] || { echo "no zvc at $zvc (build first)" >&2; exit 1; }
command -v gcc >/dev/null || { echo "gcc is needed" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is needed (package time)" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/zvc-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }
fmt() { printf '%.3f' "$1"; }
# CPU seconds (user + system) of a command; its peak memory in KB goes to mem.txt
cputime() {
    /usr/bin/time -f "%U %S %M" -o cpu.txt "$@" >/dev/null
    read -r user sys peak < cpu.txt
    echo "$peak" > mem.txt
    echo "$user + $sys" | bc -l
}

# ---- 1. compile speed ------------------------------------------------------------

# A module of about $1 lines: procedures of 25 lines each, then a main part
# that calls them.
generate() {
    local lines=$1 procs
    procs=$((lines / 25))
    awk -v procs="$procs" 'BEGIN {
        for (p = 0; p < procs; p++) {
            printf "function work%d(byval n as long, byref s as string) as double\n", p
            printf "    dim as long i, j, k = %d\n", p
            printf "    dim as double acc = 0.5\n"
            printf "    dim as string t = \"w%d\"\n", p
            printf "    for i = 1 to n\n"
            printf "        k = (k * 31 + i) mod 1009\n"
            printf "        acc = acc * 0.99 + k / 7.0\n"
            printf "        if k > 500 then\n"
            printf "            j += k \\ 3\n"
            printf "        else\n"
            printf "            j -= k shl 1\n"
            printf "        end if\n"
            printf "    next\n"
            printf "    while j > 1000\n"
            printf "        j \\= 2\n"
            printf "    wend\n"
            printf "    s += t + str(j) + \",\"\n"
            printf "    select case j mod 4\n"
            printf "    case 0: acc += 1\n"
            printf "    case 1, 2: acc -= 1\n"
            printf "    case else: acc *= 2\n"
            printf "    end select\n"
            printf "    return acc + k + len(s)\n"
            printf "end function\n"
            printf "\n"
        }
        printf "dim as string s\n"
        printf "dim as double total\n"
        for (p = 0; p < procs; p++) printf "total += work%d(10, s)\n", p
        printf "print total, len(s)\n"
    }' > "gen$lines.bas"
    wc -l < "gen$lines.bas"
}

echo "compile speed (zvc -c, C at -O 0; CPU seconds)"
printf '  %-8s %10s %10s %10s %10s %14s %12s\n' lines "zvc s" "gcc s" "total s" "zvc/gcc" "lines/s (zvc)" "peak MB"
declare -A zvcTime totalTime
for size in 10000 100000; do
    n=$(generate $size)
    # zvc alone: the C file (-r stops after the modules), the mean of five
    # runs; its peak memory
    zt=0
    for _ in 1 2 3 4 5; do zt=$(echo "$zt + $(cputime "$zvc" -r "gen$size.bas") / 5" | bc -l); done
    peak=$(echo "$(cat mem.txt) / 1024" | bc -l)
    # gcc on that file with the command line the driver runs
    gccline=$("$zvc" -v -c "gen$size.bas" -R -RR | sed -n 's/^compiling C: *//p' | head -1)
    read -r -a gccargs <<< "$(echo "$gccline" | sed 's/"//g')"
    gt=$(cputime "${gccargs[@]}")
    zvcTime[$size]=$zt
    totalTime[$size]=$(echo "$zt + $gt" | bc -l)
    printf '  %-8s %10s %10s %10s %10s %14.0f %12.1f\n' "$n" "$(fmt "$zt")" "$(fmt "$gt")" \
        "$(fmt "$(echo "$zt + $gt" | bc -l)")" "$(fmt "$(echo "$zt / $gt" | bc -l)")" \
        "$(echo "$n / $zt" | bc -l)" "$peak"
done
printf '  100k lines / 10k lines: zvc %s, zvc and gcc %s\n' \
    "$(fmt "$(echo "${zvcTime[100000]} / ${zvcTime[10000]}" | bc -l)")" \
    "$(fmt "$(echo "${totalTime[100000]} / ${totalTime[10000]}" | bc -l)")"
echo

# ---- 2. run time ------------------------------------------------------------------

best() {
    local best="" t0 t1 t
    for _ in 1 2 3 4 5; do
        t0=$(now)
        "$@" > out.txt
        t1=$(now)
        t=$(elapsed "$t0" "$t1")
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
    done
    echo "$best"
}

echo "run time (zvc -O 2 against gcc -O2)"
printf '  %-10s %10s %10s %8s  %s\n' program "zvc s" "C s" ratio output
logsum=0
count=0
for bas in "$here"/programs/*.bas; do
    name=$(basename "$bas" .bas)
    cp "$bas" "$name.bas"
    if ! "$zvc" -O 2 "$name.bas" -x "$name.zv" 2> "$name.err"; then
        printf '  %-10s does not compile: %s\n' "$name" "$(head -1 "$name.err")"
        continue
    fi
    gcc -O2 "$here/programs/$name.twin.c" -o "$name.c.exe" -lm
    tz=$(best "./$name.zv")
    outz=$(tr -d ' \r' < out.txt)
    tc=$(best "./$name.c.exe")
    outc=$(tr -d ' \r' < out.txt)
    ratio=$(echo "$tz / $tc" | bc -l)
    same=$([ "$outz" = "$outc" ] && echo same || echo "differs: $outz / $outc")
    printf '  %-10s %10s %10s %8s  %s\n' "$name" "$(fmt "$tz")" "$(fmt "$tc")" "$(fmt "$ratio")" "$same"
    logsum=$(echo "$logsum + l($ratio)" | bc -l)
    count=$((count + 1))
done
if [ "$count" -gt 0 ]; then
    printf '  geometric mean of the ratios: %s\n' "$(fmt "$(echo "e($logsum / $count)" | bc -l)")"
fi
