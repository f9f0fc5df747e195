# The same input gives the same assembler text: every program of a folder
# written twice with -r -gen gas64 (with the options of its .opts file), and
# two modules written in one run in either order, and each on its own.
#   cmake -DZVC=<zvc> -DPROGRAMS=<folder of .bas programs> -DWORK=<scratch directory> -P determinism.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/one" "${WORK}/two")
file(GLOB programs "${PROGRAMS}/*.bas")
set(written 0)
foreach(prog ${programs})
  get_filename_component(name "${prog}" NAME_WE)
  set(opts "")
  if(EXISTS "${PROGRAMS}/${name}.opts")
    file(STRINGS "${PROGRAMS}/${name}.opts" opts)
  endif()
  foreach(dir one two)
    file(COPY "${prog}" DESTINATION "${WORK}/${dir}")
    execute_process(COMMAND "${ZVC}" -gen gas64 -r ${opts} "${name}.bas" WORKING_DIRECTORY "${WORK}/${dir}"
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  endforeach()
  if(NOT EXISTS "${WORK}/one/${name}.asm")
    continue()
  endif()
  # debug entries name the directory the program was compiled in
  file(READ "${WORK}/one/${name}.asm" a)
  file(READ "${WORK}/two/${name}.asm" b)
  string(REPLACE "${WORK}/one/" "DIR/" a "${a}")
  string(REPLACE "${WORK}/two/" "DIR/" b "${b}")
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${name}.asm differs between two runs")
  endif()
  math(EXPR written "${written} + 1")
endforeach()
if(written LESS 10)
  message(FATAL_ERROR "only ${written} programs were written")
endif()

# two modules: the text of each does not depend on what the run wrote before it
file(MAKE_DIRECTORY "${WORK}/mods")
file(WRITE "${WORK}/mods/m1.bas" "declare function twice(byval x as long) as long\n"
           "dim shared s as zstring * 8 = \"one\"\nprint twice(21); s\n"
           "select case as const twice(2)\ncase 4: print \"four\"\ncase 6: print \"six\"\nend select\n")
file(WRITE "${WORK}/mods/m2.bas" "function twice(byval x as long) as long\n  static n as long\n  n += 1\n"
           "  return x * 2 + iif(n > 1000, 1, 0)\nend function\n"
           "function rdx() as double\n  return 1.5\nend function\n")
set(orders "m1.bas,m2.bas" "m2.bas,m1.bas")
set(run 0)
foreach(order IN LISTS orders)
  string(REPLACE "," " " shown "${order}")
  string(REPLACE "," ";" files "${order}")
  file(MAKE_DIRECTORY "${WORK}/mods/r${run}")
  file(COPY "${WORK}/mods/m1.bas" "${WORK}/mods/m2.bas" DESTINATION "${WORK}/mods/r${run}")
  execute_process(COMMAND "${ZVC}" -gen gas64 -r -m m1 ${files} WORKING_DIRECTORY "${WORK}/mods/r${run}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zvc -r ${shown} failed (${rc}): ${err}")
  endif()
  math(EXPR run "${run} + 1")
endforeach()
foreach(m m1 m2)
  file(MAKE_DIRECTORY "${WORK}/mods/alone_${m}")
  file(COPY "${WORK}/mods/${m}.bas" DESTINATION "${WORK}/mods/alone_${m}")
  execute_process(COMMAND "${ZVC}" -gen gas64 -r -m m1 ${m}.bas WORKING_DIRECTORY "${WORK}/mods/alone_${m}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  file(SHA256 "${WORK}/mods/alone_${m}/${m}.asm" alone)
  foreach(r 0 1)
    file(SHA256 "${WORK}/mods/r${r}/${m}.asm" inRun)
    if(NOT inRun STREQUAL alone)
      message(FATAL_ERROR "${m}.asm written in a run of two modules differs from ${m}.asm written alone")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${WORK}")
