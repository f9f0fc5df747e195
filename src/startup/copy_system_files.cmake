# Copies the C start files and libgcc that a link line takes from the lib
# directory, as the system's gcc reports them.
#   cmake -DGCC=<gcc> -DDEST=<dir> -DFILES=<a;b;...> -DOPTIONAL=<a;...> -P copy_system_files.cmake
foreach(name ${FILES})
  execute_process(COMMAND "${GCC}" "-print-file-name=${name}"
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE rc)
  if(rc EQUAL 0 AND IS_ABSOLUTE "${path}" AND EXISTS "${path}")
    file(REAL_PATH "${path}" real)
    file(COPY_FILE "${real}" "${DEST}/${name}" ONLY_IF_DIFFERENT)
  elseif(name IN_LIST OPTIONAL)
    message(WARNING "${GCC} does not know ${name}: not copied")
  else()
    message(FATAL_ERROR "${GCC} does not know ${name}")
  endif()
endforeach()
