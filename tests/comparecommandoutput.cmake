# Runs COMMAND (a ;-list) and fails unless its standard output equals the file EXPECTED.
execute_process(COMMAND ${COMMAND} OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "'${COMMAND}' exited with ${status}")
endif()
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "output of '${COMMAND}' differs from ${EXPECTED}:\n${output}")
endif()
