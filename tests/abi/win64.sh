#!/usr/bin/env bash
# The Windows x64 convention run for real: the module win64.bas, compiled
# with -target win64 -gen gas64 -c, is linked with the C program win64_main.c
# by the MinGW C compiler and run under wine; the same module compiled for
# linux-x86_64 and linked by the host's C compiler gives the same lines
# (win64.out). win64_gosub.bas, a module of the qb dialect, is linked with
# them. Skipped (77) when the MinGW C compiler or wine is missing.
#   win64.sh ZVC HOST_CC SRC WORK WINEPREFIX
set -u
zvc=$1 host_cc=$2 src=$3 work=$4 prefix=$5
mingw=${MINGW_CC:-x86_64-w64-mingw32-gcc}
if ! command -v "$mingw" >/dev/null; then
  echo "skipped: the MinGW C compiler $mingw is not installed (Debian: gcc-mingw-w64-x86-64)"
  exit 77
fi
tools=${mingw%gcc}
if ! command -v "${tools}as" >/dev/null; then
  echo "skipped: the MinGW assembler ${tools}as is not installed (Debian: binutils-mingw-w64-x86-64)"
  exit 77
fi
wine=${WINE:-}
if [ -z "$wine" ]; then
  for w in wine64 /usr/lib/wine/wine64 wine; do
    if command -v "$w" >/dev/null; then wine=$(command -v "$w"); break; fi
  done
fi
if [ -z "$wine" ]; then
  echo "skipped: wine is not installed (Debian: wine64)"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work" "$prefix"
fail=0
check() {   # NAME FILE: the run's lines against win64.out
  tr -d '\r' < "$2" > "$2.lf"
  if ! diff -u "$src/win64.out" "$2.lf"; then
    echo "FAIL: $1 prints other lines than win64.out"
    fail=1
  fi
}
run() {   # what it says, then the command
  local what=$1
  shift
  if ! "$@"; then
    echo "FAIL: $what: $*"
    exit 1
  fi
}
for opt in 0 2; do
  run "System V module -O $opt" "$zvc" -gen gas64 -O "$opt" -c "$src/win64.bas" -o "$work/sysv$opt.o"
  run "System V module -O $opt" "$zvc" -gen gas64 -O "$opt" -c "$src/win64_gosub.bas" -o "$work/sysv_gosub$opt.o"
  run "host C program" "$host_cc" -O2 "$src/win64_main.c" "$work/sysv$opt.o" "$work/sysv_gosub$opt.o" \
      -o "$work/sysv$opt"
  "$work/sysv$opt" > "$work/sysv$opt.txt" || { echo "FAIL: the System V program -O $opt exits $?"; fail=1; }
  check "linux-x86_64 -O $opt" "$work/sysv$opt.txt"

  # -O 2 with the unwind information of Windows
  extra=()
  [ "$opt" = 2 ] && extra=(-eunwind)
  run "win64 module -O $opt" "$zvc" -target win64 -gen gas64 -buildprefix "$tools" -O "$opt" "${extra[@]}" -c \
      "$src/win64.bas" -o "$work/win64_$opt.o"
  run "win64 module -O $opt" "$zvc" -target win64 -gen gas64 -buildprefix "$tools" -O "$opt" -c \
      "$src/win64_gosub.bas" -o "$work/win64_gosub$opt.o"
  run "MinGW C program" "$mingw" -D__USE_MINGW_ANSI_STDIO=1 -O2 "$src/win64_main.c" "$work/win64_$opt.o" \
      "$work/win64_gosub$opt.o" -o "$work/win64_$opt.exe"
  WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" "$work/win64_$opt.exe" \
      > "$work/win64_$opt.txt" 2> "$work/win64_$opt.err" < /dev/null ||
    { echo "FAIL: the win64 program -O $opt exits $? under wine"; cat "$work/win64_$opt.err"; fail=1; }
  check "win64 -O $opt under wine" "$work/win64_$opt.txt"
done
[ "$fail" = 0 ] && rm -rf "$work"
exit "$fail"
