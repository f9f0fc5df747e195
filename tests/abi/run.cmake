# A program linked with an object the C compiler made: records, callbacks
# and variadic calls cross between the two, and the program prints what
# the language defines (abi/NAME.out).
#   cmake -DZVC=<zvc> -DCC=<C compiler> -DGEN=<generator> -DOPT=<level>
#         -DSRC=<tests/abi> -DNAME=<program> -DWORK=<scratch directory> -P run.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CC}" -c -O2 "${SRC}/${NAME}_c.c" -o "${WORK}/${NAME}_c.o"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the C side does not compile (${rc}): ${err}")
endif()
execute_process(COMMAND "${ZVC}" -gen ${GEN} -O ${OPT} "${SRC}/${NAME}.bas" "${WORK}/${NAME}_c.o" -x "${WORK}/${NAME}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zvc -gen ${GEN} -O ${OPT} failed (${rc}): ${out}${err}")
endif()
execute_process(COMMAND "${WORK}/${NAME}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ "${SRC}/${NAME}.out" want)
if(NOT rc EQUAL 0 OR NOT out STREQUAL want)
  message(FATAL_ERROR "exit ${rc}; the program prints\n${out}${err}\ninstead of\n${want}")
endif()
file(REMOVE_RECURSE "${WORK}")
