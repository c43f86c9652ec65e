# "vellix plc" against the drivers the build installs, and projects made for them.
set(work ${WORK_DIR})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

execute_process(COMMAND ${VELLIX} plc list RESULT_VARIABLE status OUTPUT_VARIABLE list)
foreach(line
    "Allen-Bradley DF1 \\(SLC 500 / MicroLogix\\)\tAllen-Bradley\t01/01\tplain\t5 map bytes\tdf1.so"
    "Allen-Bradley ControlLogix EtherNet/IP\tAllen-Bradley\t01/20\tEthernet\t64 map bytes\tcontrollogix.so"
    "Modbus RTU\tModbus\t10/01\tplain\t4 map bytes\tmodbusrtu.so"
    "QZEther Modbus TCP\tQZEther\t21/01\tconfiguration library\t5 map bytes\tqzmodbustcp.so")
  if(NOT status EQUAL 0 OR NOT list MATCHES "${line}")
    message(FATAL_ERROR "plc list: ${status}, no line ${line}\n${list}")
  endif()
endforeach()

# Map data written out by hand from the Modbus RTU layout: area, item (LE16), bit or ff.
execute_process(COMMAND ${VELLIX} plc check modbusrtu 40001 40010.3 30002 65536 40000
  RESULT_VARIABLE status OUTPUT_VARIABLE check)
set(expected "40001\tvalid\tR/W\t04 00 00 ff\t400001
40010.3\tvalid\tR/W\t04 09 00 03\t400010.3
30002\tvalid\tROnly\t03 01 00 ff\t300002
65536\tinvalid
40000\tinvalid
")
if(NOT status EQUAL 1 OR NOT check STREQUAL expected)
  message(FATAL_ERROR "plc check modbusrtu: ${status}\n${check}")
endif()
execute_process(COMMAND ${VELLIX} plc check df1 T4:0.ACC RESULT_VARIABLE status OUTPUT_VARIABLE check)
if(NOT status EQUAL 0 OR NOT check STREQUAL "T4:0.ACC\tvalid\tR/W\t86 04 00 02 ff\tT4:0.ACC\n")
  message(FATAL_ERROR "plc check df1: ${status}\n${check}")
endif()
execute_process(COMMAND ${VELLIX} plc check nosuchdriver 1 RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "plc check accepted an unknown driver: ${status}")
endif()

# A project for Modbus RTU names its PLC in the tag file and carries its attribute file.
execute_process(COMMAND ${VELLIX} project new ${work}/line.vlx --plc modbusrtu RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "project new --plc failed: ${status}")
endif()
execute_process(COMMAND ${VELLIX} project info ${work}/line.vlx RESULT_VARIABLE status OUTPUT_VARIABLE info)
if(NOT status EQUAL 0 OR NOT info MATCHES "plc1\t16/1")
  message(FATAL_ERROR "project info: ${status}\n${info}")
endif()
execute_process(COMMAND ${VELLIX} project unpack ${work}/line.vlx ${work}/unpacked RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0 OR NOT EXISTS ${work}/unpacked/line.atr)
  message(FATAL_ERROR "the project has no attribute file: ${status}")
endif()

# Moving it to DF1 (a question the tool answers with --yes) keeps it openable.
execute_process(COMMAND ${VELLIX} --yes project set-plc ${work}/line.vlx df1 RESULT_VARIABLE status OUTPUT_VARIABLE converted)
if(NOT status EQUAL 0 OR NOT converted MATCHES "0 tags converted, 0 made internal")
  message(FATAL_ERROR "project set-plc: ${status}\n${converted}")
endif()
execute_process(COMMAND ${VELLIX} project info ${work}/line.vlx RESULT_VARIABLE status OUTPUT_VARIABLE info)
if(NOT status EQUAL 0 OR NOT info MATCHES "plc1\t1/1")
  message(FATAL_ERROR "project info after set-plc: ${status}\n${info}")
endif()
