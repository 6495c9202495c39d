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
#   exactly what it must say (or "--- stderr-matches" and a regular expression)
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

# The text a stream left in `file`, line ends aside, against the case's
# section `name`: exactly, or, where the case gives `name`-matches, against
# that regular expression. A section the case leaves out expects nothing.
function(expect stream file name)
  file(READ "${file}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  section(${name}-matches pattern)
  if(NOT pattern STREQUAL "<none>")
    string(REGEX REPLACE "\n$" "" pattern "${pattern}")
    if(NOT text MATCHES "${pattern}")
      set(failures "${failures}${stream} was\n${text}which does not match ${pattern}\n" PARENT_SCOPE)
    endif()
    return()
  endif()
  section(${name} expected)
  if(expected STREQUAL "<none>")
    set(expected "")
  endif()
  if(NOT text STREQUAL expected)
    set(failures "${failures}${stream} was\n${text}expected\n${expected}" PARENT_SCOPE)
  endif()
endfunction()

expect(stderr "${work}/${name}.err" stderr)
if(NOT OUTPUT STREQUAL "/dev/full")
  expect(stdout "${OUTPUT}" stdout)
endif()
if(failures)
  message(FATAL_ERROR "incircle-check ${arguments} (${CASE}):\n${failures}")
endif()
message(STATUS "${name}: as expected")
