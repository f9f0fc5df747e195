# An object compiled from a .bas module with -c carries the module's
# libraries and library paths in its .zvctinf section, and a later link of
# that object reads them back.
#   cmake -DZVC=<zvc> -DWORK=<scratch directory> -P ctinfo_roundtrip.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/ct.bas" "#inclib \"zvctinftest\"\n#libpath \"/opt/zvctinf path\"\n")
file(WRITE "${WORK}/ld.sh" "#!/bin/sh\nexit 0\n")
file(CHMOD "${WORK}/ld.sh" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

execute_process(COMMAND "${ZVC}" -c ct.bas WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${WORK}/ct.o")
  message(FATAL_ERROR "zvc -c ct.bas failed (${rc}): ${err}")
endif()
file(READ "${WORK}/ct.o" object HEX)
string(HEX ".zvctinf" section)
if(NOT object MATCHES "${section}")
  message(FATAL_ERROR "ct.o has no .zvctinf section")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env "LD=./ld.sh" "${ZVC}" -v ct.o -x prog
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "linking ct.o failed (${rc}): ${out}${err}")
endif()
if(NOT out MATCHES "linking:[^\n]*-lzvctinftest" OR NOT out MATCHES "linking:[^\n]*-L \"/opt/zvctinf path\"")
  message(FATAL_ERROR "the link line lacks the object's library or path:\n${out}")
endif()
file(REMOVE_RECURSE "${WORK}")
