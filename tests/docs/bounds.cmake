# SPDX-License-Identifier: MIT
# The documents state the numbers the code computes: the bounds, formatted
# from the constants, where the documents state them and nowhere else. Reads
# the source tree's Markdown files, so it runs where they are: on the build
# host, not under a cross build's emulator.
if(NOT CMAKE_CROSSCOMPILING)
  add_executable(incircle_docs_tests "${CMAKE_CURRENT_LIST_DIR}/BoundsInDocsTest.cpp")
  target_link_libraries(incircle_docs_tests PRIVATE incircle_internal GTest::gtest_main)
  target_compile_definitions(incircle_docs_tests PRIVATE INCIRCLE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(incircle_docs_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endif()
