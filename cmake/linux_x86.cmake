# The linux-x86 (32-bit) target: its runtime library, start-up objects and
# graphics library are built into lib/linux-x86/ beside the host's when the
# system's gcc can build and run 32-bit programs with the libraries a program
# links (Debian: gcc-multilib and lib32ncurses-dev, which .ci/setup installs).
#
# Sets ZVC_X86 (the pieces are built), ZVC_X86_MISSING (why they are not),
# ZVC_X86_X11 (the 32-bit X11 libraries are installed, so the graphics library
# gets its window driver), ZVC_X86_TARGET, ZVC_X86_LIB_DIR, ZVC_X86_GEN_DIR
# and ZVC_X86_FLAGS (what makes the C compiler write 32-bit code).
option(ZVC_BUILD_X86 "Build the linux-x86 (32-bit) runtime when the 32-bit toolchain is installed" ON)
set(ZVC_X86_TARGET "linux-x86")
set(ZVC_X86_LIB_DIR "${ZVC_PREFIX_DIR}/lib/${ZVC_X86_TARGET}")
set(ZVC_X86_GEN_DIR "${CMAKE_BINARY_DIR}/gen/${ZVC_X86_TARGET}")
set(ZVC_X86_FLAGS -m32)
set(ZVC_X86 OFF)
set(ZVC_X86_X11 OFF)
set(ZVC_X86_MISSING "")

# zvc_x86_probe(VAR SOURCE LIBS...): VAR is empty when SOURCE, compiled by
# gcc -m32 and linked with LIBS, runs and prints "ok"; else it says what failed.
function(zvc_x86_probe var source)
  set(dir "${CMAKE_BINARY_DIR}/CMakeFiles/x86probe")
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${dir}/probe.c" "${source}")
  execute_process(COMMAND "${ZVC_SYSTEM_GCC}" -m32 "${dir}/probe.c" -o "${dir}/probe" ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # the reason becomes one test argument: no list separators in it
  string(REPLACE ";" " " libs "${ARGN}")
  if(NOT rc EQUAL 0)
    string(REGEX MATCH "[^\n]*(error|cannot find|No such file)[^\n]*" first "${err}")
    string(REPLACE ";" "," first "${first}")
    set(${var} "gcc -m32 cannot build a 32-bit program linked with ${libs} (${first})" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND "${dir}/probe" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "ok 4\n")
    string(REPLACE ";" "," out "${out}${err}")
    set(${var} "a 32-bit program does not run here (exit ${rc}: ${out})" PARENT_SCOPE)
    return()
  endif()
  set(${var} "" PARENT_SCOPE)
endfunction()

find_program(ZVC_SYSTEM_GCC NAMES gcc REQUIRED)
if(NOT ZVC_BUILD_X86)
  set(ZVC_X86_MISSING "ZVC_BUILD_X86 is OFF")
elseif(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(ZVC_X86_MISSING "the host is not x86-64")
else()
  zvc_x86_probe(ZVC_X86_MISSING [=[
#include <math.h>
#include <pthread.h>
#include <stdio.h>
int main(void) { printf("ok %d\n", (int)sizeof(void *) + (int)floor(0.5)); return 0; }
]=] -lncurses -lm -ldl -lpthread)
  if(ZVC_X86_MISSING STREQUAL "")
    # crtbegin.o falls back to the 64-bit file when 32-bit libgcc is missing
    execute_process(COMMAND "${ZVC_SYSTEM_GCC}" -m32 -print-file-name=crtbegin.o
                    OUTPUT_VARIABLE crtbegin OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(READ "${crtbegin}" elfclass OFFSET 4 LIMIT 1 HEX)
    if(NOT elfclass STREQUAL "01")
      set(ZVC_X86_MISSING "gcc -m32 has no 32-bit crtbegin.o (${crtbegin})")
    endif()
  endif()
  if(ZVC_X86_MISSING STREQUAL "")
    set(ZVC_X86 ON)
    zvc_x86_probe(x11_missing [=[
#include <X11/Xlib.h>
#include <stdio.h>
int main(void) { printf("ok %d\n", (int)sizeof(void *) + (XOpenDisplay != 0) - 1); return 0; }
]=] -lX11 -lXext -lXpm -lXrandr -lXrender)
    if(x11_missing STREQUAL "")
      set(ZVC_X86_X11 ON)
    endif()
  endif()
endif()
if(ZVC_X86)
  if(ZVC_X86_X11)
    message(STATUS "linux-x86: building the 32-bit runtime and graphics library (with X11) into ${ZVC_X86_LIB_DIR}")
  else()
    message(STATUS "linux-x86: building the 32-bit runtime and graphics library (headless: no 32-bit X11 libraries) into ${ZVC_X86_LIB_DIR}")
  endif()
else()
  message(STATUS "linux-x86: no 32-bit runtime: ${ZVC_X86_MISSING}")
endif()
