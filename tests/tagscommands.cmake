# "vellix tags export|import|import-controllogix|import-map" as a user runs them,
# against files written out here by hand.
set(work ${WORK_DIR})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work} ${work}/config ${work}/tmp)
set(ENV{XDG_CONFIG_HOME} ${work}/config)
set(ENV{TMPDIR} ${work}/tmp)

function(run expected_status)
  execute_process(COMMAND ${VELLIX} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "vellix ${ARGN}: status ${status}, expected ${expected_status}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# A Logix export: remarks, quotes with commas and doubled quotes, a program's block.
file(WRITE ${work}/clx.csv
  "remark,\"CSV-Import-Export\"\r\n0.3\r\n"
  "TYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER,ATTRIBUTES\r\n"
  "TAG,,Fill,\"fill, \"\"main\"\"\",TIMER,,\r\n"
  "TAG,,Grid,,\"DINT[1,2]\",,\r\n"
  "TYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER,ATTRIBUTES\r\n"
  "TAG,Main,Level,,REAL,,\r\n")
run(0 project new ${work}/clx.vlx --plc controllogix)
run(0 tags import-controllogix ${work}/clx.vlx ${work}/clx.csv)
if(NOT err MATCHES "Successfully imported 8 tag\\(s\\) from clx.csv.")
  message(FATAL_ERROR "import-controllogix said:\n${err}")
endif()
run(0 tags export ${work}/clx.vlx ${work}/clx-tags.csv)
file(READ ${work}/clx-tags.csv exported)
set(expected "TAG NAME,TAG DATATYPE,ADDRESS/EXP,# OF CHARACTERS,INITIAL VALUE,RETENTIVE FLAG,PLC /INT/EXP,WRITE TAG
\"FILL.ACC\",SIGNED_INT_32,\"1>Fill.ACC\", ,,,PLC,
\"FILL.DN\",DISCRETE,\"1>Fill.DN\", ,,,PLC,
\"FILL.EN\",DISCRETE,\"1>Fill.EN\", ,,,PLC,
\"FILL.PRE\",SIGNED_INT_32,\"1>Fill.PRE\", ,,,PLC,
\"FILL.TT\",DISCRETE,\"1>Fill.TT\", ,,,PLC,
\"GRID[0,0]\",SIGNED_INT_32,\"1>Grid[0,0]\", ,,,PLC,
\"GRID[0,1]\",SIGNED_INT_32,\"1>Grid[0,1]\", ,,,PLC,
\"PROGRAM:MAIN.LEVEL\",REAL_PLACEHOLDER
")
string(REPLACE "REAL_PLACEHOLDER" "FLOATING_PT_32,\"1>Program:Main.Level\", ,,,PLC," expected "${expected}")
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "tags export wrote:\n${exported}\nexpected:\n${expected}")
endif()
# Again: every name is taken, nothing goes in, and the report says why.
run(1 tags import-controllogix ${work}/clx.vlx ${work}/clx.csv)
if(NOT out MATCHES "1. Tag with name FILL.PRE \\(Type: SIGNED_INT_32, Address 1>Fill.PRE\\) could not be imported."
   OR NOT err MATCHES "Could not import any tags!")
  message(FATAL_ERROR "the second import said:\n${out}\n${err}")
endif()
run(0 tags export ${work}/clx.vlx ${work}/clx-tags.xlsx)
if(NOT EXISTS ${work}/clx-tags.xlsx)
  message(FATAL_ERROR "no workbook written")
endif()

# A Modbus project takes a tag list; addresses the driver refuses are reported by row.
run(0 project new ${work}/line.vlx --plc modbusrtu)
file(WRITE ${work}/line.csv
  "TAG NAME,TAG DATATYPE,ADDRESS/EXP,# OF CHARACTERS,INITIAL VALUE,RETENTIVE FLAG,PLC /INT/EXP,WRITE TAG\n"
  "\"Speed\",UNSIGNED_INT_16,\"40001\", ,\"7\",YES,PLC,\n"
  "\"Nowhere\",UNSIGNED_INT_16,\"1>Grid[0,0]\", ,,,PLC,\n"
  "\"Twice\",SIGNED_INT_16,, ,,,EXPRESSION,\n")
run(0 tags import ${work}/line.vlx ${work}/line.csv)
string(REPLACE "\r" "" out "${out}")
set(report "1. Tag Nowhere (row 3) could not be imported.
Reason: Error E04: Address is not valid or Unable to load Dll.

2. Tag Twice (row 4) could not be imported.
Reason: Expression cannot be empty.

")
if(NOT out STREQUAL report)
  message(FATAL_ERROR "tags import printed:\n${out}")
endif()
# The addresses only: Speed moves, nothing is added.
file(WRITE ${work}/moved.csv "TAG NAME,TAG DATATYPE,ADDRESS/EXP\nSpeed,UNSIGNED_INT_16,40002\nNew,UNSIGNED_INT_16,40003\n")
run(0 tags import ${work}/line.vlx ${work}/moved.csv --only-addresses)
run(0 project dump ${work}/line.vlx)
if(NOT out MATCHES "\tSpeed\tPLC\tUNSIGNED_INT_16\t2\tR/W\t400002\t7\tYES" OR out MATCHES "\tNew\t")
  message(FATAL_ERROR "after --only-addresses:\n${out}")
endif()
# The Think and Do map file: a refused address makes an internal tag.
file(WRITE ${work}/line.map "RTID MAP V6.1\r\nStart,00001,1,0,0,0,0,0,0\r\nGhost,nowhere,7,0,0,0,0,0,0\r\nShort,00002,1,0\r\n")
run(0 tags import-map ${work}/line.vlx ${work}/line.map)
if(NOT out MATCHES "2 tag\\(s\\) added, 1 made internal, 1 line\\(s\\) skipped"
   OR NOT out MATCHES "Made as Internal Tag.")
  message(FATAL_ERROR "tags import-map printed:\n${out}")
endif()

# Refusals leave the project as it was.
file(READ ${work}/line.vlx before HEX)
run(1 tags import-controllogix ${work}/line.vlx ${work}/clx.csv)
file(WRITE ${work}/bad.map "RTID MAP V9\r\n")
run(1 tags import-map ${work}/line.vlx ${work}/bad.map)
run(1 tags import ${work}/line.vlx ${work}/missing.csv)
file(READ ${work}/line.vlx after HEX)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a refused import changed the project")
endif()
run(2 tags import ${work}/line.vlx ${work}/line.csv --everything)
run(2 tags import-controllogix ${work}/clx.vlx ${work}/clx.csv --plc-id 0)
