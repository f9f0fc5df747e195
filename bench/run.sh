#!/usr/bin/env bash
# Benchmarks of zvc with every code generator it is built with, side by side.
# Prints figures; checks nothing.
#
#   bench/run.sh [-i] [-s SECTIONS] [-r RUNS] [-g CONFIGS] [path to zvc]   (default: build/zvc)
#
#   -i  count instructions (valgrind's callgrind) instead of timing the runs
#       of sections 2 to 5: slower, but not disturbed by other work on the
#       machine
#   -s  a comma-separated list of the sections to run: compile, run, micro,
#       gas64, x86 (default all five)
#   -r  runs per figure in sections 2 to 5, the best one counts (default 5)
#   -g  a comma-separated list of the configurations to measure in sections
#       1 to 3 (default every one that compiles and runs a program here):
#       gcc, llvm, gas64 and, for the 32-bit x86 target, x86-gcc, x86-gas and
#       x86-gas-sse
#
# Sections 1 to 3 have a column (or a row) per configuration, side by side; a
# 32-bit configuration's C twins are compiled with gcc -m32.
#
# 1. compile: generated modules of 10k, 100k and 1M lines (procedures,
#    loops, string and arithmetic statements). zvc alone (-r, writing the C,
#    LLVM IR or assembler file) at every size, for linearity; at 10k and
#    100k also "zvc -c" as a whole (zvc and the tools after it: gcc at -O 0,
#    llc, the assembler) and zvc's share of it, against "gcc -O0 -c" on a
#    hand-written C version of the same module, in CPU seconds and lines
#    per second, with the sizes of both C texts.
# 2. run: each program of bench/programs/ beside the same algorithm in C
#    (NAME.twin.c); the program compiled with "zvc -O 2", its twin with
#    "gcc -O2"; C, the program and a copy of the C binary (the control) are
#    run in turn, the best run of each counts; the ratios to C, their
#    geometric mean and the largest.
# 3. micro: the string built-ins MID, LEFT, RIGHT and INSTR and PRINT of a
#    million numbers (bench/micro/), each beside the same operation in C and
#    with Free Pascal's AnsiString (fpc -O2, skipped with a message when fpc
#    is not installed).
# 4. gas64: the same through "-gen gas64": compile speed of "zvc -c -gen
#    gas64" (zvc and as together, no C compiler) on the 10k- and 100k-line
#    modules with their ratio, at the default level and at -O 2, beside fpc
#    -O2 on a Pascal version of the module (when fpc is installed) and as
#    alone on gcc -O2's Intel-syntax text of the hand-written C; and the run
#    times of the programs of section 2 built with "zvc -gen gas64 -O 2"
#    against their C twins.
# 5. x86: the programs of section 2 on the 32-bit x86 target (when its
#    runtime is built): through "-target linux-x86 -gen gcc" and, when that
#    generator is built, "-gen gas", the twin with "gcc -m32 -O2".
#
# Times are CPU seconds (user and system) of the process, measured by
# bench/cputime.c.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
icount=0
sections="compile,run,micro,gas64,x86"
runs=5
only=""
while getopts "is:r:g:" opt; do
    case $opt in
        i) icount=1 ;;
        s) sections=$OPTARG ;;
        r) runs=$OPTARG ;;
        g) only=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
zvc="$(realpath "${1:-$here/../build/zvc}")"
[ -x "$zvc" ] || { echo "no zvc at $zvc (build first)" >&2; exit 1; }
command -v gcc >/dev/null || { echo "gcc is needed" >&2; exit 1; }
command -v bc >/dev/null || { echo "bc is needed" >&2; exit 1; }
if [ "$icount" = 1 ] && ! command -v valgrind >/dev/null; then
    echo "-i needs valgrind (package valgrind)" >&2
    exit 1
fi
fpc=$(command -v fpc || true)
want() { [[ ",$sections," == *",$1,"* ]]; }

work="$(mktemp -d "${TMPDIR:-/tmp}/zvc-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"
gcc -O2 "$here/cputime.c" -o cputime

