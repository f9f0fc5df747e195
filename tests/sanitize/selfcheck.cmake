# The sanitizer build finds faults: each deliberate fault, run with the
# suite's sanitizer options but its reports in a folder of its own, fails
# with the sanitizers' exit code, and the check of that folder fails too,
# naming the fault (undefined behaviour is reported on standard error).
#   cmake -DFAULTY=<exe> -DZVC=<zvc> -DSRC=<faulty_runtime.bas> -DWORK=<dir>
#         -DREPORTS=<reports.cmake> -DASAN=<options> -DUBSAN=<options>
#         -DEXITCODE=<n> -P selfcheck.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(sanitized_run dir)
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env
                          "ASAN_OPTIONS=${ASAN}:log_path=${dir}/asan" "UBSAN_OPTIONS=${UBSAN}"
                          ${ARGN}
                  WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(run_rc "${rc}" PARENT_SCOPE)
  set(run_out "${out}" PARENT_SCOPE)
endfunction()

function(check_reports dir)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DDIR=${dir}" -DMODE=check -P "${REPORTS}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(check_rc "${rc}" PARENT_SCOPE)
  set(check_out "${out}" PARENT_SCOPE)
endfunction()

# expect_fault(NAME KIND COMMAND...): the run ends with the sanitizers' exit
# code and its report in the folder names KIND
function(expect_fault name kind)
  set(dir "${WORK}/${name}")
  sanitized_run("${dir}" ${ARGN})
  if(NOT run_rc EQUAL EXITCODE)
    message(FATAL_ERROR "${name}: exit ${run_rc}, expected ${EXITCODE}\n${run_out}")
  endif()
  check_reports("${dir}")
  if(check_rc EQUAL 0)
    message(FATAL_ERROR "${name}: no report\n${check_out}")
  endif()
  if(NOT check_out MATCHES "${kind}")
    message(FATAL_ERROR "${name}: the report does not name ${kind}\n${check_out}")
  endif()
  message(STATUS "${name}: reported (${kind})")
endfunction()

expect_fault(heap "heap-buffer-overflow" "${FAULTY}" heap)
expect_fault(leak "detected memory leaks" "${FAULTY}" leak)
# undefined behaviour: the exit code and standard error
sanitized_run("${WORK}/ub" "${FAULTY}" ub)
if(NOT run_rc EQUAL EXITCODE OR NOT run_out MATCHES "runtime error: signed integer overflow")
  message(FATAL_ERROR "ub: exit ${run_rc}, expected ${EXITCODE} and the report\n${run_out}")
endif()

# a program compiled by this build: the fault is inside the runtime library
get_filename_component(name "${SRC}" NAME_WE)
file(COPY "${SRC}" DESTINATION "${WORK}")
sanitized_run("${WORK}/compile" "${ZVC}" "${name}.bas" -x "${name}")
check_reports("${WORK}/compile")
if(NOT run_rc EQUAL 0 OR NOT check_rc EQUAL 0)
  message(FATAL_ERROR "compiling ${name}.bas failed\n${run_out}\n${check_out}")
endif()
expect_fault(runtime "heap-use-after-free" "${WORK}/${name}")

# and a clean run leaves the folder empty
sanitized_run("${WORK}/clean" "${FAULTY}" none)
check_reports("${WORK}/clean")
if(NOT check_rc EQUAL 0)
  message(FATAL_ERROR "a run without a fault was reported\n${check_out}")
endif()
