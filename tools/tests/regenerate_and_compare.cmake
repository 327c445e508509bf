# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.20)
# Runs the generator into a scratch folder and compares every file it writes with the
# committed copy.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(COMMAND ${DATAGEN} ${SOURCES} ${WORK}/data ${WORK}/campus_table.inc
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "datagen failed (${status})")
endif()
set(differences "")
file(GLOB generated RELATIVE ${WORK}/data ${WORK}/data/*)
foreach(name IN LISTS generated)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/data/${name} ${DATA}/${name}
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differences "data/${name}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/campus_table.inc ${CAMPUS_TABLE}
                RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  list(APPEND differences "src/tables/campus_table.inc")
endif()
list(LENGTH generated count)
if(count LESS 30)
  message(FATAL_ERROR "datagen wrote only ${count} files")
endif()
if(differences)
  message(FATAL_ERROR "regenerated files differ from the committed ones: ${differences}\n"
                      "Regenerate with: datagen tools/data-src data src/tables/campus_table.inc")
endif()
message(STATUS "${count} generated files match")
