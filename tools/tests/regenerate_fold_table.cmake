# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.20)
# Builds the base-letter table again and compares it with the committed one.
execute_process(COMMAND ${FOLDGEN} ${WORK} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "foldgen failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK} ${COMMITTED} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "src/platform/fold_table.inc differs from what foldgen makes now: "
                      "copy ${WORK} over it and review the diff")
endif()
