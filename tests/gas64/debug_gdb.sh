#!/bin/sh
# A program built with -gen gas64 -g is debugged with gdb in batch mode: it
# stops at source lines of the main file and of an included file and prints
# locals, parameters, record fields, an enum, an array and a module-level
# variable with their types. First the program runs as it does without -g
# and a library made with -dll -g assembles and links; the gdb part is
# skipped (exit 77) when gdb is missing or cannot run a program.
#   debug_gdb.sh ZVC SRCDIR WORKDIR
set -u
zvc=$1
src=$2
work=$3

rm -rf "$work"
mkdir -p "$work"
cp "$src/dbgprog.bas" "$src/dbgpart.bi" "$work/"
cd "$work" || exit 1

fail() {
    echo "FAIL: $*"
    exit 1
}

"$zvc" -gen gas64 -g dbgprog.bas -x dbgprog || fail "zvc -gen gas64 -g dbgprog.bas"
out=$(./dbgprog) || fail "dbgprog exits with $?"
[ "$out" = "$(printf ' 56\n 112\n 5')" ] || fail "dbgprog prints: $out"

# the position-independent forms of a library take the debug entries as well
cat > dbglib.bas <<'EOF'
#include "dbgpart.bi"
dim shared calls as long
function libtwice(byval v as long) as long export
    calls += 1
    return twice(v) + calls
end function
EOF
"$zvc" -gen gas64 -g -dll dbglib.bas -x libdbglib.so > dll.out 2>&1 || { cat dll.out; fail "zvc -gen gas64 -g -dll"; }
grep -q "\.stabstr" libdbglib.so || fail "libdbglib.so has no stabs sections"

if ! command -v gdb >/dev/null 2>&1; then
    echo "gdb is not installed"
    exit 77
fi

cat > cmds <<'EOF'
set extension-language .bas c
set extension-language .bi c
break dbgprog.bas:29
break dbgpart.bi:5
run
print LOC
whatis LOC
print A
print P.Y
print P.TAG
whatis P.TAG
ptype P
print RATIO
whatis RATIO
print BIG
whatis BIG
print HUE
print CELLS
whatis CELLS
print COUNTER
bt
continue
print DOUBLED
print N
bt
continue
EOF
# a sanitized runtime cannot check leaks under ptrace
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" gdb -nx -batch -x cmds ./dbgprog > gdb.out 2>&1
if grep -q "ptrace: Operation not permitted\|Could not trace the inferior\|Couldn't get registers" gdb.out; then
    echo "gdb cannot run programs here:"
    cat gdb.out
    exit 77
fi

# each expected line, in order
status=0
at=0
while IFS= read -r want; do
    n=$(awk -v from="$at" -v want="$want" 'NR > from && index($0, want) == 1 { print NR; exit }' gdb.out)
    if [ -z "$n" ]; then
        echo "missing after line $at of the gdb output: $want"
        status=1
    else
        at=$n
    fi
done <<'EOF'
Breakpoint 1 at 
Breakpoint 2 at 
Breakpoint 1, ADDUP (A=7, P=...) at dbgprog.bas:29
29	    total = p.y + ratio
$1 = 14
type = integer
$2 = 7
$3 = 4.5
$4 = -2
type = short
type = struct POINT {
    integer X;
    double Y;
    short TAG;
}
$5 = 0.5
type = single
$6 = 1234567890123
type = longint
$7 = BLUE
$8 = {0, 0, 33, 0}
type = longint [4]
$9 = 7
#0  ADDUP (A=7, P=...) at dbgprog.bas:29
#1  0x
Breakpoint 2, TWICE (N=56) at 
5	    return doubled
$10 = 112
$11 = 56
#0  TWICE (N=56) at 
#1  0x
EOF
if [ $status -ne 0 ]; then
    cat gdb.out
    exit 1
fi
grep -q "^#1  0x[0-9a-f]* in main (.*) at dbgprog.bas:38" gdb.out || { cat gdb.out; fail "no caller line 38"; }
grep -q "dbgpart.bi:5" gdb.out || { cat gdb.out; fail "no line of the included file"; }

exit 0
