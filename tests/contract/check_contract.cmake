# Compiles SOURCE, which includes the runtime contract header from GEN_DIR,
# with the C compiler CC and the options FLAGS (-m32 for the 32-bit target).
# EXPECT "agrees": it must compile cleanly; EXPECT "disagrees": it must fail
# with a conflicting-types error naming SYMBOL.
execute_process(COMMAND "${CC}" ${FLAGS} -std=c11 -Wall -Wextra -Werror -fsyntax-only "-I${GEN_DIR}" "${SOURCE}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(EXPECT STREQUAL "agrees")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the contract header and a matching definition do not compile:\n${err}")
  endif()
elseif(rc EQUAL 0)
  message(FATAL_ERROR "a definition that disagrees with its row compiled")
elseif(NOT err MATCHES "conflicting types for [^A-Za-z_]*${SYMBOL}[^A-Za-z_0-9]")
  message(FATAL_ERROR "the definition failed for another reason than its row:\n${err}")
endif()
