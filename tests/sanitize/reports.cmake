# The sanitizer reports of a test run: each process that finds a fault writes
# its report into DIR (log_path), so a fault is found even where a test
# expects its process to fail.
#   cmake -DDIR=<dir> -DMODE=clear -P reports.cmake   empty the folder
#   cmake -DDIR=<dir> -DMODE=check -P reports.cmake   fail when it holds a report
if(MODE STREQUAL "clear")
  file(REMOVE_RECURSE "${DIR}")
  file(MAKE_DIRECTORY "${DIR}")
elseif(MODE STREQUAL "check")
  file(GLOB files "${DIR}/*")
  # an allocation refused on purpose (allocator_may_return_null) leaves only
  # a warning: no fault
  set(reports "")
  foreach(f ${files})
    file(STRINGS "${f}" lines)
    list(FILTER lines EXCLUDE REGEX "^(==[0-9]+==WARNING: AddressSanitizer failed to allocate 0x[0-9a-f]+ bytes)?$")
    if(lines)
      list(APPEND reports "${f}")
    endif()
  endforeach()
  if(reports)
    list(LENGTH reports count)
    foreach(report ${reports})
      file(READ "${report}" text)
      message("---- ${report}\n${text}")
    endforeach()
    message(FATAL_ERROR "${count} sanitizer report(s) in ${DIR}")
  endif()
  message("no sanitizer reports in ${DIR}")
else()
  message(FATAL_ERROR "MODE must be clear or check")
endif()
