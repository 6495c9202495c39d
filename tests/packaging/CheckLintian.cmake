# SPDX-License-Identifier: MIT
# Debian's own checker on the .deb files: no error, no warning, and no
# hardening tag of any severity. Without lintian the check cannot be made:
# it is skipped, saying so, and fails where every check must run.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/ScriptSupport.cmake")
if(NOT LINTIAN OR NOT EXISTS "${LINTIAN}")
  skip_for_want_of(lintian lintian "the .deb files with lintian")
  return()
endif()
execute_process(COMMAND "${LINTIAN}" -I --no-tag-display-limit ${DEBS} OUTPUT_VARIABLE output ERROR_VARIABLE errors
                RESULT_VARIABLE status)
message(STATUS "lintian -I:\n${output}${errors}")
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]+" rejected "${output}")
string(REGEX MATCHALL "[^\n]*hardening-[^\n]+" hardening "${output}")
if(rejected OR hardening)
  message(FATAL_ERROR "lintian finds fault with the packages:${rejected}\n${hardening}")
endif()
# Exit status 1 means tags at the fail-on level (errors); anything else is
# lintian itself failing.
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "lintian failed (${status})")
endif()