# The configurations: a name, its zvc options and the options of gcc for the
# C twins. Measured are those that build and run a program here (a generator
# that is not built, or a tool or 32-bit runtime that is missing, leaves its
# configuration out with the reason).
allConfigs=("gcc|-gen gcc|" "llvm|-gen llvm|" "gas64|-gen gas64|" "x86-gcc|-gen gcc -target linux-x86|-m32"
    "x86-gas|-gen gas -target linux-x86|-m32" "x86-gas-sse|-gen gas -target linux-x86 -fpu sse|-m32")
configs=()
declare -A zvcOpts twinOpts
echo 'print "ok"' > probe.bas
for row in "${allConfigs[@]}"; do
    IFS='|' read -r name opts twin <<< "$row"
    if [ -n "$only" ] && [[ ",$only," != *",$name,"* ]]; then continue; fi
    read -r -a optv <<< "$opts"
    if ! "$zvc" "${optv[@]}" probe.bas -x probe.exe > probe.txt 2>&1 || [ "$(./probe.exe 2>&1)" != "ok" ]; then
        [ -n "$only" ] && echo "configuration $name left out: $(head -1 probe.txt)"
        continue
    fi
    configs+=("$name")
    zvcOpts[$name]=$opts
    twinOpts[$name]=$twin
done
[ ${#configs[@]} -gt 0 ] || { echo "no configuration builds and runs a program" >&2; exit 1; }
echo "configurations: ${configs[*]}"
echo
# zvc with the options of a configuration
zv() {
    local name=$1
    shift
    local -a o
    read -r -a o <<< "${zvcOpts[$name]}"
    "$zvc" "${o[@]}" "$@"
}
# the C twin of a program for a configuration: one binary per set of gcc options
twin() {
    local src=$1 exe=$2 flags=${twinOpts[$3]}
    local -a f
    read -r -a f <<< "$flags"
    gcc -O2 "${f[@]}" "$src" -o "$exe" -lm
}

fmt() { printf '%.3f' "$1"; }
calc() { echo "$1" | bc -l; }
# CPU seconds of a command, its standard output into out.txt
cpu() { ./cputime out.txt "$@"; }
# the figure of one run: CPU seconds, or instructions with -i
measure() {
    if [ "$icount" = 1 ]; then
        valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2> vg.txt > out.txt
        sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' vg.txt
    else
        cpu "$@"
    fi
}
unit() { [ "$icount" = 1 ] && echo "Minstr" || echo "s"; }
# a figure as printed: seconds, or millions of instructions
show() {
    if [ "$icount" = 1 ]; then printf '%.1f' "$(calc "$1 / 1000000")"; else fmt "$1"; fi
}
smaller() { [ "$(calc "$1 < $2")" = 1 ]; }

# ---- 1. compile speed ------------------------------------------------------------

# A module of about $1 lines: procedures of 25 lines each, then a main part
# that calls them; gen$1.bas, and the same in C written by hand, hand$1.c.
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
    awk -v procs="$procs" 'BEGIN {
        printf "typedef struct { char *data; long len, size; } str;\n"
        printf "void str_cat(str *d, const char *p, long n);\n"
        printf "void str_cat_int(str *d, long v);\n"
        printf "int printf(const char *format, ...);\n"
        printf "\n"
        for (p = 0; p < procs; p++) {
            printf "double work%d(int n, str *s)\n", p
            printf "{\n"
            printf "    int i, j = 0, k = %d;\n", p
            printf "    double acc = 0.5;\n"
            printf "    const char *t = \"w%d\";\n", p
            printf "    for (i = 1; i <= n; i++) {\n"
            printf "        k = (k * 31 + i) %% 1009;\n"
            printf "        acc = acc * 0.99 + k / 7.0;\n"
            printf "        if (k > 500) {\n"
            printf "            j += k / 3;\n"
            printf "        } else {\n"
            printf "            j -= k << 1;\n"
            printf "        }\n"
            printf "    }\n"
            printf "    while (j > 1000)\n"
            printf "        j /= 2;\n"
            printf "    str_cat(s, t, %d);\n", length("w" p)
            printf "    str_cat_int(s, j);\n"
            printf "    str_cat(s, \",\", 1);\n"
            printf "    switch (j %% 4) {\n"
            printf "    case 0: acc += 1; break;\n"
            printf "    case 1: case 2: acc -= 1; break;\n"
            printf "    default: acc *= 2; break;\n"
            printf "    }\n"
            printf "    return acc + k + s->len;\n"
            printf "}\n"
            printf "\n"
        }
        printf "int main(void)\n{\n"
        printf "    str s = {0, 0, 0};\n"
        printf "    double total = 0;\n"
        for (p = 0; p < procs; p++) printf "    total += work%d(10, &s);\n", p
        printf "    printf(\"%%f %%ld\\n\", total, s.len);\n"
        printf "    return 0;\n}\n"
    }' > "hand$lines.c"
    # the same in Pascal, for fpc's compile speed
    awk -v procs="$procs" 'BEGIN {
        printf "program gen;\n{$mode objfpc}{$H+}\nuses sysutils;\n\n"
        for (p = 0; p < procs; p++) {
            printf "function work%d(n: longint; var s: ansistring): double;\n", p
            printf "var i, j, k: longint; acc: double; t: ansistring;\n"
            printf "begin\n"
            printf "    j := 0; k := %d;\n", p
            printf "    acc := 0.5;\n"
            printf "    t := '\''w%d'\'';\n", p
            printf "    for i := 1 to n do\n"
            printf "    begin\n"
            printf "        k := (k * 31 + i) mod 1009;\n"
            printf "        acc := acc * 0.99 + k / 7.0;\n"
            printf "        if k > 500 then\n"
            printf "            j += k div 3\n"
            printf "        else\n"
            printf "            j -= k shl 1;\n"
            printf "    end;\n"
            printf "    while j > 1000 do\n"
            printf "        j := j div 2;\n"
            printf "    s += t + inttostr(j) + '\'','\'';\n"
            printf "    case j mod 4 of\n"
            printf "    0: acc += 1;\n"
            printf "    1, 2: acc -= 1;\n"
            printf "    else acc *= 2;\n"
            printf "    end;\n"
            printf "    result := acc + k + length(s);\n"
            printf "end;\n"
            printf "\n"
        }
        printf "var s: ansistring; total: double;\nbegin\n    total := 0;\n"
        for (p = 0; p < procs; p++) printf "    total += work%d(10, s);\n", p
        printf "    writeln(total:0:6, '\'' '\'', length(s));\nend.\n"
    }' > "pas$lines.pas"
    wc -l < "gen$lines.bas"
}

