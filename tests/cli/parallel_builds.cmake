# Eight builds of one source at once, each with its own define and its own
# executable name: every program prints its own value, and no build leaves
# anything beside the source but its executable.
#
# cmake -DZVC=zvc -DWORK=dir -P parallel_builds.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/tmp")
file(WRITE "${WORK}/prog.bas" "dim a(1000) as integer\nfor i as integer = 0 to 1000 : a(i) = i * V : next\nprint V; a(1000)\n")

# the commands of one execute_process run at the same time (as a pipeline)
set(builds)
foreach(n RANGE 1 8)
  list(APPEND builds COMMAND "${ZVC}" prog.bas -d V=${n} -x p${n})
endforeach()
set(ENV{TMPDIR} "${WORK}/tmp")
execute_process(${builds} WORKING_DIRECTORY "${WORK}" RESULTS_VARIABLE results ERROR_VARIABLE errors)
if(NOT results STREQUAL "0;0;0;0;0;0;0;0")
  message(FATAL_ERROR "builds ended with ${results}:\n${errors}")
endif()

foreach(n RANGE 1 8)
  execute_process(COMMAND "${WORK}/p${n}" OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  math(EXPR last "${n} * 1000")
  if(NOT rc EQUAL 0 OR NOT out STREQUAL " ${n} ${last}\n")
    message(FATAL_ERROR "p${n} printed '${out}' (exit ${rc}), expected ' ${n} ${last}'")
  endif()
endforeach()

file(GLOB left RELATIVE "${WORK}" "${WORK}/*" "${WORK}/tmp/*")
list(SORT left)
set(expected p1 p2 p3 p4 p5 p6 p7 p8 prog.bas tmp)
if(NOT left STREQUAL expected)
  message(FATAL_ERROR "files after the builds: ${left}")
endif()
file(REMOVE_RECURSE "${WORK}")
