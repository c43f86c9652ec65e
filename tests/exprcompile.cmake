# Compiles A + B * 2 with write tag W against a project whose tags were
# written byte by byte, and an expression that names no known tag.
set(work ${WORK_DIR})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND ${VELLIX} project new ${work}/expr.vlx RESULT_VARIABLE status OUTPUT_QUIET)
execute_process(COMMAND ${VELLIX} project unpack ${work}/expr.vlx ${work}/set RESULT_VARIABLE status OUTPUT_QUIET)
file(COPY_FILE ${TAGS} ${work}/set/expr.mtd)
execute_process(COMMAND ${VELLIX} project pack ${work}/set/expr.klq ${work}/expr.vlx RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not make the project")
endif()
execute_process(COMMAND ${VELLIX} expr compile "A + B * 2" --project ${work}/expr.vlx --write-tag W
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
# W A B 2 * + store, then the end word: 26 3, 26 1, 26 2, 27 2, 8, 10, 25, 0.
set(expected "postfix: 00 1a 00 03 00 1a 00 01 00 1a 00 02 00 1b 00 02 00 08 00 0a 00 19 00 00")
if(NOT status EQUAL 0 OR NOT output MATCHES "${expected}" OR NOT output MATCHES "tokens: <W> <A> <B> 2 \\* \\+ STORE END")
  message(FATAL_ERROR "expr compile: ${status}\n${output}${errors}")
endif()
execute_process(COMMAND ${VELLIX} expr compile "A + NOPE" --project ${work}/expr.vlx
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status EQUAL 0 OR NOT errors MATCHES "Error E")
  message(FATAL_ERROR "an unknown tag compiled: ${status}\n${output}${errors}")
endif()