# the mean CPU seconds of $1 runs of a command
meancpu() {
    local n=$1 sum=0 t
    shift
    for _ in $(seq "$n"); do
        t=$(cpu "$@")
        sum=$(calc "$sum + $t")
    done
    calc "$sum / $n"
}

if want compile; then
    echo "compile speed (CPU seconds; zvc -c runs the configuration's tools: gcc at -O 0, llc, the assembler;"
    echo "  zvc share: zvc alone / zvc -c; gcc: gcc -O0 -c on the hand-written C)"
    printf '  %-12s %-8s %9s %12s %9s %9s %9s %12s %12s %9s\n' config lines "zvc s" "zvc lines/s" "zvc -c s" \
        "zvc share" "gcc s" "zvc -c l/s" "gcc -O0 l/s" "gcc/zvc"
    declare -A zvcTime
    for size in 10000 100000 1000000; do
        n=$(generate $size)
        reps=3
        [ $size = 1000000 ] && reps=1
        if [ $size != 1000000 ]; then
            ht=$(meancpu $reps gcc -O0 -c "hand$size.c" -o "hand$size.o")
            hl=$(wc -l < "hand$size.c")
        fi
        for cfg in "${configs[@]}"; do
            read -r -a za <<< "${zvcOpts[$cfg]}"
            # zvc alone: the generated file (-r stops after the modules)
            zt=$(meancpu $reps "$zvc" "${za[@]}" -r "gen$size.bas")
            zvcTime[$cfg.$size]=$zt
            if [ $size = 1000000 ]; then
                printf '  %-12s %-8s %9s %12.0f\n' "$cfg" "$n" "$(fmt "$zt")" "$(calc "$n / $zt")"
                continue
            fi
            # zvc -c as a whole, against gcc -O0 -c on the hand-written C version
            ct=$(meancpu $reps "$zvc" "${za[@]}" -c "gen$size.bas")
            printf '  %-12s %-8s %9s %12.0f %9s %8.0f%% %9s %12.0f %12.0f %9s\n' "$cfg" "$n" "$(fmt "$zt")" \
                "$(calc "$n / $zt")" "$(fmt "$ct")" "$(calc "100 * $zt / $ct")" "$(fmt "$ht")" "$(calc "$n / $ct")" \
                "$(calc "$hl / $ht")" "$(fmt "$(calc "$ht / $ct")")"
            if [ "$cfg" = gcc ]; then
                "$zvc" -gen gcc -r "gen$size.bas"
                printf '  %-12s C text: zvc %s lines, %s bytes; by hand %s lines, %s bytes\n' "" \
                    "$(wc -l < "gen$size.c")" "$(wc -c < "gen$size.c")" "$hl" "$(wc -c < "hand$size.c")"
            fi
        done
    done
    for cfg in "${configs[@]}"; do
        printf '  %-12s zvc lines/s at 1M lines / at 10k lines: %s\n' "$cfg" \
            "$(fmt "$(calc "(1000000 / ${zvcTime[$cfg.1000000]}) / (10000 / ${zvcTime[$cfg.10000]})")")"
    done
    echo
