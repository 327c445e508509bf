# SPDX-License-Identifier: MIT
# Removes what the last `cmake --install` wrote, as its install_manifest.txt lists it
# (DESTDIR in the environment as it was for the install), then every folder that leaves empty,
# up to the install prefix itself, which stays. The prefix is the one the install used, as
# recorded in PREFIX_FILE (`cmake --install --prefix` can differ from the configured one);
# PREFIX is used only when an install of an older build left no record. A folder that holds
# anything else (a student's drive A: folder under share/vantoly) stays.
#
#   cmake -DMANIFEST=BUILD/install_manifest.txt -DPREFIX_FILE=BUILD/install_manifest_prefix.txt
#         -DPREFIX=PREFIX -P uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (install first)")
endif()
if(DEFINED PREFIX_FILE AND EXISTS "${PREFIX_FILE}")
  file(READ "${PREFIX_FILE}" PREFIX)
  string(STRIP "${PREFIX}" PREFIX)
endif()
if(NOT IS_ABSOLUTE "${PREFIX}")
  message(FATAL_ERROR "The install prefix \"${PREFIX}\" is not an absolute path")
endif()
string(REGEX REPLACE "/+$" "" PREFIX "${PREFIX}")
file(STRINGS "${MANIFEST}" installed)
set(top "$ENV{DESTDIR}${PREFIX}")
string(LENGTH "${top}/" top_length)
set(folders "")
foreach(listed IN LISTS installed)
  # The manifest names the files without DESTDIR.
  set(file "$ENV{DESTDIR}${listed}")
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
    if(IS_SYMLINK "${file}" OR EXISTS "${file}")
      message(FATAL_ERROR "Cannot remove ${file}")
    endif()
  else()
    message(STATUS "Not there: ${file}")
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  list(APPEND folders "${folder}")
endforeach()
# Deepest folders first, each followed up while it is empty and inside the prefix.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  while(IS_DIRECTORY "${folder}")
    string(SUBSTRING "${folder}/" 0 ${top_length} head)
    if(NOT head STREQUAL "${top}/" OR folder STREQUAL top)
      break()
    endif()
    file(GLOB left "${folder}/*" "${folder}/.*")
    if(left)
      break()
    endif()
    file(REMOVE_RECURSE "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
