# Runs prog_runner and checks that it reports the test as skipped (exit 77)
# with the expected reason on standard output.
#   cmake -DRUNNER=<prog_runner> -DZVC=<zvc> -DCONFIG=<name> -DPROGRAM=<.bas>
#         [-DLEVEL=<n>] [-DNEEDS=<what>] -DEXPECT=<text> -P check_skip.cmake
if(NOT DEFINED LEVEL)
  set(LEVEL 0)
endif()
set(args "${ZVC}" "${CONFIG}" "${PROGRAM}" ${LEVEL})
if(NEEDS)
  list(APPEND args --needs "${NEEDS}")
endif()
execute_process(COMMAND "${RUNNER}" ${args} -- -gen gcc RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 77)
  message(FATAL_ERROR "prog_runner exited with ${rc}, expected 77 (skipped)\n${out}${err}")
endif()
string(FIND "${out}" "${EXPECT}" at)
if(at LESS 0)
  message(FATAL_ERROR "the reason is not given: expected \"${EXPECT}\" in\n${out}")
endif()
