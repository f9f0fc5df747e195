# Programs of two modules built with one code generator in each way the
# driver offers: both modules at once, objects made with -c and linked
# later, the second module as a static library (-lib) and as a dynamic one
# (-dll), and with debugging information (-g). The modules share an EXTERN
# variable defined in one of them and a COMMON one, each has a private
# variable of the same name, and the second runs its module-level code and a
# constructor before the main program.
#   cmake -DZVC=<zvc> -DGEN=<code generator> -DWORK=<scratch directory> -P modules.cmake
cmake_minimum_required(VERSION 3.20)
# the outside tool the generator's output needs (gcc, llc)
if(TOOL)
  find_program(tool_path ${TOOL})
  if(NOT tool_path)
    message("skipped: ${TOOL} is not installed")
    return()
  endif()
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/shared.bi" "extern total as long\ncommon shared hits as long\ndeclare function twice(byval x as long) as long\n")
file(WRITE "${WORK}/b.bas" [=[
#include "shared.bi"
dim shared total as long = 5
dim shared priv as long = 100
function twice(byval x as long) as long
  hits += 1
  return x * 2 + priv
end function
sub startb constructor
  total += 1
end sub
total += 10
]=])
file(WRITE "${WORK}/a.bas" [=[
#include "shared.bi"
dim shared priv as long = 7
print "main"; total; twice(3); priv; hits
]=])
set(want "main 16 106 7 1\n")

function(zvc step)
  execute_process(COMMAND "${ZVC}" -gen ${GEN} ${ARGN} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${step}: zvc -gen ${GEN} ${ARGN} failed (${rc}):\n${out}${err}")
  endif()
endfunction()

function(check step program)
  set(env "LD_LIBRARY_PATH=${WORK}")
  # the program and its dynamic library each hold the start-up object's
  # variables, which AddressSanitizer reports as defined twice
  if(DEFINED ENV{ASAN_OPTIONS})
    list(APPEND env "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:detect_odr_violation=0")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${env} "${WORK}/${program}"
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL want)
    message(FATAL_ERROR "${step}: ${program} exits with ${rc} and prints\n${out}${err}\ninstead of\n${want}")
  endif()
endfunction()

zvc("two modules" a.bas b.bas -x both)
check("two modules" both)
zvc("objects" -c -m a a.bas)
zvc("objects" -c b.bas)
zvc("objects" a.o b.o -x objects)
check("objects" objects)
zvc("static library" -lib b.bas -x libzvb.a)
zvc("static library" a.bas -l zvb -p . -x static)
check("static library" static)
zvc("dynamic library" -dll b.bas -x libzvbd.so)
zvc("dynamic library" a.bas -l zvbd -p . -x dynamic)
check("dynamic library" dynamic)
zvc("debugging information" -g a.bas b.bas -x debug)
check("debugging information" debug)
file(REMOVE_RECURSE "${WORK}")
