# "vellix messages import" pastes a CSV written by hand into a project, and
# "vellix messages export" writes the bytes the rules give for those messages (a
# power-up record keeps no "Send Message to Slave": it comes back YES).
set(work ${WORK_DIR})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work} ${work}/config ${work}/tmp)
set(ENV{XDG_CONFIG_HOME} ${work}/config)
set(ENV{TMPDIR} ${work}/tmp)

execute_process(COMMAND ${VELLIX} project new ${work}/site.vlx --device 14 RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "project new failed: ${status}")
endif()
# Row 6 is not a power-up message: refused, the others renumbered from 10.
execute_process(COMMAND ${VELLIX} messages import ${work}/site.vlx ${DATA}/messages-power-up-import.csv --power-up --start 10
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out STREQUAL "imported 2 of 3 rows; added 2, replaced 0, kept 0\n"
   OR NOT err MATCHES "Imported 2 of 3 Power-up Message\\(s\\)" OR NOT err MATCHES "Error # 1: 6 Not a Power-Up Message Type")
  message(FATAL_ERROR "import: ${status}\n${out}\n${err}")
endif()
execute_process(COMMAND ${VELLIX} messages export ${work}/site.vlx ${work}/out.csv --power-up RESULT_VARIABLE status ERROR_QUIET)
file(READ ${work}/out.csv written)
file(READ ${DATA}/messages-power-up-export.csv expected)
if(NOT status EQUAL 0 OR NOT written STREQUAL expected)
  message(FATAL_ERROR "export: ${status}\n${written}")
endif()
# Again with "never": every number is taken, nothing reaches the project, the file stays as it was.
file(SHA256 ${work}/site.vlx before)
execute_process(COMMAND ${VELLIX} messages import ${work}/site.vlx ${DATA}/messages-power-up-import.csv --power-up --start 10
  --overwrite never RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_QUIET)
file(SHA256 ${work}/site.vlx after)
if(status EQUAL 0 OR NOT out MATCHES "kept 2" OR NOT before STREQUAL after)
  message(FATAL_ERROR "import without overwriting: ${status}\n${out}")
endif()
# "ask" takes the --yes answer: both replaced.
execute_process(COMMAND ${VELLIX} --yes messages import ${work}/site.vlx ${DATA}/messages-power-up-import.csv --power-up
  --start 10 --overwrite ask RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_QUIET)
if(NOT status EQUAL 0 OR NOT out MATCHES "replaced 2")
  message(FATAL_ERROR "import asking: ${status}\n${out}")
endif()
# The ordinary import finds no message in a power-up file; a missing file is refused.
execute_process(COMMAND ${VELLIX} messages import ${work}/site.vlx ${DATA}/messages-power-up-import.csv
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${VELLIX} messages import ${work}/site.vlx ${work}/missing.csv
  RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0 OR missing EQUAL 0)
  message(FATAL_ERROR "imports that bring nothing succeeded: ${status} ${missing}")
endif()
# The workbook holds the same rows.
execute_process(COMMAND ${VELLIX} messages export ${work}/site.vlx ${work}/out.xlsx --power-up RESULT_VARIABLE status ERROR_QUIET)
execute_process(COMMAND ${VELLIX} messages import ${work}/site.vlx ${work}/out.xlsx --power-up --overwrite always
  RESULT_VARIABLE again OUTPUT_VARIABLE out ERROR_QUIET)
if(NOT status EQUAL 0 OR NOT again EQUAL 0 OR NOT out STREQUAL "imported 2 of 2 rows; added 0, replaced 2, kept 0\n")
  message(FATAL_ERROR "workbook: ${status} ${again}\n${out}")
endif()
