# SPDX-License-Identifier: MIT
# Runs CheckVersionResource.py with PYTHON on PROGRAM, which reads the
# version resource back with pefile. Without a Python that has pefile the
# check cannot be made: it is skipped, saying so, and fails where every
# check must run.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/ScriptSupport.cmake")
require_definitions(RunVersionResourceCheck.cmake PYTHON PROGRAM VERSION PRODUCT COPYRIGHT)
set(pefile_missing ON)
if(PYTHON AND EXISTS "${PYTHON}")
  execute_process(COMMAND "${PYTHON}" -c "import pefile" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(status STREQUAL "0")
    set(pefile_missing OFF)
  endif()
endif()
if(pefile_missing)
  skip_for_want_of(pefile python3-pefile "the version details of the Windows program")
  return()
endif()
run("${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/CheckVersionResource.py" "${PROGRAM}" "${VERSION}" "${PRODUCT}"
    "${COPYRIGHT}")
message(STATUS "${output}")
