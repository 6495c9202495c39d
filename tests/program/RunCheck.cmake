# SPDX-License-Identifier: MIT
# Runs incircle-check as one case file says, and compares what it writes to
# standard output and standard error, and its exit status, exactly (line
# ends aside: a Windows build writes CRLF). A case file is
#
#   (free text: what the case is about, the licence line)
#   args: the arguments, as a POSIX shell would split them
#   status: the exit status expected
#   --- stdin
#   the input, up to the next section (none: /dev/null)
#   --- stdout
#   exactly what it must write (or "--- stdout-matches" and a regular expression)
#   --- stderr
#   exactly what it must say
#
# With -DOUTPUT=/dev/full the output goes there instead, and is not compared.
file(READ "${CASE}" case_text)

function(section name out)
  set(marker "--- ${name}\n")
  string(FIND "${case_text}" "${marker}" start)
  if(start EQUAL -1)
    set(${out} "<none>" PARENT_SCOPE)
    return()
  endif()
  string(LENGTH "${marker}" marker_length)
  math(EXPR start "${start} + ${marker_length}")
  string(SUBSTRING "${case_text}" ${start} -1 rest)
  string(FIND "${rest}" "\n--- " end)
  if(end EQUAL -1)
    set(${out} "${rest}" PARENT_SCOPE)
  else()
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${rest}" 0 ${end} rest)
    set(${out} "${rest}" PARENT_SCOPE)
  endif()
endfunction()

string(REGEX MATCH "\nargs:([^\n]*)" _ "${case_text}")
separate_arguments(arguments UNIX_COMMAND "${CMAKE_MATCH_1}")
string(REGEX MATCH "\nstatus: *([0-9]+)" _ "${case_text}")
set(expected_status "${CMAKE_MATCH_1}")

cmake_path(GET CASE FILENAME name)
set(work "${CMAKE_CURRENT_BINARY_DIR}/check-cases")
file(MAKE_DIRECTORY "${work}")
section(stdin input)
if(input STREQUAL "<none>")
  set(input_file /dev/null)
  if(CMAKE_HOST_WIN32)
    set(input_file NUL)
  endif()
else()
  set(input_file "${work}/${name}.in")
  file(WRITE "${input_file}" "${input}")
endif()
if(NOT DEFINED OUTPUT)
  set(OUTPUT "${work}/${name}.out")
endif()

execute_process(
  COMMAND ${EMULATOR} "${PROGRAM}" ${arguments}
  INPUT_FILE "${input_file}"
  OUTPUT_FILE "${OUTPUT}"
  ERROR_FILE "${work}/${name}.err"
  RESULT_VARIABLE status
  TIMEOUT 120)

set(failures "")
if(NOT status STREQUAL expected_status)
  string(APPEND failures "exit status ${status}, expected ${expected_status}\n")
endif()
file(READ "${work}/${name}.err" errors)
string(REPLACE "\r\n" "\n" errors "${errors}")
section(stderr expected_errors)
if(expected_errors STREQUAL "<none>")
  set(expected_errors "")
endif()
if(NOT errors STREQUAL expected_errors)
  string(APPEND failures "stderr was\n${errors}expected\n${expected_errors}")
endif()
if(NOT OUTPUT STREQUAL "/dev/full")
  file(READ "${OUTPUT}" output)
  string(REPLACE "\r\n" "\n" output "${output}")
  section(stdout expected_output)
  section(stdout-matches output_pattern)
  if(NOT output_pattern STREQUAL "<none>")
    string(REGEX REPLACE "\n$" "" output_pattern "${output_pattern}")
    if(NOT output MATCHES "${output_pattern}")
      string(APPEND failures "stdout was\n${output}which does not match ${output_pattern}\n")
    endif()
  else()
    if(expected_output STREQUAL "<none>")
      set(expected_output "")
    endif()
    if(NOT output STREQUAL expected_output)
      string(APPEND failures "stdout was\n${output}expected\n${expected_output}")
    endif()
  endif()
endif()
if(failures)
  message(FATAL_ERROR "incircle-check ${arguments} (${CASE}):\n${failures}")
endif()
message(STATUS "${name}: as expected")
