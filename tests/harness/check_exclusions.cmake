# Runs prog_runner --check-excluded on a program in a configuration that its
# .configs file excludes it from, compiled with "-gen GEN", then prog_table
# over the result. STALE=ON: the program passes there, and the table must fail
# naming the program and the configuration; STALE=OFF: it does not, and the
# table must pass and list the exclusion with its reason.
#   cmake -DRUNNER=<prog_runner> -DTABLE=<prog_table> -DZVC=<zvc> -DCONFIG=<name>
#         -DGEN=<gen> -DPROGRAM=<.bas> -DWORK=<dir> -DSTALE=ON|OFF -DREASON=<text>
#         -P check_exclusions.cmake
file(REMOVE_RECURSE "${WORK}")
get_filename_component(name "${PROGRAM}" NAME_WE)
execute_process(COMMAND "${RUNNER}" "${ZVC}" "${CONFIG}" "${PROGRAM}" 0 --results "${WORK}/results" --check-excluded
                        -- -gen ${GEN}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 77)
  message(FATAL_ERROR "prog_runner exited with ${rc}, expected 77 (skipped)\n${out}${err}")
endif()
execute_process(COMMAND "${TABLE}" "${WORK}/results" "${WORK}/table.txt" "${WORK}/summary.txt" ${CONFIG}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(STALE)
  set(want "${name} passes in the configuration ${CONFIG} at -O 0, which ${name}.configs excludes it from (\"${REASON}\")")
  set(want_rc 1)
else()
  set(want "${name} from ${CONFIG}: ${REASON}")
  set(want_rc 0)
endif()
if(NOT rc EQUAL want_rc)
  message(FATAL_ERROR "prog_table exited with ${rc}, expected ${want_rc}\n${out}${err}")
endif()
string(FIND "${out}" "${want}" at)
if(at LESS 0)
  message(FATAL_ERROR "expected \"${want}\" in\n${out}")
endif()
