# Copies the C start files and libgcc that a link line takes from the lib
# directory, as the system's gcc reports them for the target that
# GCC_OPTIONS select (-m32 for the 32-bit one).
#   cmake -DGCC=<gcc> [-DGCC_OPTIONS=<a;...>] -DDEST=<dir> -DFILES=<a;b;...> -DOPTIONAL=<a;...>
#         -P copy_system_files.cmake
# An object file of the other word size (gcc falls back to its default
# target's file when the other one is not installed) is refused.
set(want_class "02")
if(GCC_OPTIONS MATCHES "(^|;)-m32(;|$)")
  set(want_class "01")
endif()
foreach(name ${FILES})
  execute_process(COMMAND "${GCC}" ${GCC_OPTIONS} "-print-file-name=${name}"
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE rc)
  if(rc EQUAL 0 AND IS_ABSOLUTE "${path}" AND EXISTS "${path}")
    file(REAL_PATH "${path}" real)
    if(name MATCHES "\\.o$")
      file(READ "${real}" class OFFSET 4 LIMIT 1 HEX)
      if(NOT class STREQUAL want_class)
        message(FATAL_ERROR "${GCC} ${GCC_OPTIONS} gives ${real} for ${name}, an object of the other word size")
      endif()
    endif()
    file(COPY_FILE "${real}" "${DEST}/${name}" ONLY_IF_DIFFERENT)
  elseif(";${OPTIONAL};" MATCHES ";${name};")
    message(WARNING "${GCC} ${GCC_OPTIONS} does not know ${name}: not copied")
  else()
    message(FATAL_ERROR "${GCC} ${GCC_OPTIONS} does not know ${name}")
  endif()
endforeach()