fi

# ---- 2. run time ------------------------------------------------------------------

# The best of $runs figures of each command given as NAME=PROGRAM, run in
# turn; sets best[NAME] and output[NAME] (its standard output without blanks).
declare -A best output
interleave() {
    local pair name prog t
    for pair in "$@"; do best[${pair%%=*}]=""; done
    for _ in $(seq "$runs"); do
        for pair in "$@"; do
            name=${pair%%=*}
            prog=${pair#*=}
            t=$(measure "./$prog")
            output[$name]=$(tr -d ' \r' < out.txt | md5sum)
            if [ -z "${best[$name]}" ] || smaller "$t" "${best[$name]}"; then best[$name]=$t; fi
        done
    done
}

# the C twins the configurations need: "c" for gcc without options, "c32" for -m32
twinKey() { [ -n "${twinOpts[$1]}" ] && echo c32 || echo c; }
needs32=0
for cfg in "${configs[@]}"; do [ "$(twinKey "$cfg")" = c32 ] && needs32=1; done

if want run; then
    echo "run time (zvc -O 2 against gcc -O2; $(unit); ratio: the configuration / its C twin; control: a copy of"
    echo "  the C binary)"
    head="$(printf '  %-10s %10s' program C)"
    [ "$needs32" = 1 ] && head+="$(printf ' %10s' "C -m32")"
    for cfg in "${configs[@]}"; do head+="$(printf ' %12s %7s' "$cfg" ratio)"; done
    echo "$head $(printf '%8s' control)  output"
    declare -A logsum count worst
    for cfg in "${configs[@]}"; do logsum[$cfg]=0; count[$cfg]=0; worst[$cfg]=0; done
    for bas in "$here"/programs/*.bas; do
        name=$(basename "$bas" .bas)
        cp "$bas" "$name.bas"
        progs=()
        notes=""
        for cfg in "${configs[@]}"; do
            if zv "$cfg" -O 2 "$name.bas" -x "$name.$cfg" 2> "$name.err"; then
                progs+=("$cfg=$name.$cfg")
            else
                notes+=" $cfg does not compile: $(head -1 "$name.err");"
            fi
        done
        gcc -O2 "$here/programs/$name.twin.c" -o "$name.c.exe" -lm
        progs+=(c="$name.c.exe")
        if [ "$needs32" = 1 ]; then
            if gcc -O2 -m32 "$here/programs/$name.twin.c" -o "$name.c32.exe" -lm 2> /dev/null; then
                progs+=(c32="$name.c32.exe")
            else
                notes+=" gcc -m32 does not build the twin;"
            fi
        fi
        best[k]=""
        if [ "$icount" = 0 ]; then
            cp "$name.c.exe" "$name.copy.exe"
            progs+=(k="$name.copy.exe")
        fi
        best[c32]=""
        interleave "${progs[@]}"
        [ "$icount" = 1 ] && best[k]=${best[c]}
        line="$(printf '  %-10s %10s' "$name" "$(show "${best[c]}")")"
        [ "$needs32" = 1 ] && line+="$(printf ' %10s' "$([ -n "${best[c32]}" ] && show "${best[c32]}" || echo -)")"
        for cfg in "${configs[@]}"; do
            key=$(twinKey "$cfg")
            if [[ " ${progs[*]} " != *" $cfg=$name.$cfg "* ]] || [ -z "${best[$key]}" ]; then
                line+="$(printf ' %12s %7s' - -)"
                continue
            fi
            ratio=$(calc "${best[$cfg]} / ${best[$key]}")
            line+="$(printf ' %12s %7s' "$(show "${best[$cfg]}")" "$(fmt "$ratio")")"
            [ "${output[$cfg]}" = "${output[c]}" ] || notes+=" $cfg differs;"
            logsum[$cfg]=$(calc "${logsum[$cfg]} + l($ratio)")
            count[$cfg]=$((count[$cfg] + 1))
            if smaller "${worst[$cfg]}" "$ratio"; then worst[$cfg]=$ratio; fi
        done
        echo "$line $(printf '%8s' "$(fmt "$(calc "${best[k]} / ${best[c]}")")")  ${notes:-same}"
    done
    for cfg in "${configs[@]}"; do
        if [ "${count[$cfg]}" -gt 0 ]; then
            printf '  %-12s geometric mean of the ratios: %s, largest: %s\n' "$cfg" \
                "$(fmt "$(calc "e(${logsum[$cfg]} / ${count[$cfg]})")")" "$(fmt "${worst[$cfg]}")"
        fi
    done
    echo
fi

# ---- 3. string built-ins and PRINT ---------------------------------------------------

if want micro; then
    echo "string built-ins and PRINT ($(unit); zvc -O 2, gcc -O2, fpc -O2 with AnsiString; ratios: the"
    echo "  configuration / its C twin, and / fpc)"
    [ -n "$fpc" ] || echo "  fpc is not installed (package fp-compiler): the Pascal column is skipped"
    head="$(printf '  %-8s' op)"
    for cfg in "${configs[@]}"; do head+="$(printf ' %12s' "$cfg")"; done
    head+="$(printf ' %10s %10s' fpc C)"
    [ "$needs32" = 1 ] && head+="$(printf ' %10s' "C -m32")"
    for cfg in "${configs[@]}"; do head+="$(printf ' %12s' "$cfg/C")"; done
    for cfg in "${configs[@]}"; do head+="$(printf ' %12s' "$cfg/fpc")"; done
    echo "$head"
    for bas in "$here"/micro/*.bas; do
        name=$(basename "$bas" .bas)
        cp "$bas" "$here/micro/$name.twin.c" .
        [ -f "$here/micro/$name.pas" ] && cp "$here/micro/$name.pas" .
        progs=()
        notes=""
        for cfg in "${configs[@]}"; do
            if zv "$cfg" -O 2 "$name.bas" -x "$name.$cfg" 2> "$name.err"; then
                progs+=("$cfg=$name.$cfg")
            else
                notes+=" $cfg does not compile: $(head -1 "$name.err");"
            fi
        done
        gcc -O2 "$name.twin.c" -o "$name.c.exe"
        progs+=(c="$name.c.exe")
        best[c32]=""
        [ "$needs32" = 1 ] && gcc -O2 -m32 "$name.twin.c" -o "$name.c32.exe" 2> /dev/null && progs+=(c32="$name.c32.exe")
        best[p]=""
        output[p]=""
        if [ -n "$fpc" ] && "$fpc" -O2 -v0 "$name.pas" -o"$name.pas.exe" > "$name.fpc.txt" 2>&1; then
            progs+=(p="$name.pas.exe")
        fi
        interleave "${progs[@]}"
        figures="" toC="" toP=""
        for cfg in "${configs[@]}"; do
            key=$(twinKey "$cfg")
            if [[ " ${progs[*]} " != *" $cfg=$name.$cfg "* ]]; then
                figures+="$(printf ' %12s' -)"
                toC+="$(printf ' %12s' -)"
                toP+="$(printf ' %12s' -)"
                continue
            fi
            figures+="$(printf ' %12s' "$(show "${best[$cfg]}")")"
            r=-
            [ -n "${best[$key]}" ] && r=$(fmt "$(calc "${best[$cfg]} / ${best[$key]}")")
            [ "${output[$cfg]}" = "${output[c]}" ] || notes+=" $cfg differs from C;"
            toC+="$(printf ' %12s' "$r")"
            r=-
            if [ -n "${best[p]}" ]; then
                r=$(fmt "$(calc "${best[$cfg]} / ${best[p]}")")
                [ "${output[p]}" = "${output[$cfg]}" ] || notes+=" $cfg differs from fpc;"
            fi
            toP+="$(printf ' %12s' "$r")"
        done
        pf=-
        [ -n "${best[p]}" ] && pf=$(show "${best[p]}")
        line="$(printf '  %-8s' "$name")$figures$(printf ' %10s %10s' "$pf" "$(show "${best[c]}")")"
        [ "$needs32" = 1 ] && line+="$(printf ' %10s' "$([ -n "${best[c32]}" ] && show "${best[c32]}" || echo -)")"
        echo "$line$toC$toP${notes:+ ($notes )}"
    done
fi

# ---- 4. the 64-bit assembler generator ------------------------------------------------

if want gas64; then
    # zvc writes assembler text that as turns into the object, no C compiler
    # between: CPU seconds of zvc (-r) and of as (the driver's own command line)
    echo "compile speed (zvc -c -gen gas64: zvc and as; CPU seconds)"
    printf '  %-8s %10s %10s %10s %16s\n' lines "zvc s" "as s" "total s" "lines/s (both)"
    declare -A g64Total
    for size in 10000 100000; do
        [ -f "gen$size.bas" ] || generate $size > /dev/null
        n=$(wc -l < "gen$size.bas")
        zt=$(meancpu 3 "$zvc" -gen gas64 -r "gen$size.bas")
        asline=$("$zvc" -gen gas64 -v -c "gen$size.bas" -R | sed -n 's/^assembling: *//p' | head -1)
        read -r -a asargs <<< "$(echo "$asline" | sed 's/"//g')"
        at=$(meancpu 3 "${asargs[@]}")
        tt=$(calc "$zt + $at")
        g64Total[$size]=$tt
        printf '  %-8s %10s %10s %10s %16.0f\n' "$n" "$(fmt "$zt")" "$(fmt "$at")" "$(fmt "$tt")" "$(calc "$n / $tt")"
        zt=$(meancpu 3 "$zvc" -gen gas64 -O 2 -r "gen$size.bas")
        at=$(meancpu 3 "${asargs[@]}")
        tt=$(calc "$zt + $at")
        printf '  %-8s %10s %10s %10s %16.0f  (-O 2)\n' "$n" "$(fmt "$zt")" "$(fmt "$at")" "$(fmt "$tt")" "$(calc "$n / $tt")"
    done
    printf '  100k lines / 10k lines: zvc and as %s\n' "$(fmt "$(calc "${g64Total[100000]} / ${g64Total[10000]}")")"
    # the same module through fpc -O2 (to an object: -Cn leaves the link out)
    # and, for scale, as alone on the Intel-syntax text of gcc -O2 for the
    # hand-written C version
    for size in 10000 100000; do
        n=$(wc -l < "gen$size.bas")
        gcc -O2 -S -masm=intel "hand$size.c" -o "hand$size.O2.s"
        ht=$(meancpu 3 as --64 "hand$size.O2.s" -o "hand$size.O2.o")
        line="$(printf '  %-8s as on gcc -O2 text of the C version: %s s (%.0f lines/s)' "$n" "$(fmt "$ht")" "$(calc "$n / $ht")")"
        if [ -n "$fpc" ]; then
            reps=3
            [ $size = 100000 ] && reps=1
            if "$fpc" -O2 -Cn -v0 "pas$size.pas" > "pas$size.txt" 2>&1; then
                pt=$(meancpu $reps "$fpc" -O2 -Cn -v0 "pas$size.pas")
                line+="$(printf '; fpc -O2: %s s (%.0f lines/s); zvc and as / fpc: %s (goal 10)' "$(fmt "$pt")" \
                    "$(calc "$n / $pt")" "$(fmt "$(calc "$pt / ${g64Total[$size]}")")")"
            else
                line+="; fpc does not compile the Pascal version (pas$size.txt)"
            fi
        fi
        echo "$line"
    done
    [ -n "$fpc" ] || echo "  fpc is not installed (package fp-compiler): its compile speed is skipped"
    echo

    echo "run time (zvc -gen gas64 -O 2 against gcc -O2; $(unit))"
    printf '  %-10s %10s %10s %8s  %s\n' program "gas64" "C" ratio output
    logsum=0
    count=0
    for bas in "$here"/programs/*.bas; do
        name=$(basename "$bas" .bas)
        cp "$bas" "$name.bas"
        if ! "$zvc" -gen gas64 -O 2 "$name.bas" -x "$name.g64" 2> "$name.err"; then
            printf '  %-10s does not compile: %s\n' "$name" "$(head -1 "$name.err")"
            continue
        fi
        [ -x "$name.c.exe" ] || gcc -O2 "$here/programs/$name.twin.c" -o "$name.c.exe" -lm
        interleave c="$name.c.exe" g="$name.g64"
        ratio=$(calc "${best[g]} / ${best[c]}")
        same=$([ "${output[g]}" = "${output[c]}" ] && echo same || echo "differs")
        printf '  %-10s %10s %10s %8s  %s\n' "$name" "$(show "${best[g]}")" "$(show "${best[c]}")" "$(fmt "$ratio")" "$same"
        logsum=$(calc "$logsum + l($ratio)")
        count=$((count + 1))
    done
    if [ "$count" -gt 0 ]; then
        printf '  geometric mean of the ratios: %s\n' "$(fmt "$(calc "e($logsum / $count)")")"
    fi
    echo
fi

# ---- 5. run time on the 32-bit x86 target -------------------------------------------

if want x86; then
    x86lib=$("$zvc" -target linux-x86 -print zvlibdir)
    if [ ! -f "$x86lib/libzv.a" ]; then
        echo "run time on linux-x86: skipped, no 32-bit runtime in $x86lib"
        exit 0
    fi
    gens=(gcc)
    printf 'print 1\n' > probe.bas
    if "$zvc" -target linux-x86 -gen gas probe.bas -x probe.x86 2>/dev/null; then gens+=(gas); fi
    echo
    echo "run time on linux-x86 (zvc -O 2 $(printf -- '-gen %s, ' "${gens[@]}" | sed 's/, $//') against gcc -m32 -O2;" \
        "$(unit))"
    printf '  %-10s' program
    for g in "${gens[@]}"; do printf ' %10s %8s' "$g" "$g/C"; done
    printf ' %10s  %s\n' C output
    declare -A logsum86
    for g in "${gens[@]}"; do logsum86[$g]=0; done
    count=0
    for bas in "$here"/programs/*.bas; do
        name=$(basename "$bas" .bas)
        cp "$bas" "$name.bas"
        gcc -m32 -O2 "$here/programs/$name.twin.c" -o "$name.c32.exe" -lm
        progs=(c="$name.c32.exe")
        same=same
        for g in "${gens[@]}"; do
            if "$zvc" -target linux-x86 -gen "$g" -O 2 "$name.bas" -x "$name.$g.x86" 2> "$name.err"; then
                progs+=("$g=$name.$g.x86")
            else
                same="-gen $g does not compile: $(head -1 "$name.err")"
            fi
        done
        interleave "${progs[@]}"
        line=$(printf '  %-10s' "$name")
        for g in "${gens[@]}"; do
            if [ ! -f "$name.$g.x86" ]; then
                line+=$(printf ' %19s' "-")
                continue
            fi
            line+=$(printf ' %10s %8s' "$(show "${best[$g]}")" "$(fmt "$(calc "${best[$g]} / ${best[c]}")")")
            [ "${output[$g]}" = "${output[c]}" ] || same="differs (-gen $g)"
        done
        printf '%s %10s  %s\n' "$line" "$(show "${best[c]}")" "$same"
        if [ "${#progs[@]}" = $((${#gens[@]} + 1)) ]; then
            for g in "${gens[@]}"; do logsum86[$g]=$(calc "${logsum86[$g]} + l(${best[$g]} / ${best[c]})"); done
            count=$((count + 1))
        fi
    done
    if [ "$count" -gt 0 ]; then
        for g in "${gens[@]}"; do
            printf '  geometric mean of the ratios, -gen %s: %s\n' "$g" "$(fmt "$(calc "e(${logsum86[$g]} / $count)")")"
        done
    fi
fi
