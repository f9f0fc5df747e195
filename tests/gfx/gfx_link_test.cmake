# Compiles gfx_link_main.c, links it with zvc (-zvgfx plus the options in
# OPTS), runs it headless and checks the picture it dumps.
# -D ZVC=... CC=... SRC=... GEN=... WORK=... OPTS="..."
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CC}" -c "${SRC}" -I "${GEN}" -o "${WORK}/m.o" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "compiling the program failed")
endif()
separate_arguments(opts UNIX_COMMAND "${OPTS}")
execute_process(COMMAND "${ZVC}" ${opts} -zvgfx m.o -x prog WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zvc failed to link the graphics program:\n${out}${err}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY "ZVGFX_DUMP=${WORK}/out.ppm" "${WORK}/prog"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the graphics program exited with ${rc}")
endif()
file(READ "${WORK}/out.ppm" ppm HEX)
# "P6\n3 2\n255\n", then a filled green box with one blue pixel at (0, 1)
set(want "50360a3320320a3235350a00ff0000ff0000ff000000ff00ff0000ff00")
if(NOT ppm STREQUAL want)
  message(FATAL_ERROR "picture differs:\n got ${ppm}\nwant ${want}")
endif()
file(REMOVE_RECURSE "${WORK}")
