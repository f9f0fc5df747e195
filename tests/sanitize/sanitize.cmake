# The options of the sanitizer build's tests (ZVC_SANITIZE), included before
# any test is defined. Every process of every test writes what
# AddressSanitizer (leaks included) finds into one folder,
# ZVC_SANITIZER_REPORTS; the fixture "sanitizer_reports" empties it before
# the tests and fails after them when it holds a report, so a fault fails the
# run even where a test expects its process to fail. UndefinedBehaviorSanitizer
# (gcc's separate runtime does not write to a log folder) reports on standard
# error. Both end the process with exit code 86, which no test expects.
set(ZVC_SANITIZER_REPORTS "${CMAKE_BINARY_DIR}/sanitizer-reports")
set(ZVC_SANITIZER_EXITCODE 86)
set(ZVC_ASAN_OPTIONS "detect_leaks=1:allocator_may_return_null=1:abort_on_error=0:exitcode=${ZVC_SANITIZER_EXITCODE}")
set(ZVC_UBSAN_OPTIONS "print_stacktrace=1:halt_on_error=1:exitcode=${ZVC_SANITIZER_EXITCODE}")
set(ZVC_SANITIZE_ENV
    "ASAN_OPTIONS=${ZVC_ASAN_OPTIONS}:log_path=${ZVC_SANITIZER_REPORTS}/unit"
    "UBSAN_OPTIONS=${ZVC_UBSAN_OPTIONS}"
    # an address-space limit leaves a sanitized zvc no room
    "ZVC_CLI_NO_MEMORY_LIMIT=1")

# zvc_sanitize_test(NAME): the test runs with the options and inside the
# report fixture. Its own ASAN_OPTIONS / UBSAN_OPTIONS keep their settings
# and get the report folder.
function(zvc_sanitize_test name)
  get_test_property(${name} ENVIRONMENT env)
  if(NOT env)
    set(env "")
  endif()
  set(asan "${ZVC_ASAN_OPTIONS}")
  set(ubsan "${ZVC_UBSAN_OPTIONS}")
  set(rest "")
  foreach(entry ${env})
    if(entry MATCHES "^ASAN_OPTIONS=(.*)$")
      set(asan "${CMAKE_MATCH_1}")
    elseif(entry MATCHES "^UBSAN_OPTIONS=(.*)$")
      set(ubsan "${CMAKE_MATCH_1}")
    else()
      list(APPEND rest "${entry}")
    endif()
  endforeach()
  # the reports of each test are named after it
  list(APPEND rest "ASAN_OPTIONS=${asan}:exitcode=${ZVC_SANITIZER_EXITCODE}:log_path=${ZVC_SANITIZER_REPORTS}/${name}"
                   "UBSAN_OPTIONS=${ubsan}:halt_on_error=1:exitcode=${ZVC_SANITIZER_EXITCODE}"
                   "ZVC_CLI_NO_MEMORY_LIMIT=1")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${rest}")
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED sanitizer_reports)
endfunction()

# Every add_test(NAME ...) of the tree gets them once its folder has set its
# own properties (a test's properties can only be set from its folder).
function(add_test)
  _add_test(${ARGV})
  if(ARGV0 STREQUAL "NAME" AND NOT ARGV1 MATCHES "^sanitize\\.reports\\.")
    # a deferred call reads its arguments when it runs: the name goes in now
    cmake_language(EVAL CODE "cmake_language(DEFER CALL zvc_sanitize_test [==[${ARGV1}]==])")
  endif()
endfunction()

# The unit tests, found at build time, start through `cmake -E env` with the
# options, which their child processes inherit.
function(zvc_sanitize_unit_tests target)
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND}" -E env ${ZVC_SANITIZE_ENV})
endfunction()
