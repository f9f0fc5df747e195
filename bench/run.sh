#!/usr/bin/env bash
# Benchmarks of zvc with its text code generators, the C one (-gen gcc) and
# the LLVM one (-gen llvm, when llc is installed). Prints figures; checks
# nothing.
#
#   bench/run.sh [path to zvc]        (default: build/zvc)
#
# 1. Compile speed: generated modules of 10k and 100k lines (procedures,
#    loops, string and arithmetic statements) compiled with "zvc -c": per
#    generator the time zvc itself takes (writing the C or LLVM IR file), the
#    time its tool takes on that file (the driver's own gcc or llc command
#    line, at -O 0), in CPU seconds, lines per second and zvc's peak memory.
# 2. Run time: each program of bench/programs/ in the language beside the
#    same algorithm in C (NAME.twin.c); the program compiled with "zvc -O 2"
#    by each generator, its twin with "gcc -O2"; the best of five runs each,
#    the ratio per program and the geometric mean of the ratios.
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

generators=(gcc)
command -v llc >/dev/null && generators+=(llvm)
declare -A toolLabel=([gcc]="compiling C" [llvm]="compiling LLVM IR")
declare -A toolName=([gcc]=gcc [llvm]=llc)

for gen in "${generators[@]}"; do
    tool=${toolName[$gen]}
    echo "compile speed, -gen $gen (zvc -c, $tool at -O 0; CPU seconds)"
    printf '  %-8s %10s %10s %10s %10s %14s %12s\n' lines "zvc s" "$tool s" "total s" "zvc/$tool" "lines/s (zvc)" "peak MB"
    declare -A zvcTime=() totalTime=()
    for size in 10000 100000; do
        n=$(generate $size)
        # zvc alone: the generated file (-r stops after the modules), the mean
        # of five runs; its peak memory
        zt=0
        for _ in 1 2 3 4 5; do zt=$(echo "$zt + $(cputime "$zvc" -gen "$gen" -r "gen$size.bas") / 5" | bc -l); done
        peak=$(echo "$(cat mem.txt) / 1024" | bc -l)
        # the tool on that file with the command line the driver runs
        toolline=$("$zvc" -gen "$gen" -v -c "gen$size.bas" -R -RR | sed -n "s/^${toolLabel[$gen]}: *//p" | head -1)
        read -r -a toolargs <<< "$(echo "$toolline" | sed 's/"//g')"
        tt=$(cputime "${toolargs[@]}")
        zvcTime[$size]=$zt
        totalTime[$size]=$(echo "$zt + $tt" | bc -l)
        printf '  %-8s %10s %10s %10s %10s %14.0f %12.1f\n' "$n" "$(fmt "$zt")" "$(fmt "$tt")" \
            "$(fmt "$(echo "$zt + $tt" | bc -l)")" "$(fmt "$(echo "$zt / $tt" | bc -l)")" \
            "$(echo "$n / $zt" | bc -l)" "$peak"
    done
    printf '  100k lines / 10k lines: zvc %s, zvc and %s %s\n' \
        "$(fmt "$(echo "${zvcTime[100000]} / ${zvcTime[10000]}" | bc -l)")" "$tool" \
        "$(fmt "$(echo "${totalTime[100000]} / ${totalTime[10000]}" | bc -l)")"
    echo
done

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

echo "run time (zvc -O 2 against gcc -O2; ratio = zvc / C)"
header="  $(printf '%-10s %10s' program 'C s')"
for gen in "${generators[@]}"; do header+="$(printf ' %12s %8s' "$gen s" ratio)"; done
echo "$header  output"
declare -A logsum=() count=()
for gen in "${generators[@]}"; do logsum[$gen]=0; count[$gen]=0; done
for bas in "$here"/programs/*.bas; do
    name=$(basename "$bas" .bas)
    cp "$bas" "$name.bas"
    gcc -O2 "$here/programs/$name.twin.c" -o "$name.c.exe" -lm
    tc=$(best "./$name.c.exe")
    outc=$(tr -d ' \r' < out.txt)
    line="  $(printf '%-10s %10s' "$name" "$(fmt "$tc")")"
    notes=""
    for gen in "${generators[@]}"; do
        if ! "$zvc" -gen "$gen" -O 2 "$name.bas" -x "$name.$gen" 2> "$name.err"; then
            line+="$(printf ' %12s %8s' '-' '-')"
            notes+=" $gen does not compile: $(head -1 "$name.err");"
            continue
        fi
        tz=$(best "./$name.$gen")
        outz=$(tr -d ' \r' < out.txt)
        ratio=$(echo "$tz / $tc" | bc -l)
        line+="$(printf ' %12s %8s' "$(fmt "$tz")" "$(fmt "$ratio")")"
        [ "$outz" = "$outc" ] || notes+=" $gen differs: $outz / $outc;"
        logsum[$gen]=$(echo "${logsum[$gen]} + l($ratio)" | bc -l)
        count[$gen]=$((count[$gen] + 1))
    done
    echo "$line  ${notes:-same}"
done
for gen in "${generators[@]}"; do
    if [ "${count[$gen]}" -gt 0 ]; then
        printf '  geometric mean of the ratios, -gen %s: %s\n' "$gen" \
            "$(fmt "$(echo "e(${logsum[$gen]} / ${count[$gen]})" | bc -l)")"
    fi
done
