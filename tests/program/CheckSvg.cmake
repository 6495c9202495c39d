# SPDX-License-Identifier: MIT
# Draws a figure with incircle-check --svg and checks the picture: one <svg>
# element from the first byte to the last, no coordinate written as a NaN or
# an infinity, and as many bisector lines and inscribed circles (of the
# radius in pixels expected) as the figure has.
separate_arguments(corners UNIX_COMMAND "${CORNERS}")
execute_process(
  COMMAND ${EMULATOR} "${PROGRAM}" --svg -- ${corners}
  OUTPUT_VARIABLE svg
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 120)
string(REPLACE "\r\n" "\n" svg "${svg}")
set(failures "")
if(NOT status STREQUAL "0")
  string(APPEND failures "exit status ${status}; stderr: ${errors}\n")
endif()
if(NOT svg MATCHES "^<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"[0-9]+\\.[0-9]\" height=\"[0-9]+\\.[0-9]\"")
  string(APPEND failures "does not start with <svg and its size\n")
endif()
if(NOT svg MATCHES "\n</svg>\n$")
  string(APPEND failures "does not end with </svg>\n")
endif()
string(TOLOWER "${svg}" lower)
if(lower MATCHES "nan|inf")
  string(APPEND failures "writes a NaN or an infinity\n")
endif()
string(REGEX MATCHALL "<line " lines "${svg}")
list(LENGTH lines line_count)
if(NOT line_count EQUAL LINES)
  string(APPEND failures "${line_count} bisector lines, expected ${LINES}\n")
endif()
if(RADIUS)
  if(NOT svg MATCHES "<circle cx=\"[-0-9.]+\" cy=\"[-0-9.]+\" r=\"${RADIUS}\" fill=\"none\"")
    string(APPEND failures "no inscribed circle of radius ${RADIUS} pixels\n")
  endif()
elseif(svg MATCHES "fill=\"none\"")
  string(APPEND failures "an inscribed circle, where none fits\n")
endif()
if(failures)
  message(FATAL_ERROR "incircle-check --svg ${CORNERS}:\n${failures}${svg}")
endif()
message(STATUS "incircle-check --svg ${CORNERS}: a well-formed picture")
