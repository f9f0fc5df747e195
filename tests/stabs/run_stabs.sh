#!/bin/bash
# The stabs records of -gen gas on linux-x86, end to end: a program with an
# included procedure is compiled with and without -g, both print the same;
# gdb stops at lines of both files, steps by line and prints locals,
# parameters, statics, globals, record fields and array elements with their
# types; objdump -G lists the records the program's symbols need, and those
# of a module of types.
#
# usage: run_stabs.sh ZVC SOURCE_DIR WORK_DIR RUNTIME_LIBRARY
# Exits 77 with the reason when a tool or the 32-bit runtime is missing.
set -u
zvc=$1
src=$(cd "$2" && pwd) || exit 1
work=$3
runtime=$4

skip() {
    echo "skipped: $1"
    exit 77
}
fail() {
    echo "FAILED: $1"
    exit 1
}

[ -f "$runtime" ] || skip "no 32-bit runtime ($runtime)"
command -v gdb >/dev/null 2>&1 || skip "gdb is not installed"
command -v objdump >/dev/null 2>&1 || skip "objdump is not installed"

# Every line of the expectation file (comments and empty lines aside) must
# be part of a line of the output, in the file's order.
expect_in_order() {
    local output=$1 expect=$2
    local -a lines
    mapfile -t lines <"$output"
    local i=0 n=${#lines[@]} want
    while IFS= read -r want; do
        [[ -z "$want" || "$want" == \#* ]] && continue
        while ((i < n)) && [[ "${lines[i]}" != *"$want"* ]]; do
            i=$((i + 1))
        done
        if ((i >= n)); then
            echo "missing (in this order): $want"
            echo "---- $output"
            cat "$output"
            return 1
        fi
        i=$((i + 1))
    done <"$expect"
}

rm -rf "$work"
mkdir -p "$work" || fail "cannot make $work"
cp "$src/stabs_gdb.bas" "$src/stabs_inc.bi" "$src/stabs_types.bas" "$work/" || fail "cannot copy the programs"
cd "$work" || fail "cannot enter $work"

"$zvc" -target linux-x86 -gen gas -g stabs_gdb.bas -x with_g || fail "compiling with -g"
"$zvc" -target linux-x86 -gen gas stabs_gdb.bas -x without_g || fail "compiling without -g"
./with_g >with_g.out 2>&1 || fail "the program built with -g failed"
./without_g >without_g.out 2>&1 || fail "the program built without -g failed"
cmp -s with_g.out without_g.out || fail "the output differs with -g: $(diff with_g.out without_g.out)"

# a sanitized runtime's leak check cannot run under ptrace
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    gdb -nx -readnow -batch -x "$src/stabs_gdb.gdb" ./with_g >gdb.out 2>&1
expect_in_order gdb.out "$src/stabs_gdb.expect" || fail "gdb session"

# type, desc and text (- for line and block records) of each record
records() {
    objdump -G "$1" >"$2.raw" 2>&1 || fail "objdump -G $1"
    awk 'NF >= 6 && $1 ~ /^[0-9]+$/ { print $2, $4, (NF >= 7 ? $7 : "-") }' "$2.raw" >"$2"
}
records with_g objdump.out
expect_in_order objdump.out "$src/stabs_objdump.expect" || fail "objdump -G records"
# the compilation directory is an absolute path with the separator gdb joins
grep -qx "SO 0 $(pwd -P)/" objdump.out || grep -qx "SO 0 $(pwd -L)/" objdump.out ||
    fail "no directory record for $(pwd)/"

"$zvc" -target linux-x86 -gen gas -g -c stabs_types.bas -o types.o || fail "compiling the types module"
records types.o types.out
expect_in_order types.out "$src/stabs_types.expect" || fail "objdump -G records of the types module"
echo "stabs: gdb session and records as expected"
