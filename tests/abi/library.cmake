# A dynamic library made with -dll that a C program links and calls: its
# procedures, its exported data and its calls back into the program.
#   cmake -DZVC=<zvc> -DCC=<C compiler> -DGEN=<generator> -DOPT=<level>
#         -DSRC=<tests/abi> -DWORK=<scratch directory> [-DSANITIZE=ON] -P library.cmake
# With SANITIZE the runtime the library carries is the sanitized one, and
# the C program is linked with the sanitizers' runtime before it.
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${ZVC}" -gen ${GEN} -O ${OPT} -dll "${SRC}/library.bas" -x "${WORK}/libzvlib.so"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zvc -gen ${GEN} -dll failed (${rc}): ${out}${err}")
endif()
set(sanitize "")
if(SANITIZE)
  set(sanitize -fsanitize=address,undefined)
endif()
execute_process(COMMAND "${CC}" ${sanitize} "${SRC}/library_main.c" -L "${WORK}" -lzvlib "-Wl,-rpath,${WORK}" -o "${WORK}/main"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the C program does not link with the library (${rc}): ${err}")
endif()
execute_process(COMMAND "${WORK}/main" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ "${SRC}/library.out" want)
if(NOT rc EQUAL 0 OR NOT out STREQUAL want)
  message(FATAL_ERROR "exit ${rc}; the program prints\n${out}${err}\ninstead of\n${want}")
endif()
file(REMOVE_RECURSE "${WORK}")
